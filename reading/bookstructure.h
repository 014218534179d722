#pragma once

#include "reading/cellsplits.h"
#include "reading/textdirection.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// What a book's rows hold beyond their words: where its chapters begin, and the cells that
// end a paragraph, where a reader pauses. Worked out while the rows are built
// (reading/structuretracker.h).
namespace reading {

struct Chapter
{
    QString title;
    qint32 row = 0;
    // The column of the cell its first word is in, where going to the chapter lands.
    qint8 column = 0;
    // Its text begins a cell of its own, as a chapter a source names does; a heading found in a
    // plain text's lines stays where the design's layout puts it.
    bool beginsCell = false;

    qint64 cell() const { return 2 * qint64(row) + column; }
    friend bool operator==(const Chapter &, const Chapter &) = default;
};

struct BookStructure
{
    // In reading order; two may begin on the same row.
    QList<Chapter> chapters;
    // The cells, in reading order (row × 2 + column), that end a paragraph or a chapter,
    // ascending, each once.
    QList<qint64> pauses;
    // Which way the book reads, as its source said (an EPUB's or a page's language) or as its
    // text showed when it was read whole; Unknown for a book whose rows are to tell.
    TextDirection direction = TextDirection::Unknown;
    // The cells that end in a piece of a word the row builder split.
    CellSplits splits = {};

    bool isEmpty() const
    {
        return chapters.isEmpty() && pauses.isEmpty() && splits.isEmpty() &&
               direction == TextDirection::Unknown;
    }
    friend bool operator==(const BookStructure &, const BookStructure &) = default;
};

// How a source's text ends its paragraphs: a plain text with a blank line, the text of markup
// with each line break (a block element is a line).
enum class ParagraphBreak { BlankLine, LineBreak };

// A chapter a source knows from its markup (a navigation document, a heading): its title and
// the code unit of the whole text where its text begins.
struct ChapterMark
{
    qint64 offset = 0;
    QString title;
    // The row builder ends the cell before the chapter's first word (the word the offset is
    // in, when it is inside one), so that the chapter begins a cell of its own.
    bool beginsCell = true;

    friend bool operator==(const ChapterMark &, const ChapterMark &) = default;
};

// The longest line of a plain text taken for a chapter heading, in characters without the
// white space around it.
inline constexpr int LongestHeading = 60;

// A line of a plain text that heads a chapter when it stands alone, between blank lines.
struct Heading
{
    QString title; // the line, its white space collapsed
    // False for a heading that is only a number ("CHAPTER XII.", "IV."): a short line standing
    // alone right after it is the chapter's name, added to its title.
    bool named = true;
};

// Whether `line`, standing alone, heads a chapter:
// - a word of the sort ("Chapter", "Book", "Part", "Volume", "Act", "Scene", "Canto", "Stave",
//   "Letter", "Section"), in capitals or with a capital, then a number (digits, a roman
//   numeral, a number word such as "Three" or "First", or "the" and one: "BOOK THE FIRST"),
//   then perhaps the chapter's name: "CHAPTER I", "Chapter 12. The Flood", "Part Three";
// - "Prologue", "Epilogue", "Preface", "Introduction", "Foreword", "Afterword", "Conclusion",
//   "Appendix", and what follows them;
// - a roman numeral or a number of up to three digits alone, with perhaps a full stop: "XIV.";
// - a line of capitals, starting with a letter or digit, of three letters or more and at most
//   eight words, not ending in a comma or semicolon: "THE FLOOD";
// - up to four capitalised words (with "of", "the", "and" among them) and a number, as the
//   headings of a Bible's chapters: "Genesis 1", "Song of Solomon 3", "1 Kings 4".
// A line longer than LongestHeading, or empty, heads nothing. A line of capitals that looks like
// code is no heading: one with a character of = _ / \ $ { } [ ] < > | ` ~ ^ @, or with "(" right
// after a letter or digit ("DEBSIGN_KEYID=KEY-ID", "/USR/SHARE/DOC", "EXIT(1)").
std::optional<Heading> chapterHeading(QStringView line);

// A heading a plain text marks by the line under it, as Markdown and reStructuredText do.
struct UnderlinedHeading
{
    Heading heading;
    qsizetype titleStart = 0; // where the title's text begins in the block
    qsizetype end = 0;        // just past the underline's last character
};

// The heading a block of a plain text's lines (what follows a blank line) begins with: a line
// of at most LongestHeading characters, with a letter or a digit and no tab or run of three
// spaces (a table's header), directly followed by a line of one of = - * ~ ^ # alone, three or
// more, as wide as the line give or take a quarter of it (at least 3 positions); or lined over
// with the same too. Whatever the line says: "Getting started" underlined heads a chapter. A
// line of them without such a line under or between heads nothing. `whole`: `block` is the
// whole block, so that its end ends a line.
std::optional<UnderlinedHeading> underlinedHeading(QStringView block, bool whole);

// The index of the chapter the reader at `row` is in: the last one beginning at or before
// it; nothing before the first chapter or in a book without chapters.
std::optional<qsizetype> chapterAt(const QList<Chapter> &chapters, qint32 row);

// The row of the next chapter after the one at `row` (the first one beginning after it), and
// of the previous (the chapter before the one the reader is in, or the start of that one
// when the reader is well into it: two rows or more past its start). Nothing at the ends.
std::optional<qint32> nextChapterRow(const QList<Chapter> &chapters, qint32 row);
std::optional<qint32> previousChapterRow(const QList<Chapter> &chapters, qint32 row);
// The same in cells (row × 2 + column), so that a chapter beginning in a row's second cell is
// reached, and reached at its first word.
std::optional<qint64> nextChapterCell(const QList<Chapter> &chapters, qint64 cell);
std::optional<qint64> previousChapterCell(const QList<Chapter> &chapters, qint64 cell);

// How much of a chapter lies before `row`, from 0 to 1, its rows up to the next chapter's
// (or the book's `rows` for the last) counted.
double chapterReadFraction(const QList<Chapter> &chapters, qsizetype index, qint32 row,
                           qint32 rows);

// Where the reader at `row` of `rows` is: "Chapter 3 of 50: The Flood · 14 % of the book",
// or without chapters "14 % of the book"; empty in a book without rows.
QString whereInBook(const QList<Chapter> &chapters, qint32 row, qint32 rows);

} // namespace reading
