#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

// Natural rhythm: rather than every cell for the same time, a cell gets time for what it
// holds. Longer cells get more, and so do cells that end a sentence or a clause, where a
// reader pauses; very short cells get less. The weights scale the period the speed slider
// sets, so the pace over the book stays the one set.
namespace reading {

class RowStore;

// How a cell ends, the strongest pause first.
enum class CellPause { Sentence, Clause, Comma, None };

// What the weight of a cell comes from: its length in characters without the spaces at its
// end, how it ends (after any closing quotes and brackets), and whether a sentence ends
// inside it.
struct CellShape
{
    int length = 0;
    CellPause end = CellPause::None;
    bool sentenceInside = false;

    friend bool operator==(const CellShape &, const CellShape &) = default;
};

CellShape cellShape(QByteArrayView utf8);
CellShape cellShape(QStringView cell);

// A cell's weight before the book is taken into account, in units of about a character: a
// fixed cost for any cell, a unit for each character, and more for a pause. Always
// between 1 and 254: 255 is kept for the end of a paragraph or chapter.
int rawWeight(const CellShape &shape);

class Rhythm
{
public:
    // No cell gets less than this or more than Longest times the period set.
    static constexpr double Shortest = 0.6;
    static constexpr double Longest = 2.0;

    // Every cell gets the period set.
    Rhythm() = default;

    // The weights of a book's cells in reading order (row 0 column 0, row 0 column 1, row 1
    // column 0, ...), in one pass: `cellUtf8(index, scratch)` gives cell `index` as UTF-8,
    // valid until the next call, using `scratch` if it needs to. The cells in `pauses`
    // (ascending) end a paragraph or a chapter: they get Longest, as long as the other cells
    // can make up for it and keep the mean; otherwise they count as the longest cells.
    static Rhythm fromCells(qint64 count,
                            const std::function<QByteArrayView(qint64, QByteArray &)> &cellUtf8,
                            const QList<qint64> &pauses = {});
    // All the cells of the rows, two a row: an empty column 1 of a last row counts as a cell
    // with nothing to read.
    static Rhythm fromRows(const reading::RowStore &rows, const QList<qint64> &pauses = {});
    static Rhythm fromCells(const QStringList &cells, const QList<qint64> &pauses = {});

    qint64 cellCount() const { return qint64(m_units.size()); }

    // The time cell `cellIndex` gets, as a multiple of the period set: between Shortest and
    // Longest, with a mean of 1 over the book's cells. 1 outside the book.
    double weight(qint64 cellIndex) const
    {
        return cellIndex >= 0 && cellIndex < cellCount() ? m_weights[m_units[size_t(cellIndex)]]
                                                         : 1.0;
    }
    // The timer period for the cell at the period set, to the nearest millisecond.
    int periodMs(qint64 cellIndex, int setPeriodMs) const;

    // The index of a row's cell in reading order.
    static constexpr qint64 cellIndex(qint32 row, bool columnZero)
    {
        return 2 * qint64(row) + (columnZero ? 0 : 1);
    }

private:
    static constexpr quint8 PauseUnits = 255;
    void markPauses(const QList<qint64> &pauses);
    void normalise();

    std::vector<quint8> m_units; // each cell's raw weight, one byte a cell
    std::array<double, 256> m_weights{};
};

} // namespace reading
