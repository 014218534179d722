/*
 * Recognises chapter headings in plain text and moves through a book by its chapters.
 * chapterHeading() splits one line into words and tries, in turn, keyword headings such as
 * "Chapter IV" or "Preface", a lone number, a line in capitals and a named number such as "Genesis
 * 1". underlinedHeading() finds a title marked by a rule of repeated characters under it, or over
 * and under it, at the start of a block. The navigation functions binary-search a chapter list
 * that must be sorted by row, and by cell for the cell variants; whereInBook() builds a translated
 * position text from them.
 */
#include "reading/bookstructure.h"

#include "reading/charwidth.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace reading {

namespace {

// Capitals, or a capital and small letters: how a heading writes its words. "chapter" in the
// middle of a sentence is not one.
bool headingCase(QStringView word)
{
    // A single capital such as "I" passes, since the rest is empty.
    if (word.isEmpty() || !word.front().isUpper())
        return false;
    const QStringView rest = word.mid(1);
    return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isUpper(); }) ||
           std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isLower(); });
}

// I to MMMCMXCIX, in capitals or small letters, each digit written the usual way.
bool isRomanNumeral(QStringView word)
{
    // Rows are thousands, hundreds, tens and units, each holding the one, five and ten letters;
    // the thousands row has only M, which may be taken up to three times.
    static constexpr std::array<std::array<char16_t, 3>, 4> digits = {
        {{u'M', 0, 0}, {u'C', u'D', u'M'}, {u'X', u'L', u'C'}, {u'I', u'V', u'X'}}};
    qsizetype at = 0;
    const auto take = [&](char16_t c) {
        // The comparison is made in upper case, so "xiv" passes as well as "XIV".
        if (at < word.size() && word[at].toUpper() == QChar(c)) {
            ++at;
            return true;
        }
        return false;
    };
    for (const auto &[one, five, ten] : digits) {
        if (five == 0) {
            for (int n = 0; n < 3 && take(one);)
                ++n;
            continue;
        }
        // 9, 4, or 5 to 8, or 1 to 3.
        if (take(one)) {
            if (take(ten) || take(five))
                continue;
            for (int n = 1; n < 3 && take(one);)
                ++n;
        } else if (take(five)) {
            for (int n = 0; n < 3 && take(one);)
                ++n;
        }
    }
    // Every character must be consumed, so "IIII" stops after three and fails.
    return !word.isEmpty() && at == word.size();
}

bool isDigits(QStringView word, int most)
{
    // Only ASCII digits count, and at most `most` of them.
    return !word.isEmpty() && word.size() <= most &&
           std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A first letter compared with a word of small ASCII letters: a case mapping is seldom needed.
bool sameFirstLetter(QChar c, char16_t lower)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= u'A' && u <= u'Z' ? u | 0x20 : u) == lower;
    return c.toLower() == QChar(lower);
}

bool isNumberWord(QStringView word)
{
    static constexpr std::array<QStringView, 40> words = {
        u"one",         u"two",        u"three",      u"four",       u"five",      u"six",
        u"seven",       u"eight",      u"nine",       u"ten",        u"eleven",    u"twelve",
        u"thirteen",    u"fourteen",   u"fifteen",    u"sixteen",    u"seventeen", u"eighteen",
        u"nineteen",    u"twenty",     u"first",      u"second",     u"third",     u"fourth",
        u"fifth",       u"sixth",      u"seventh",    u"eighth",     u"ninth",     u"tenth",
        u"eleventh",    u"twelfth",    u"thirteenth", u"fourteenth", u"fifteenth", u"sixteenth",
        u"seventeenth", u"eighteenth", u"nineteenth", u"twentieth"};
    // Length and first letter reject most words before the case-insensitive comparison runs.
    return std::any_of(words.begin(), words.end(), [word](QStringView number) {
        return word.size() == number.size() &&
               sameFirstLetter(word.front(), number.front().unicode()) &&
               word.compare(number, Qt::CaseInsensitive) == 0;
    });
}

