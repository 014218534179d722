/*
 * Keeps a book's chapters, pauses, cell splits and text direction in a small text file named after
 * the book's content identity, so that a moved or renamed book finds them again.
 * formatBookStructure() writes a format line, one line per chapter, a pauses line and, when
 * needed, chaptercells, splits and direction lines; parseBookStructure() reads them back, checking
 * every number against the book's row count. saveBookStructure() and loadBookStructure() reach the
 * file through bookIdentity(). Saving prunes the folder to its most recently modified files, and
 * loading touches the file it reads, so books read lately survive the pruning.
 */
#include "storage/bookstructurefile.h"

#include "platform/folders.h"
#include "platform/logging.h"
#include "platform/messages.h"
#include "storage/bookidentity.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace storage {

namespace {

// A text whose first line is not exactly this gives no structure at all.
constexpr QByteArrayView FormatLine = "Quickleaf chapters 1";
// Files of books long gone are let go past this many.
constexpr int KeptFiles = 500;

// The identity is 40 hexadecimal digits, so each book has one file, "<identity>.txt", in
// bookStructureFolder().
QString structureFile(const QString &identity)
{
    return QDir(bookStructureFolder()).filePath(identity + QStringLiteral(".txt"));
}

// QDir::Time sorts newest first, so the files from index KeptFiles on are the oldest: with 503
// files, the three oldest are removed. Every *.txt file in the folder counts.
void keepRecentFiles(const QString &folder)
{
    QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Time);
    for (qsizetype i = KeptFiles; i < files.size(); ++i)
        QFile::remove(files[i].filePath());
}

} // namespace

QString bookStructureFolder()
{
    return platform::preferencesFile(QStringLiteral("chapters"));
}

QByteArray formatBookStructure(const reading::BookStructure &structure)
{
    // Written as the book opens: a big book has ten thousand chapters and ten times as many
    // pauses, each number put down in place.
    QByteArray text;
    text.reserve(FormatLine.size() + 16 + structure.chapters.size() * 48 +
                 structure.pauses.size() * 8);
    // std::to_chars writes no terminator; result.ptr marks the end of the digits. Twenty-four
    // characters hold any qint64, sign included.
    const auto number = [&text](qint64 value) {
        char digits[24];
        const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
        text.append(digits, result.ptr - digits);
    };
    text += FormatLine;
    text += '\n';
    for (const reading::Chapter &chapter : structure.chapters) {
        text += "chapter\t";
        number(chapter.row);
        text += '\t';
        // A title is one line of text.
        const qsizetype titleStart = text.size();
        text += chapter.title.toUtf8();
        // The text is read back one line at a time, so a line end inside a title would cut the
        // chapter line in two.
        for (qsizetype i = titleStart; i < text.size(); ++i) {
            if (text[i] == '\t' || text[i] == '\n' || text[i] == '\r')
                text[i] = ' ';
        }
        text += '\n';
    }
    text += "pauses\t";
    // Pauses are written as distances from the one before: pauses 5, 12 and 30 become "5,7,18".
    // The parser stops at a zero after the first item, so a repeated pause ends the list there.
    qint64 previous = 0;
    for (qsizetype i = 0; i < structure.pauses.size(); ++i) {
        if (i > 0)
            text += ',';
        number(structure.pauses[i] - previous);
        previous = structure.pauses[i];
    }
    text += '\n';
    // Lines a reader of the first format passes over: the column each chapter begins in ("b"
    // when it begins a cell of its own), and the cells that end in a piece of a split word.
    if (std::any_of(structure.chapters.cbegin(), structure.chapters.cend(),
                    [](const reading::Chapter &c) { return c.column != 0 || c.beginsCell; })) {
        text += "chaptercells\t";
        for (qsizetype i = 0; i < structure.chapters.size(); ++i) {
            if (i > 0)
                text += ',';
            number(structure.chapters[i].column);
            if (structure.chapters[i].beginsCell)
                text += 'b';
        }
        text += '\n';
    }
    if (!structure.splits.isEmpty()) {
        // Each as its distance from the one before, "-" for a hyphen the split added, and "xN"
        // for N alike in a row: a book without spaces is split in every cell.
        text += "splits\t";
        qint64 before = 0;
        bool first = true;
        // Worked example: joined splits at cells 4, 8 and 12, then a hyphenated one at 20. Cell 4
        // has distance 4, and 8 and 12 follow at that same distance, so "4x3" is written and
        // `before` becomes 12. Cell 20 is 8 further on, and 28 holds no split, so "8-" follows:
        // the line reads "4x3,8-". A split at cell 0 has distance 0 and is always written alone.
        for (qint64 cell = structure.splits.next(0); cell >= 0;) {
            const qint64 distance = cell - before;
            const bool hyphen = structure.splits.at(cell) == reading::CellSplits::Hyphenated;
            qint64 count = 1;
            qint64 last = cell;
            qint64 next = structure.splits.next(cell + 1);
            while (distance > 0 && next == last + distance &&
                   (structure.splits.at(next) == reading::CellSplits::Hyphenated) == hyphen) {
                ++count;
                last = next;
                next = structure.splits.next(next + 1);
            }
            if (!first)
                text += ',';
            first = false;
            number(distance);
            if (hyphen)
                text += '-';
            if (count > 1) {
                text += 'x';
                number(count);
            }
            before = last;
            cell = next;
        }
        text += '\n';
    }
    if (structure.direction != reading::TextDirection::Unknown)
        text += structure.direction == reading::TextDirection::RightToLeft ? "direction\trtl\n"
                                                                           : "direction\tltr\n";
    return text;
}

