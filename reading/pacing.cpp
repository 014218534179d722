/*
 * Works out where the reader goes, whether the read-outs refresh, the lines left and any scroll
 * target, from the current position and an optional key target.
 */
#include "reading/pacing.h"

#include <limits>

namespace reading {

ReaderMove moveReader(ReaderPosition from, std::optional<ReaderPosition> to, bool autoScroll,
                      double linesShown)
{
    ReaderMove move;
    if (to) {
        move.to = *to;
        move.newLine = true;
        if (autoScroll)
            move.scrollTop = scrollTopShowing(to->row);
    } else {
        move.to = from;
        if (from.columnZero) {
            move.to.columnZero = false;
        } else if (from.row < std::numeric_limits<qint32>::max()) {
            // A tick moves from column 1 to column 0 of the next row, but stays put on the highest
            // row.
            move.to = {from.row + 1, true};
            move.newLine = true;
        }
        if (autoScroll) {
            // The scroll uses the old position: row 20 gives a top of 10 in column 0 and 11 in
            // column 1, and rows below 9 give 0.
            const qint32 top = from.row < 9 ? 0 : (from.columnZero ? from.row - 10 : from.row - 9);
            move.scrollTop = qMax(0, top);
        }
    }
    // The result is bounded before the cast: 100 lines shown at row 19 leaves 80.
    move.linesLeft =
        qint32(qBound(-2147483648.0, linesShown - (double(move.to.row) + 1), 2147483647.0));
    return move;
}

qint32 scrollTopShowing(qint32 row)
{
    return qMax(0, row - 10);
}

} // namespace reading
