#include "reading/rowstore.h"

#include "reading/cellutf8.h"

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

// Makes `buffer`, of which `used` is in use, `more` longer at the least: a stretch at a time,
// within room grown geometrically. Growing the size writes a terminator at the text's end,
// and sets new cell ends to zero, which would bring in pages, huge ones among them, far ahead
// of what is used. Says whether the room grew.
template <typename Buffer>
bool growStretch(Buffer &buffer, qsizetype used, qsizetype more, qsizetype stretch)
{
    const qsizetype size = used + qMax(more, stretch);
    const bool grown = buffer.capacity() < size;
    if (grown)
        buffer.reserve(qMax(size, buffer.capacity() * 2));
    buffer.resize(size);
    return grown;
}

} // namespace

char *RowStore::growText(qsizetype bytes)
{
    // Beyond what a cell's end can say the cells would run into each other. No book the
    // program reads comes near it: this is a fault, not a book.
    if (bytes > MaxTextBytes - m_size)
        qFatal("The rows of a book took more than %lld bytes", qint64(MaxTextBytes));
    if (growStretch(m_text, m_size, bytes, qMin<qsizetype>(256 * 1024, MaxTextBytes - m_size)))
        adviseRoom();
    return m_text.data() + m_size;
}

RowStore::CellEnd *RowStore::growEnds(qsizetype cells)
{
    if (growStretch(m_ends, m_cells, cells, 64 * 1024))
        adviseRoom();
    return m_ends.data() + m_cells;
}

void RowStore::appendText(QStringView text)
{
    // Encoding in place avoids a temporary per cell.
    char *const out = textRoom(text.size() * cellutf8::MaxBytesPerUnit);
    m_size += cellutf8::encodeUtf8(text, out) - out;
}

void RowStore::appendText(QLatin1StringView text)
{
    char *const out = textRoom(text.size() * 2);
    m_size += cellutf8::encodeLatin1(text, out) - out;
}

void RowStore::adviseRoom()
{
    preferHugePages(m_text.constData() + m_size, m_text.capacity() - m_size);
    preferHugePages(m_ends.constData() + m_cells,
                    (m_ends.capacity() - m_cells) * qsizetype(sizeof(CellEnd)));
}

void RowStore::addRowEnds()
{
    CellEnd *const ends = endsRoom(2);
    ends[0] = ends[1] = CellEnd(m_size);
    m_cells += 2;
}

void RowStore::appendRow(QStringView column0)
{
    appendText(column0);
    addRowEnds();
}

void RowStore::appendRow(QLatin1StringView column0)
{
    appendText(column0);
    addRowEnds();
}

void RowStore::appendRowUtf8(QByteArrayView column0, QByteArrayView column1)
{
    const qsizetype bytes = column0.size() + column1.size();
    CellEnd *const ends = endsRoom(2);
    char *const out = textRoom(bytes);
    if (!column0.isEmpty())
        std::memcpy(out, column0.data(), column0.size());
    if (!column1.isEmpty())
        std::memcpy(out + column0.size(), column1.data(), column1.size());
    ends[0] = CellEnd(m_size + column0.size());
    ends[1] = CellEnd(m_size + bytes);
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

template <typename Text> void RowStore::setCellText(int row, int column, Text text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column > 1)
        return;
    const qsizetype index = qsizetype(row) * 2 + column;
    // Only the last cell can be written again in place.
    if (index + 1 != m_cells || m_changed.contains(index)) {
        m_changed.insert(index, text.toString());
        return;
    }
    m_size = cellStart(index);
    appendText(text);
    m_ends.data()[index] = CellEnd(m_size);
}

void RowStore::setCell(int row, int column, QStringView text)
{
    setCellText(row, column, text);
}

void RowStore::setCell(int row, int column, QLatin1StringView text)
{
    setCellText(row, column, text);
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