// A word without the punctuation a heading puts after its number: "I." "12:" "II.—".
QStringView bare(QStringView word)
{
    // Trailing punctuation and symbols are stripped, so "II.—" gives "II". A word made only of
    // them becomes empty, which no number test accepts.
    while (!word.isEmpty() && (word.back().isPunct() || word.back().isSymbol()))
        word.chop(1);
    return word;
}

bool isNumber(QStringView word)
{
    return isDigits(word, 4) || isRomanNumeral(word) || isNumberWord(word);
}

bool oneOf(QStringView word, std::initializer_list<QStringView> words)
{
    // The length and the first letter first: most words are none of them.
    return std::any_of(words.begin(), words.end(), [word](QStringView w) {
        return word.size() == w.size() && sameFirstLetter(word.front(), w.front().unicode()) &&
               word.compare(w, Qt::CaseInsensitive) == 0;
    });
}

using Words = QVarLengthArray<QStringView, 16>;

std::optional<Heading> keywordHeading(const Words &words)
{
    // `words` is not empty here, because chapterHeading() calls this only after a trimmed,
    // non-empty line has yielded at least one word.
    const QStringView first = bare(words.front());
    if (!headingCase(first))
        return std::nullopt;
    if (oneOf(first, {u"prologue", u"epilogue", u"preface", u"introduction", u"foreword",
                      u"afterword", u"conclusion", u"appendix"})) {
        // Only the word itself may carry punctuation: "Preface." but not "Preface, said he".
        if (words.size() == 1 || words.front().size() == first.size() ||
            oneOf(words.front().mid(first.size()), {u".", u":", u".—", u"—"}))
            return Heading{{}, true};
        return std::nullopt;
    }
    // These keywords need a second word and no punctuation on the keyword itself, so "Chapter: 1"
    // is rejected.
    if (words.size() < 2 || words.front().size() != first.size() ||
        !oneOf(first, {u"chapter", u"book", u"part", u"volume", u"act", u"scene", u"canto",
                       u"stave", u"letter", u"section"}))
        return std::nullopt;
    qsizetype number = 1;
    // "Book the First" puts the number third.
    if (words.size() > 2 && oneOf(words[1], {u"the"}) && isNumberWord(bare(words[2])))
        number = 2;
    if (!isNumber(bare(words[number])))
        return std::nullopt;
    // The title is left empty for the caller to fill. The flag is true only when words follow the
    // number: "Chapter 1" gives false, "Chapter 1. The Storm" gives true.
    return Heading{{}, words.size() > number + 1};
}

