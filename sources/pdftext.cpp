#include "sources/pdftext.h"

#include "platform/messages.h"
#include "platform/modules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace sources {

namespace {

// This file's words, kept under the context their translations are found by.
struct PdfBook
{
    Q_DECLARE_TR_FUNCTIONS(PdfBook)
};

struct Line
{
    QString text;
    QRectF box;
    int page = 0;
    bool kept = true;
};

// Ligatures as the letters they join, which is how a reader reads them and a search finds them.
QString withoutLigatures(QString text)
{
    static const char *const letters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t unit = text.at(i).unicode();
        if (unit >= 0xFB00 && unit <= 0xFB06)
            text.replace(i, 1, QLatin1StringView(letters[unit - 0xFB00]));
    }
    return text;
}

QList<Line> linesOf(const QList<PdfPage> &pages)
{
    QList<Line> lines;
    for (int p = 0; p < pages.size(); ++p) {
        Line line;
        line.page = p;
        bool open = false;
        for (const PdfWord &word : pages[p].words) {
            if (open && !line.text.isEmpty() && !line.text.endsWith(u' '))
                line.text += u' ';
            line.text += withoutLigatures(word.text);
            line.box = open ? line.box.united(word.box) : word.box;
            open = true;
            if (word.lineEnd) {
                line.text = line.text.simplified();
                if (!line.text.isEmpty())
                    lines.append(line);
                line = Line{};
                line.page = p;
                open = false;
            } else if (!word.spaceAfter) {
                // The next word follows on without a space.
                line.text += QChar(0x1F);
            }
        }
        if (open) {
            line.text = line.text.simplified();
            if (!line.text.isEmpty())
                lines.append(line);
        }
    }
    // A word that came in parts is one again.
    for (Line &line : lines) {
        line.text.replace(QStringLiteral(u"\x1F "), QString());
        line.text.remove(QChar(0x1F));
    }
    return lines;
}

// A line as it may repeat from page to page: its digits, the page number among them, aside.
QString repeatingForm(const QString &text)
{
    QString form;
    form.reserve(text.size());
    for (const QChar c : text) {
        if (c.isDigit()) {
            if (!form.endsWith(u'#'))
                form += u'#';
        } else {
            form += c;
        }
    }
    return form;
}

// Leaves out the lines at the top and the bottom of the pages that repeat at the same place
// on most of them: running headers and footers, page numbers.
void leaveOutRunningLines(QList<Line> &lines, int pageCount)
{
    if (pageCount < 3)
        return;
    // A line's place: its band, top or bottom, and its height on the page, in steps of 6 pt.
    QHash<QString, QSet<int>> pagesOf;
    QList<QString> keys(lines.size());
    for (qsizetype first = 0; first < lines.size();) {
        qsizetype end = first;
        double top = lines[first].box.top();
        double bottom = lines[first].box.bottom();
        while (end < lines.size() && lines[end].page == lines[first].page) {
            top = std::min(top, lines[end].box.top());
            bottom = std::max(bottom, lines[end].box.bottom());
            ++end;
        }
        for (qsizetype i = first; i < end; ++i) {
            const QRectF &box = lines[i].box;
            const bool atTop = box.top() - top < 3;
            const bool atBottom = bottom - box.bottom() < 3;
            if (!atTop && !atBottom)
                continue;
            keys[i] = QString::number(atTop ? 0 : 1) + u'/' +
                      QString::number(std::lround(box.center().y() / 6)) + u'/' +
                      repeatingForm(lines[i].text);
            pagesOf[keys[i]].insert(lines[i].page);
        }
        first = end;
    }
    const qsizetype most = std::max<qsizetype>(3, (pageCount + 1) / 2);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!keys[i].isEmpty() && pagesOf.value(keys[i]).size() >= most)
            lines[i].kept = false;
    }
}

bool isHyphen(QChar c)
{
    return c == u'-' || c == QChar(0x2010);
}

// A word as the book's own list of words knows it: in small letters, without the marks around it.
QString wordForm(QStringView word)
{
    qsizetype begin = 0;
    qsizetype end = word.size();
    while (begin < end && !word[begin].isLetterOrNumber())
        ++begin;
    while (end > begin && !word[end - 1].isLetterOrNumber())
        --end;
    return word.sliced(begin, end - begin).toString().toLower();
}

struct BookWords
{
    QSet<QString> plain;      // written without a hyphen within a line
    QSet<QString> hyphenated; // written with one
};

BookWords wordsWithinLines(const QList<Line> &lines)
{
    BookWords words;
    for (const Line &line : lines) {
        if (!line.kept)
            continue;
        const QList<QStringView> parts = QStringView(line.text).split(u' ', Qt::SkipEmptyParts);
        // A line's last word may be cut by its end.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const QString form = wordForm(parts[i]);
            if (form.isEmpty())
                continue;
            (form.contains(u'-') ? words.hyphenated : words.plain).insert(form);
        }
    }
    return words;
}

