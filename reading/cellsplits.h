#pragma once

#include <QList>
#include <QtGlobal>

// Which cells end in a word the row builder split, so that a book laid out again can join the
// pieces as the book has them: two bits a cell, and none past the last split cell.
namespace reading {

class CellSplits
{
public:
    enum Kind : quint8 {
        None = 0,
        // The piece is followed by a space the builder put there (after a break character, or
        // before a wide one).
        Joined = 1,
        // ... and by a hyphen before that space, which the builder added too.
        Hyphenated = 3,
    };

    bool isEmpty() const { return m_bits.isEmpty(); }
    Kind at(qint64 cell) const
    {
        const qint64 word = cell / CellsPerWord;
        if (cell < 0 || word >= m_bits.size())
            return None;
        return Kind((m_bits[word] >> (2 * (cell % CellsPerWord))) & 3);
    }
    void mark(qint64 cell, Kind kind);
    // The first split cell at `from` or after, or -1.
    qint64 next(qint64 from) const;
    // Forgets the cells from `cells` on.
    void truncate(qint64 cells);
    qint64 count() const;

    friend bool operator==(const CellSplits &a, const CellSplits &b)
    {
        return a.m_bits == b.m_bits;
    }

private:
    static constexpr qint64 CellsPerWord = 32;
    // Never ends in a word of zeros, so that equal records compare equal.
    QList<quint64> m_bits;
};

} // namespace reading