// Nothing only when the first line is wrong; otherwise a structure, possibly empty. Lines of any
// other kind are passed over. A list stops at its first bad item, and what was read before that
// item is kept.
std::optional<reading::BookStructure> parseBookStructure(QByteArrayView text, qint32 rows)
{
    const qsizetype firstEnd = text.indexOf('\n');
    if ((firstEnd < 0 ? text : text.first(firstEnd)) != FormatLine)
        return std::nullopt;
    reading::BookStructure structure;
    // For each chapter line, the chapter it gave, or -1.
    QList<qsizetype> chapterLines;
    for (const QLatin1StringView each :
         QLatin1StringView(text.sliced(firstEnd + 1)).tokenize(u'\n')) {
        const QByteArrayView line(each.data(), each.size());
        if (line.startsWith("chaptercells\t")) {
            qsizetype index = 0;
            for (const QByteArrayView item : QLatin1StringView(line.sliced(13)).tokenize(u',')) {
                if (index >= chapterLines.size())
                    break;
                const qsizetype chapter = chapterLines[index++];
                // A bad item is skipped but still uses up its chapter line, so the items after it
                // stay lined up.
                if (chapter < 0 || item.isEmpty() || (item[0] != '0' && item[0] != '1'))
                    continue;
                structure.chapters[chapter].column = qint8(item[0] - '0');
                structure.chapters[chapter].beginsCell = item.sliced(1) == "b";
            }
        } else if (line.startsWith("splits\t")) {
            qint64 cell = 0;
            bool any = false;
            for (const QByteArrayView item : QLatin1StringView(line.sliced(7)).tokenize(u',')) {
                QByteArrayView distanceText = item;
                qint64 count = 1;
                if (const qsizetype x = item.indexOf('x'); x >= 0) {
                    bool ok = false;
                    count = item.sliced(x + 1).toLongLong(&ok);
                    if (!ok || count < 1)
                        break;
                    distanceText = item.first(x);
                }
                const bool hyphen = distanceText.endsWith('-');
                if (hyphen)
                    distanceText.chop(1);
                bool ok = false;
                const qint64 distance = distanceText.toLongLong(&ok);
                // Every cell index must stay below 2 * rows, two cells to a row. A distance of 0
                // passes only as the first item with no count, which is a split at cell 0.
                if (!ok || distance < 0 || (distance == 0 && (any || count > 1)) ||
                    count >= 2 * qint64(rows) || distance >= 2 * qint64(rows) ||
                    cell + distance * count >= 2 * qint64(rows))
                    break;
                any = true;
                for (qint64 i = 0; i < count; ++i) {
                    cell += distance;
                    structure.splits.mark(cell, hyphen ? reading::CellSplits::Hyphenated
                                                       : reading::CellSplits::Joined);
                }
            }
        } else if (line.startsWith("chapter\t")) {
            const QByteArrayView rest = line.sliced(8);
            const qsizetype tab = rest.indexOf('\t');
            bool ok = false;
            // A row must lie within the book and must not come before the previous chapter's row;
            // equal rows are allowed.
            const qint32 row = tab < 0 ? -1 : rest.first(tab).toInt(&ok);
            if (ok && row >= 0 && row < rows &&
                (structure.chapters.isEmpty() || structure.chapters.last().row <= row)) {
                chapterLines.append(structure.chapters.size());
                // The title is everything after the row's tab.
                structure.chapters.append({QString::fromUtf8(rest.sliced(tab + 1)), row});
            } else {
                chapterLines.append(-1);
            }
        } else if (line.startsWith("direction\t")) {
            const QByteArrayView value = line.sliced(10);
            if (value == "rtl")
                structure.direction = reading::TextDirection::RightToLeft;
            else if (value == "ltr")
                structure.direction = reading::TextDirection::LeftToRight;
        } else if (line.startsWith("pauses\t")) {
            qint64 cell = 0;
            for (const QByteArrayView step : QLatin1StringView(line.sliced(7)).tokenize(u',')) {
                bool ok = false;
                const qint64 distance = step.toLongLong(&ok);
                // Pauses must increase strictly: zero passes only as the first distance, and a
                // pause at or past 2 * rows ends the list.
                if (!ok || distance < 0 || (distance == 0 && !structure.pauses.isEmpty()))
                    break;
                cell += distance;
                if (cell >= 2 * qint64(rows))
                    break;
                structure.pauses.append(cell);
            }
        }
    }
    return structure;
}

bool saveBookStructure(const QString &bookFile, const reading::BookStructure &structure,
                       QString *error)
{
    // An unreadable book file counts as success, and nothing is written for it.
    const std::optional<QString> identity = bookIdentity(bookFile);
    if (!identity)
        return true; // a book that cannot be read back has nothing to bring back
    const QString path = structureFile(*identity);
    // An empty structure removes any file kept for the book rather than writing one.
    if (structure.isEmpty()) {
        QFile::remove(path);
        return true;
    }
    // The result of mkpath() is not checked here; a missing folder makes open() fail and sets
    // `error`.
    QDir().mkpath(bookStructureFolder());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(formatBookStructure(structure)) < 0 ||
        !file.commit()) {
        if (error)
            *error = platform::cannotWriteFile(path, file.errorString());
        return false;
    }
    // The file just written is the newest, so pruning never removes it.
    keepRecentFiles(bookStructureFolder());
    return true;
}

reading::BookStructure loadBookStructure(const QString &bookFile, qint32 rows)
{
    const std::optional<QString> identity = bookIdentity(bookFile);
    if (!identity)
        return {};
    QFile file(structureFile(*identity));
    // A book with no saved structure, or whose file cannot be opened, gets an empty structure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Touched, so that the books read lately are the ones kept.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    // A file with the wrong first line also gives an empty structure.
    return parseBookStructure(file.readAll(), rows).value_or(reading::BookStructure{});
}

} // namespace storage
