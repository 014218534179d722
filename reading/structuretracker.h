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
        bool named = true;
        bool name = false; // the name of the chapter before, on a line of its own
    };

    template <typename Unit> void scanUnits(const Unit *units, qsizetype count);
    // Units [from, to) of a line; `open` when the line goes on past them.
    template <typename Unit>
    void lineSegment(const Unit *units, qsizetype from, qsizetype to, bool open);
    template <typename Unit> void placeChapters(const Unit *units, qsizetype count);
    // The line ends; `text` is its text when it may head a chapter.
    void lineEnded(const QString &text);
    void confirmHeading(Mark &&heading);
    void emitMark(Kind kind, Mark &&mark);
    void updateWatch();

    const ParagraphBreak m_breaks;
    const bool m_headings;
    BookStructure m_structure;
    qint64 m_scanned = 0; // offset of the next unit to scan
    qint64 m_watch = std::numeric_limits<qint64>::max();
    qint64 m_lastCellEnd = 0;
    qint64 m_lastCell = -1;

    // The chapters of the source still to be placed, and the marks decided but whose cell is
    // not yet known.
    std::deque<ChapterMark> m_sourceChapters;
    std::deque<Mark> m_chapters;
    std::deque<Mark> m_pauses;

    // The line being scanned: its first and last characters other than white space (-1 for
    // none yet), and its text while it may still be a heading.
    qint64 m_lineFirst = -1;
    qint64 m_lineLast = -1;
    QString m_lineText;
    bool m_lineShort = true;
    bool m_previousBlank = true; // the text's start counts as a blank line
    // Decided by the line after the one they stand in.
    std::optional<Mark> m_pauseCandidate;
    std::optional<Mark> m_headingCandidate;
    // Whether the last chapter found by its line has no name yet, and whether any of its text
    // has come since.
    bool m_awaitingName = false;
    bool m_bodySinceChapter = true;
};

} // namespace reading
