#pragma once

#include "reading/bookstructure.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <deque>
#include <limits>
#include <optional>
#include <vector>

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

    // The text comes in runs of code units, each right after those before: units begun with
    // beginUnits() stay in place until endUnits(), and are scanned in order, 64 at a time by
    // block() with the bits the row builder classified them into, or by scanTo().
    void beginUnits(const char16_t *units, qsizetype count);
    void beginUnits(const uchar *units, qsizetype count);
    // The next 64 units: their gaps (white space) and line feeds, bit i for unit i.
    Q_ALWAYS_INLINE void block(quint64 gaps, quint64 lineFeeds)
    {
        const quint64 found = lineEnds(gaps, lineFeeds, 64);
        if (Q_UNLIKELY(found != 0 || m_nextEvent < m_scanned + 64))
            foundInBlock(found, 64);
        m_scanned += 64;
    }
    // Scans the units begun up to `end`.
    void scanTo(qint64 end);
    // The units begun are all scanned and will not stay.
    void endUnits();
    // A run of units scanned at once.
    void scan(const char16_t *units, qsizetype count);
    void scan(const uchar *units, qsizetype count);
    // The text ends where the scan stands.
    void endOfText();
    qint64 scanned() const { return m_scanned; }

    // A cell whose text reaches past this offset settles where something falls.
    qint64 watch() const { return m_watch; }
    // Cell `cell` (row × 2 + column) took the text up to `end`.
    void cellTaken(qint64 cell, qint64 end);
    // Cell `cell` ends in a piece of a word the row builder split, the rest beginning the next.
    void cellSplit(qint64 cell, CellSplits::Kind kind) { m_structure.splits.mark(cell, kind); }
    // Where the chapters still to come that begin a cell of their own (ChapterMark::beginsCell)
    // begin, at `from` or after, in order: the row builder ends a cell before a word there.
    void cellStarts(qint64 from, std::vector<qint64> &starts) const;

    // What the cells so far hold; take() leaves the tracker empty.
    const BookStructure &structure() const { return m_structure; }
    BookStructure take();

private:
    // A chapter whose cell is known once a cell takes its offset, and a paragraph's end.
    struct Mark
    {
        qint64 offset = 0;
        qint64 cell = -1; // once known
        QString title;
        bool beginsCell = false;
    };
    struct Pause
    {
        qint64 offset = 0;
        qint64 cell = -1;
    };
    // The line feeds among `count` units that may end a paragraph: with blank lines, those in a
    // run of white space that holds an earlier one (one bit carried from block to block);
    // else every one.
    Q_ALWAYS_INLINE quint64 lineEnds(quint64 gaps, quint64 lineFeeds, int count)
    {
        // Adding a bit after each line feed clears, with its carry, the rest of the run of gaps
        // it stands in, except units right after a later line feed, which `after` holds.
        const quint64 after = (lineFeeds << 1 | m_runHasLineFeed) & gaps;
        const quint64 covered = (gaps & ~(gaps + after)) | after;
        m_runHasLineFeed = ((lineFeeds | covered) >> (count - 1)) & 1;
        return lineFeeds & (covered | m_everyLineFeed);
    }
    void foundInBlock(quint64 found, int count);
    template <typename Unit> void scanUnitsTo(qint64 end);
    void placeChapters(qint64 end);
    char16_t unitAt(qint64 offset) const;
    qint64 lastTextBefore(qint64 offset) const;
    // The units from `from` to `to`, no more than a heading reaches over, into `out`.
    void copyUnits(qint64 from, qint64 to, char16_t *out) const;
    // A blank line ends at `lineFeed`.
    void blankLineEnds(qint64 lineFeed, qint64 textBefore);
    void lineHeads(qint64 first, qint64 last, QStringView line,
                   std::optional<Heading> underlined = std::nullopt);
    // The block of lines since the last blank line is long: its first lines are looked at for
    // an underlined heading once the scan has passed them.
    void blockHeadScanned();
    void updateNextEvent();
    void paragraphEnds(qint64 offset);
    void emitMark(Mark &&mark);
    // Puts a chapter or pause whose cell is known in the structure.
    void recordChapter(Mark &&mark);
    void recordPause(qint64 cell);
    void updateWatch();

    const ParagraphBreak m_breaks;
    const quint64 m_everyLineFeed; // all bits when every line feed ends a paragraph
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
    // Ends of paragraphs, many: a plain queue, emptied whenever all are placed.
    std::vector<Pause> m_pauses;
    size_t m_pauseHead = 0;

    // Whether the run of white space the scan stands in holds a line feed.
    quint64 m_runHasLineFeed = 0;
    qint64 m_nextSourceChapter = std::numeric_limits<qint64>::max();
    // Where the scan looks at the first lines of a long block (headings only).
    qint64 m_blockHeadAt = std::numeric_limits<qint64>::max();
    // The first of the two above: scanning past it has something to do.
    qint64 m_nextEvent = std::numeric_limits<qint64>::max();
    qint64 m_lastPause = -1;
    // The last blank line's end (-1 for the text's start, which counts as one) and the last
    // unit of text before it.
    qint64 m_blankEnd = -1;
    qint64 m_textBeforeBlank = -1;
    // The units before those begun, as far back as a heading's line reaches: a heading is found
    // once the blank line after it ends, in what may be the next run of text.
    QString m_recent;
    qint64 m_recentStart = 0;
    // The units begun, of one byte or two, from m_unitsStart to m_unitsEnd.
    const void *m_units = nullptr;
    bool m_wideUnits = false;
    qint64 m_unitsStart = 0;
    qint64 m_unitsEnd = 0;
    // The last chapter found by its line: whether it waits for its name, and its last unit.
    bool m_awaitingName = false;
    qint64 m_headingLast = -2;
};

} // namespace reading
