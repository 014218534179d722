#pragma once

#include <QtGlobal>

#include <vector>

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

    bool isEmpty() const { return m_bits.empty(); }
    Kind at(qint64 cell) const
    {
        const qint64 word = cell / CellsPerWord;
        if (cell < 0 || word >= qint64(m_bits.size()))
            return None;
        return Kind((m_bits[size_t(word)] >> (2 * (cell % CellsPerWord))) & 3);
    }
    // A book without spaces marks every cell as it is laid out: the mark costs a few moves.
    void mark(qint64 cell, Kind kind)
    {
        const auto word = size_t(cell / CellsPerWord);
        const int shift = int(2 * (cell % CellsPerWord));
        if (kind == None || cell < 0) {
            clear(cell);
            return;
        }
        if (word >= m_bits.size())
            m_bits.resize(word + 1);
        m_bits[word] = (m_bits[word] & ~(quint64(3) << shift)) | (quint64(kind) << shift);
    }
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
    void clear(qint64 cell);
    // Never ends in a word of zeros, so that equal records compare equal.
    std::vector<quint64> m_bits;
};

} // namespace reading