// What code has and a title in capitals never does.
bool looksLikeCode(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        switch (line[i].unicode()) {
        case u'=':
        case u'_':
        case u'/':
        case u'\\':
        case u'$':
        case u'{':
        case u'}':
        case u'[':
        case u']':
        case u'<':
        case u'>':
        case u'|':
        case u'`':
        case u'~':
        case u'^':
        case u'@':
            return true;
        case u'(':
            // A call, not an aside: "EXIT(1)" but "THE END (AT LAST)".
            if (i > 0 && line[i - 1].isLetterOrNumber())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool isCapitalsLine(QStringView line, const Words &words)
{
    // The line may hold at most eight words, must start with a letter or digit, and must not end
    // with a comma or semicolon.
    if (words.size() > 8 || !line.front().isLetterOrNumber() || line.back() == u',' ||
        line.back() == u';')
        return false;
    int letters = 0;
    for (const QChar c : line) {
        if (c.isLower())
            return false;
        letters += c.isLetter() ? 1 : 0;
    }
    // At least three letters are needed and no lower case anywhere, so "THE END" passes and "IV."
    // does not.
    return letters >= 3 && !looksLikeCode(line);
}

// "Genesis 1", "Song of Solomon 3", "1 Kings 4".
bool isNamedNumber(const Words &words)
{
    if (words.size() < 2 || words.size() > 5)
        return false;
    const QStringView last = words.back();
    if (!isDigits(last, 3) && !isRomanNumeral(last))
        return false;
    // A leading single digit, as in "1 Kings 4", is skipped, and at least one name word must
    // remain before the number.
    qsizetype from = isDigits(words.front(), 1) ? 1 : 0;
    if (from == words.size() - 1)
        return false;
    for (qsizetype i = from; i + 1 < words.size(); ++i) {
        const QStringView word = words[i];
        // The small joining words are allowed in any case, but not as the first name word.
        const bool small = i > from && oneOf(word, {u"of", u"the", u"and"});
        if (!small && (!word.front().isUpper() ||
                       !std::all_of(word.begin() + 1, word.end(),
                                    [](QChar c) { return c.isLetter() || c == u'\''; })))
            return false;
    }
    return true;
}

} // namespace

std::optional<Heading> chapterHeading(QStringView line)
{
    line = line.trimmed();
    // Every sort of heading starts with a capital or a digit.
    if (line.isEmpty() || line.size() > LongestHeading ||
        !(line.front().isUpper() || line.front().isDigit()))
        return std::nullopt;
    Words words;
    // The line is split on any whitespace into views of it; the title string is built only once a
    // heading is found.
    for (qsizetype at = 0; at < line.size();) {
        if (line[at].isSpace()) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < line.size() && !line[at].isSpace())
            ++at;
        words.append(line.sliced(start, at - start));
    }
    const auto title = [&words, line] {
        // Most headings have their words one space apart already.
        bool spaced = true;
        for (qsizetype at = 0; at < line.size() && spaced; ++at) {
            // Reading line[at - 1] is safe because the trimmed line never starts with whitespace.
            // Any tab or doubled space sends the title through the join, so "CHAPTER\tONE" becomes
            // "CHAPTER ONE".
            spaced = line[at] == u' ' ? line[at - 1] != u' ' : !line[at].isSpace();
        }
        if (spaced)
            return line.toString();
        QString joined;
        joined.reserve(LongestHeading);
        for (const QStringView word : words) {
            if (!joined.isEmpty())
                joined += u' ';
            joined += word;
        }
        return joined;
    };
    // The tests run in order: keyword headings, then a lone number, then capitals lines or named
    // numbers. The first that matches decides the flag.
    if (std::optional<Heading> heading = keywordHeading(words)) {
        heading->title = title();
        return heading;
    }
    if (words.size() == 1) {
        // One trailing full stop is allowed, so "12." and "IV." are headings with the flag false;
        // at most three digits count.
        const QStringView number = line.endsWith(u'.') ? line.chopped(1) : line;
        if (isDigits(number, 3) || isRomanNumeral(number))
            return Heading{title(), false};
    }
    if (isCapitalsLine(line, words) || isNamedNumber(words))
        return Heading{title(), true};
    return std::nullopt;
}

namespace {

// One line of a block, its white space around it left out.
struct BlockLine
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;    // where the next line begins
    bool complete = false; // a line break or the block's end ends it
};

BlockLine blockLine(QStringView block, qsizetype from, bool whole)
{
    BlockLine line;
    const qsizetype lineFeed = block.indexOf(u'\n', from);
    const qsizetype stop = lineFeed < 0 ? block.size() : lineFeed;
    // A last line with no line feed after it counts as finished only when `whole` is true;
    // otherwise more text may still extend it.
    line.complete = lineFeed >= 0 || whole;
    // For the block's last line, `next` lies past the block's end, which callers test with next >=
    // size.
    line.next = stop + 1;
    line.start = from;
    // Leading and trailing whitespace, a carriage return included, is left out, and an all-blank
    // line gives start == end.
    while (line.start < stop && block[line.start].isSpace())
        ++line.start;
    line.end = stop;
    while (line.end > line.start && block[line.end - 1].isSpace())
        --line.end;
    return line;
}

// The character a line of at least three of one of them is made of, or 0.
char16_t underlineOf(QStringView line)
{
    // The line must be at least three of one character from the set, so "---" gives '-' and "-=-"
    // gives 0.
    if (line.size() < 3 || !QStringView(u"=-*~^#").contains(line.front()))
        return 0;
    const QChar c = line.front();
    return std::all_of(line.begin(), line.end(), [c](QChar u) { return u == c; }) ? c.unicode() : 0;
}

