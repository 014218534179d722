#include "reading/rowstore.h"

#include "platform/simd.h"

#include <QStringDecoder>

#include <cstring>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace reading {

namespace {

// The room for a big book is tens of thousands of small pages, each faulted in on first
// touch, which costs more than loading the rows into it. Huge pages, where the system
// gives them on request, take a few dozen faults instead.
void preferHugePages(const void *data, qsizetype bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr HugePage = 2 << 20;
    if (bytes < 2 * qsizetype(HugePage))
        return;
    const auto begin = reinterpret_cast<quintptr>(data);
    const quintptr first = (begin + HugePage - 1) & ~(HugePage - 1);
    const quintptr last = (begin + quintptr(bytes)) & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

bool isAscii(const char16_t *units, qsizetype count)
{
    qsizetype i = 0;
#if QUICKLEAF_SSE2
    for (; count - i >= 8; i += 8) {
        if ((simd::byteBits(simd::topBitFrom(simd::load(units + i), 0x80)) & 0xAAAA) != 0)
            return false;
    }
#endif
    for (; i < count; ++i) {
        if (units[i] >= 0x80)
            return false;
    }
    return true;
}

// ASCII units, a byte each.
void narrowAscii(const char16_t *units, qsizetype count, char *out)
{
    qsizetype i = 0;
#if QUICKLEAF_SSE2
    for (; count - i >= 8; i += 8) {
        const simd::Vector eight = simd::load(units + i);
        simd::storeHalf(out + i, simd::narrow(eight, eight));
    }
#endif
    for (; i < count; ++i)
        out[i] = char(units[i]);
}

} // namespace

char *RowStore::growText(qsizetype bytes)
{
    // A stretch at a time within room grown geometrically: growing the size writes a
    // terminator at its end, which would bring in a huge page far ahead of the text.
    constexpr qsizetype Stretch = 256 * 1024;
    const qsizetype size = m_size + qMax(bytes, Stretch);
    if (m_text.capacity() < size) {
        m_text.reserve(qMax(size, m_text.capacity() * 2));
        adviseRoom();
    }
    m_text.resize(size);
    return m_text.data() + m_size;
}

qsizetype *RowStore::growEnds(qsizetype cells)
{
    // A stretch at a time too: the entries are set to zero as they are added, which touches
    // their memory.
    constexpr qsizetype Stretch = 64 * 1024;
    const qsizetype size = m_cells + qMax(cells, Stretch);
    if (m_ends.capacity() < size) {
        m_ends.reserve(qMax(size, m_ends.capacity() * 2));
        adviseRoom();
    }
    m_ends.resize(size);
    return m_ends.data() + m_cells;
}

void RowStore::appendText(QStringView text)
{
    // Most cells are ASCII throughout: a byte a unit.
    if (isAscii(text.utf16(), text.size())) {
        narrowAscii(text.utf16(), text.size(), textRoom(text.size()));
        m_size += text.size();
        return;
    }
    // Encoding in place avoids a temporary per cell.
    char *const begin = textRoom(text.size() * 3);
    char *out = begin;
    const char16_t *in = text.utf16();
    const char16_t *end = in + text.size();
    while (in < end) {
        char32_t c = *in++;
        if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in))
            c = QChar::surrogateToUcs4(char16_t(c), *in++);
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    m_size += out - begin;
}

void RowStore::adviseRoom()
{
    preferHugePages(m_text.constData() + m_size, m_text.capacity() - m_size);
    preferHugePages(m_ends.constData() + m_cells,
                    (m_ends.capacity() - m_cells) * qsizetype(sizeof(qsizetype)));
}

void RowStore::appendRow(QStringView column0)
{
    appendText(column0);
    qsizetype *const ends = endsRoom(2);
    ends[0] = ends[1] = m_size;
    m_cells += 2;
}

void RowStore::appendRowUtf8(QByteArrayView column0, QByteArrayView column1)
{
    const qsizetype bytes = column0.size() + column1.size();
    qsizetype *const ends = endsRoom(2);
    char *const out = textRoom(bytes);
    if (!column0.isEmpty())
        std::memcpy(out, column0.data(), column0.size());
    if (!column1.isEmpty())
        std::memcpy(out + column0.size(), column1.data(), column1.size());
    ends[0] = m_size + column0.size();
    ends[1] = m_size + bytes;
    m_size += bytes;
    m_cells += 2;
}

void RowStore::reserve(qsizetype bytes, qsizetype rows)
{
    m_text.reserve(m_size + qMax<qsizetype>(bytes, 0));
    m_ends.reserve(m_cells + 2 * qMax<qsizetype>(rows, 0));
    adviseRoom();
}

QByteArrayView RowStore::cellUtf8(int row, int column, QByteArray &scratch) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column > 1)
        return {};
    const qsizetype index = qsizetype(row) * 2 + column;
    if (!m_changed.isEmpty()) {
        const auto it = m_changed.constFind(index);
        if (it != m_changed.constEnd()) {
            scratch = it->toUtf8();
            return scratch;
        }
    }
    const qsizetype start = cellStart(index);
    return QByteArrayView(m_text.constData() + start, m_ends[index] - start);
}

QString RowStore::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column > 1)
        return {};
    const qsizetype index = qsizetype(row) * 2 + column;
    if (!m_changed.isEmpty()) {
        const auto it = m_changed.constFind(index);
        if (it != m_changed.constEnd())
            return *it;
    }
    const qsizetype start = cellStart(index);
    // fromUtf8() would take a cell's leading U+FEFF for a byte-order mark and drop it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(m_text.constData() + start, m_ends[index] - start));
}

void RowStore::setCell(int row, int column, QStringView text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column > 1)
        return;
    const qsizetype index = qsizetype(row) * 2 + column;
    const bool lastCell = index + 1 == m_cells;
    if (lastCell && !m_changed.contains(index)) {
        m_size = cellStart(index);
        appendText(text);
        m_ends.data()[index] = m_size;
        return;
    }
    m_changed.insert(index, text.toString());
}

void RowStore::truncate(int rowCount)
{
    if (rowCount < 0 || rowCount >= this->rowCount())
        return;
    const qsizetype cells = qsizetype(rowCount) * 2;
    m_size = cellStart(cells);
    m_cells = cells;
    if (!m_changed.isEmpty())
        m_changed.removeIf([cells](const auto &it) { return it.key() >= cells; });
}

void RowStore::clear()
{
    m_text.clear();
    m_ends.clear();
    m_size = 0;
    m_cells = 0;
    m_changed.clear();
}

} // namespace reading