// Joins the words hyphenated across line ends into the line before.
void joinHyphenated(QList<Line> &lines)
{
    const BookWords words = wordsWithinLines(lines);
    qsizetype previous = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].kept)
            continue;
        if (previous >= 0) {
            QString &before = lines[previous].text;
            QString &after = lines[i].text;
            const QChar last = before.back();
            const QChar lastLetter = before.size() > 1 ? before.at(before.size() - 2) : QChar();
            const QChar first = after.front();
            const bool soft = last == QChar(0xAD);
            // A minus sign, as manuals set the dashes of options and names, stays as it is.
            const bool minus = last == QChar(0x2212) && lastLetter.isLetterOrNumber();
            const bool hard = isHyphen(last) && lastLetter.isLetter();
            if ((soft || hard || minus) && first.isLetter()) {
                qsizetype space = after.indexOf(u' ');
                if (space < 0)
                    space = after.size();
                const QStringView tail = QStringView(after).first(space);
                const qsizetype headStart = before.lastIndexOf(u' ') + 1;
                const QString head = wordForm(QStringView(before).sliced(headStart));
                const QString tailForm = wordForm(tail);
                // A word cut in two goes on in the same case; "non-" and "English" are two.
                const bool sameCase = first.isLower() || (lastLetter.isUpper() && first.isUpper());
                const bool keep =
                    minus ||
                    (hard && (!sameCase || (words.hyphenated.contains(head + u'-' + tailForm) &&
                                            !words.plain.contains(head + tailForm))));
                if (!keep)
                    before.chop(1);
                before += tail;
                after = after.sliced(space).trimmed();
                if (after.isEmpty()) {
                    lines[i].kept = false;
                    continue;
                }
            }
        }
        previous = i;
    }
}

// The lower median: of two spaces between lines, the usual one is the smaller.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    const qsizetype middle = (values.size() - 1) / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values[middle];
}

} // namespace

bool isPdfFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0;
}

QString pdfBookText(const QList<PdfPage> &pages)
{
    QList<Line> lines = linesOf(pages);
    leaveOutRunningLines(lines, int(pages.size()));
    joinHyphenated(lines);

    // A paragraph ends where the space to the next line is clearly more than between lines.
    QList<double> heights;
    QList<double> gaps;
    qsizetype previous = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].kept)
            continue;
        heights.append(lines[i].box.height());
        if (previous >= 0 && lines[previous].page == lines[i].page) {
            const double gap = lines[i].box.top() - lines[previous].box.bottom();
            if (gap >= -1)
                gaps.append(gap);
        }
        previous = i;
    }
    const double lineHeight = median(heights);
    const double lineGap = median(gaps);

    QString text;
    previous = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].kept)
            continue;
        if (previous >= 0) {
            const Line &before = lines[previous];
            const bool samePage = before.page == lines[i].page;
            const double gap = lines[i].box.top() - before.box.bottom();
            // Within a page and a column: the next line below the one before.
            if (samePage && gap > lineGap + 0.6 * lineHeight)
                text += u'\n';
        }
        text += lines[i].text;
        text += u'\n';
        previous = i;
    }
    return text;
}

std::optional<SourceText> readPdfBook(const QString &path, QString *error,
                                      const QStringList &moduleFolders)
{
    const auto fail = [&](const QString &reason) -> std::optional<SourceText> {
        if (error)
            *error = platform::cannotReadFile(path, reason);
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (info.isDir())
        return fail(platform::itIsAFolder());
    if (!info.exists())
        return fail(PdfBook::tr("No such file or directory"));
    if (info.size() > MaxBookBytes)
        return fail(tooLargeForABook());

    QString why;
    auto *const read = reinterpret_cast<ReadPdfPages *>(platform::moduleFunction(
        QStringLiteral("quickleaf-pdf"), ReadPdfPagesName,
        moduleFolders.isEmpty() ? platform::moduleFolders() : moduleFolders, &why));
    if (!read)
        return fail(
            PdfBook::tr("its reader, the module quickleaf-pdf, cannot be loaded: %1").arg(why));

    QList<PdfPage> pages;
    // The words held within a book's worth of memory, and so the text made of them.
    switch (read(info.absoluteFilePath(), pages, MaxBookBytes)) {
    case PdfRead::Read:
        break;
    case PdfRead::NotPdf:
        return fail(PdfBook::tr("it is not a PDF that can be read"));
    case PdfRead::Locked:
        return fail(PdfBook::tr("it is protected by a password"));
    case PdfRead::TooLarge:
        return fail(tooLargeForABook());
    }
    SourceText source;
    source.text = pdfBookText(pages);
    if (source.text.trimmed().isEmpty())
        return fail(PdfBook::tr("it holds no text, only pictures of its pages"));
    return source;
}

} // namespace sources
