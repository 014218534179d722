#pragma once

#include <QtGlobal>

#include <optional>

// Moving the reader through the book: where it goes, what the window's read-outs then say
// and where the view scrolls to.
namespace reading {

// The current cell: `row` (-1 before the first) and its column.
struct ReaderPosition
{
    qint32 row = -1;
    bool columnZero = true;

    friend bool operator==(const ReaderPosition &, const ReaderPosition &) = default;
};

// What a move of the reader brings about.
struct ReaderMove
{
    ReaderPosition to;
    // The line number shown, the lines left and the time estimate are brought up to date.
    bool newLine = false;
    // Rows after the one the reader is on, by the number of lines the window shows.
    qint32 linesLeft = 0;
    // The row the view scrolls to its top, when it follows the reader by itself.
    std::optional<qint32> scrollTop;
};

// Moves the reader from `from` to `to`, where a reading key puts it, or with no `to` on to
// the next cell, as a tick of the pacing timer does (it stays on the last row a row number
// holds).
// `autoScroll`: the view follows the reader; `linesShown`: the number of lines the window
// shows, which the lines left count from.
//
// A tick scrolls for where the reader was, before it moves; a key for where the reader
// lands. Both put the reader's new row ten rows down the view, save a tick that cannot go
// on past the last row a row number holds, which scrolls a row less. A tick brings the
// line number up to date only when it goes on to a new line; a key always does.
ReaderMove moveReader(ReaderPosition from, std::optional<ReaderPosition> to, bool autoScroll,
                      double linesShown);

// The row the view scrolls to its top to show `row` where a key would put the reader on it:
// ten rows down the view.
qint32 scrollTopShowing(qint32 row);

} // namespace reading