bool underlines(QStringView underline, qsizetype titleWidth)
{
    // The rule may differ from the title's width by three or a quarter of that width, whichever is
    // more. A width of 20 accepts 15 to 25, and a width of 8 accepts 5 to 11.
    const qsizetype tolerance = std::max<qsizetype>(3, titleWidth / 4);
    return std::abs(underline.size() - titleWidth) <= tolerance;
}

std::optional<Heading> underlinedTitle(QStringView title)
{
    // A title is rejected if it is itself a rule line, holds a tab or three spaces in a row, or
    // has no letter or digit. A kept title has its whitespace simplified.
    if (title.isEmpty() || title.size() > LongestHeading || underlineOf(title) != 0 ||
        title.contains(u'\t') || title.contains(u"   ") ||
        std::none_of(title.begin(), title.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return std::nullopt;
    return Heading{title.toString().simplified(), true};
}

} // namespace

std::optional<UnderlinedHeading> underlinedHeading(QStringView block, bool whole)
{
    const BlockLine first = blockLine(block, 0, whole);
    // With no finished first line, or nothing after it, no heading is reported.
    if (!first.complete || first.next >= block.size())
        return std::nullopt;
    const BlockLine second = blockLine(block, first.next, whole);
    const QStringView firstText = block.sliced(first.start, first.end - first.start);
    const QStringView secondText = block.sliced(second.start, second.end - second.start);
    // A rule first means the over-and-under form: the title on the second line, the same rule
    // character on the third, and both rules close to the title's width.
    if (const char16_t over = underlineOf(firstText)) {
        if (second.next >= block.size() || !second.complete)
            return std::nullopt;
        const BlockLine third = blockLine(block, second.next, whole);
        const QStringView thirdText = block.sliced(third.start, third.end - third.start);
        std::optional<Heading> title = underlinedTitle(secondText);
        const qsizetype width = textWidth(secondText);
        if (!title || !third.complete || underlineOf(thirdText) != over ||
            !underlines(firstText, width) || !underlines(thirdText, width))
            return std::nullopt;
        // The span runs from the title's start to the closing rule's end, so the opening rule lies
        // outside it.
        return UnderlinedHeading{std::move(*title), second.start, third.end};
    }
    std::optional<Heading> title = underlinedTitle(firstText);
    // Otherwise the first line is the title and the second a finished rule of any one of the
    // characters.
    if (!title || !second.complete || underlineOf(secondText) == 0 ||
        !underlines(secondText, textWidth(firstText)))
        return std::nullopt;
    return UnderlinedHeading{std::move(*title), first.start, second.end};
}

std::optional<qsizetype> chapterAt(const QList<Chapter> &chapters, qint32 row)
{
    // The chapters must be sorted by row. The result is the last chapter starting at or before
    // `row`: with rows {0, 10, 25}, both row 12 and row 10 give index 1. Before the first chapter
    // there is none.
    const auto after = std::upper_bound(chapters.cbegin(), chapters.cend(), row,
                                        [](qint32 r, const Chapter &c) { return r < c.row; });
    if (after == chapters.cbegin())
        return std::nullopt;
    return qsizetype(after - chapters.cbegin()) - 1;
}

std::optional<qint32> nextChapterRow(const QList<Chapter> &chapters, qint32 row)
{
    // The result is the first chapter starting strictly after `row`: with {0, 10, 25}, row 10
    // gives 25 and row 25 gives none.
    const auto after = std::upper_bound(chapters.cbegin(), chapters.cend(), row,
                                        [](qint32 r, const Chapter &c) { return r < c.row; });
    if (after == chapters.cend())
        return std::nullopt;
    return after->row;
}

std::optional<qint32> previousChapterRow(const QList<Chapter> &chapters, qint32 row)
{
    // Back to the start of the chapter when well into it, as a player's "previous" does.
    constexpr qint32 WellInto = 2;
    // prev(at) is the last chapter starting strictly before `row`, so standing on a chapter's
    // first row goes back a whole chapter.
    const auto at = std::lower_bound(chapters.cbegin(), chapters.cend(), row,
                                     [](const Chapter &c, qint32 r) { return c.row < r; });
    if (at == chapters.cbegin())
        return std::nullopt;
    const qint32 start = std::prev(at)->row;
    // With {0, 10, 25}: row 30 gives 25; row 26 is within two rows of 25, so it gives 10; row 10
    // gives 0.
    if (row - start >= WellInto)
        return start;
    // Chapters that begin on the same row count as one.
    auto before = std::prev(at);
    while (before != chapters.cbegin() && std::prev(before)->row == start)
        --before;
    // With no chapter before this group, the group's own start is returned.
    if (before == chapters.cbegin())
        return row - start > 0 ? std::optional<qint32>(start) : std::nullopt;
    return std::prev(before)->row;
}

std::optional<qint64> nextChapterCell(const QList<Chapter> &chapters, qint64 cell)
{
    // This works like nextChapterRow() but is ordered by cell(), so the chapters must also be
    // sorted by cell.
    const auto after =
        std::upper_bound(chapters.cbegin(), chapters.cend(), cell,
                         [](qint64 c, const Chapter &chapter) { return c < chapter.cell(); });
    if (after == chapters.cend())
        return std::nullopt;
    return after->cell();
}

std::optional<qint64> previousChapterCell(const QList<Chapter> &chapters, qint64 cell)
{
    // Two rows, as previousChapterRow() counts them.
    constexpr qint64 WellInto = 4;
    const auto at =
        std::lower_bound(chapters.cbegin(), chapters.cend(), cell,
                         [](const Chapter &chapter, qint64 c) { return chapter.cell() < c; });
    if (at == chapters.cbegin())
        return std::nullopt;
    const qint64 start = std::prev(at)->cell();
    if (cell - start >= WellInto)
        return start;
    auto before = std::prev(at);
    while (before != chapters.cbegin() && std::prev(before)->cell() == start)
        --before;
    if (before == chapters.cbegin())
        return cell - start > 0 ? std::optional<qint64>(start) : std::nullopt;
    return std::prev(before)->cell();
}

double chapterReadFraction(const QList<Chapter> &chapters, qsizetype index, qint32 row, qint32 rows)
{
    if (index < 0 || index >= chapters.size())
        return 0;
    const qint32 start = chapters[index].row;
    // A chapter ends where the next begins, and the last one ends at the book's row count. The end
    // is never taken before the start, so an empty span answers 0 or 1 without dividing by zero.
    // Start 10, end 25 and row 16 give 6 / 15 = 0.4.
    const qint32 end = index + 1 < chapters.size() ? std::max(chapters[index + 1].row, start)
                                                   : std::max(rows, start);
    if (row < start)
        return 0;
    if (row >= end)
        return 1;
    return double(row - start) / double(end - start);
}

QString whereInBook(const QList<Chapter> &chapters, qint32 row, qint32 rows)
{
    if (rows <= 0)
        return {};
    // The row is clamped into the book and the percentage floored: row 99 of 200 is 49 %, and a
    // row equal to the row count is 100 %.
    const int percent = int(std::floor(100.0 * std::clamp(row, 0, rows) / rows));
    const QString ofTheBook =
        QCoreApplication::translate("BookStructure", "%1 % of the book").arg(percent);
    const std::optional<qsizetype> chapter = chapterAt(chapters, row);
    // Before the first chapter, only the percentage is shown.
    if (!chapter)
        return ofTheBook;
    // The title and the percentage go in one arg() call, so a % marker inside the title is not
    // filled by the later argument.
    return QCoreApplication::translate("BookStructure", "Chapter %1 of %2: %3 · %4")
        .arg(*chapter + 1)
        .arg(chapters.size())
        .arg(chapters[*chapter].title, ofTheBook);
}

} // namespace reading
