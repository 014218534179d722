#include "reading/cellsplits.h"

#include <bit>

namespace reading {

void CellSplits::mark(qint64 cell, Kind kind)
{
    if (cell < 0)
        return;
    const qint64 word = cell / CellsPerWord;
    const int shift = int(2 * (cell % CellsPerWord));
    if (kind == None) {
        if (word < m_bits.size()) {
            m_bits[word] &= ~(quint64(3) << shift);
            truncate(m_bits.size() * CellsPerWord);
        }
        return;
    }
    if (word >= m_bits.size())
        m_bits.resize(word + 1);
    m_bits[word] = (m_bits[word] & ~(quint64(3) << shift)) | (quint64(kind) << shift);
}

qint64 CellSplits::next(qint64 from) const
{
    from = qMax<qint64>(from, 0);
    for (qint64 word = from / CellsPerWord; word < m_bits.size(); ++word) {
        quint64 bits = m_bits[word];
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
    if (words < m_bits.size())
        m_bits.resize(words);
    if (cells % CellsPerWord != 0 && !m_bits.isEmpty() && words == m_bits.size())
        m_bits.last() &= (quint64(1) << (2 * (cells % CellsPerWord))) - 1;
    while (!m_bits.isEmpty() && m_bits.last() == 0)
        m_bits.removeLast();
}

qint64 CellSplits::count() const
{
    qint64 count = 0;
    for (const quint64 bits : m_bits)
        count += std::popcount(bits & 0x5555555555555555ull);
    return count;
}

} // namespace reading
