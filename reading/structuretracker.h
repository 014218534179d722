#pragma once

#include "reading/bookstructure.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <deque>
#include <limits>
#include <optional>

// Works out a book's chapters and paragraph ends while its rows are built, in the same pass:
// the row builder hands it the text as it comes (scan()) and tells it where each cell ends
// (cellTaken()), and it says which cell each chapter and pause falls in. Offsets are code
// units of the text as a whole, from its first.
namespace reading {

class StructureTracker
{
public:
    // `headings`: find chapters by the lines of a plain text (chapterHeading()).
    StructureTracker(ParagraphBreak breaks, bool headings);

    // Chapters the source knows, in reading order, given before the text they point into is
    // scanned; a chapter's text begins at the first character other than white space at or
    // after its offset.
    void addChapters(const QList<ChapterMark> &marks);

    // The next `count` code units of the text, right after those scanned before.
    void scan(const char16_t *units, qsizetype count);
    void scan(const uchar *units, qsizetype count);
    // The text ends where the scan stands.
    void endOfText();
    qint64 scanned() const { return m_scanned; }

    // A cell whose text reaches past this offset settles where something falls.
    qint64 watch() const { return m_watch; }
    // Cell `cell` (row × 2 + column) took the text up to `end`.
    void cellTaken(qint64 cell, qint64 end);

    // What the cells so far hold; take() leaves the tracker empty.
    const BookStructure &structure() const { return m_structure; }
    BookStructure take();

private:
    enum class Kind { Chapter, Pause };
    struct Mark
    {
        qint64 offset = 0;
        qint64 cell = -1; // once known
        QString title;
    };
    template <typename Unit> void scanUnits(const Unit *units, qsizetype count);
    template <typename Unit> void placeChapters(const Unit *units, qsizetype count);
    void lineFeedsAt(qint64 base, quint64 lineFeeds);
    void lineFeedPair(qint64 from, qint64 to);
    char16_t unitAt(qint64 offset) const;
    qint64 lastTextBefore(qint64 offset) const;
    // A blank line ends at `lineFeed`.
    void blankLineEnds(qint64 lineFeed, qint64 textBefore);
    void lineHeads(qint64 first, qint64 last, QStringView line);
    void paragraphEnds(qint64 offset);
    void emitMark(Kind kind, Mark &&mark);
    // Puts a mark whose cell is known in the structure.
    void record(Kind kind, Mark &&mark);
    void updateWatch();

    const ParagraphBreak m_breaks;
    const bool m_headings;
    BookStructure m_structure;
    qint64 m_scanned = 0; // offset of the next unit to scan
    qint64 m_watch = std::numeric_limits<qint64>::max();
    qint64 m_lastCellEnd = 0;
    qint64 m_lastCell = -1;

    // The chapters of the source still to be placed, and the marks decided whose cell is not
    // yet known.
    std::deque<ChapterMark> m_sourceChapters;
    std::deque<Mark> m_chapters;
    std::deque<Mark> m_pauses;

    qint64 m_lastLineFeed = -1;
    qint64 m_lastPause = -1;
    // The last blank line's end (-1 for the text's start, which counts as one) and the last
    // unit of text before it.
    qint64 m_blankEnd = -1;
    qint64 m_textBeforeBlank = -1;
    // The units scanned last, as far back as a heading's line reaches: a heading is found
    // once the blank line after it ends, in what may be the next piece of text.
    QString m_recent;
    qint64 m_recentStart = 0;
    // The units being scanned, of one byte or two.
    const void *m_units = nullptr;
    bool m_wideUnits = false;
    // The last chapter found by its line: whether it waits for its name, and its last unit.
    bool m_awaitingName = false;
    qint64 m_headingLast = -2;
};

} // namespace reading
