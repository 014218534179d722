/*
 * Keeps each cell's two-bit split mark, 32 cells to a 64-bit word. clear and truncate remove marks
 * and then drop trailing zero words, so equal records compare equal. next scans the words for the
 * first marked cell, and count tallies the marked cells.
 */
#include "reading/cellsplits.h"

#include <bit>

namespace reading {

void CellSplits::clear(qint64 cell)
{
    const qint64 word = cell / CellsPerWord;
    if (cell < 0 || word >= qint64(m_bits.size()))
        return;
    // Cell 33 lies in word 1 at shift 2, and only its pair of bits is cleared.
    m_bits[size_t(word)] &= ~(quint64(3) << (2 * (cell % CellsPerWord)));
    // Cutting at the full length removes no cell, but it drops any zero words the clear left at
    // the end.
    truncate(qint64(m_bits.size()) * CellsPerWord);
}

qint64 CellSplits::next(qint64 from) const
{
    from = qMax<qint64>(from, 0);
    for (qint64 word = from / CellsPerWord; word < qint64(m_bits.size()); ++word) {
        quint64 bits = m_bits[size_t(word)];
        if (word == from / CellsPerWord)
            bits &= ~quint64(0) << (2 * (from % CellsPerWord));
        if (bits != 0)
            return word * CellsPerWord + std::countr_zero(bits) / 2;
    }
    return -1;
}

void CellSplits::truncate(qint64 cells)
{
    cells = qMax<qint64>(cells, 0);
    const qint64 words = (cells + CellsPerWord - 1) / CellsPerWord;
    if (words < qint64(m_bits.size()))
        m_bits.resize(size_t(words));
    if (cells % CellsPerWord != 0 && !m_bits.empty() && words == qint64(m_bits.size()))
        m_bits.back() &= (quint64(1) << (2 * (cells % CellsPerWord))) - 1;
    while (!m_bits.empty() && m_bits.back() == 0)
        m_bits.pop_back();
}

qint64 CellSplits::count() const
{
    qint64 count = 0;
    for (const quint64 bits : m_bits)
        count += std::popcount(bits & 0x5555555555555555ull);
    return count;
}

} // namespace reading
