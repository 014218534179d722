#pragma once

#include "reading/rowstore.h"

#include <QByteArray>
#include <QByteArrayView>

// The row line format made from a row store a piece at a time: for writing a book file and
// for telling whether a file holds one. The storage folder's own.
namespace storage {

inline constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");
// Big enough to keep system calls rare, small enough not to matter beside the rows.
inline constexpr qsizetype PieceSize = 256 * 1024;

// Whether a file of `rows` starts with a byte-order mark: a first cell that begins with U+FEFF
// would be read back without it, taken for one; a mark written before it keeps it.
bool needsByteOrderMark(const reading::RowStore &rows);

// Appends to `out` the lines of the rows from `row` on, up to `to`, while `out` stays within
// `limit` bytes; a line longer than that comes alone into an empty `out`. Returns the row it
// reached.
int appendRowLines(const reading::RowStore &rows, int row, int to, QByteArray &out,
                   qsizetype limit);

// All the lines of a store, a piece at a time.
class RowLineImage
{
public:
    explicit RowLineImage(const reading::RowStore &rows)
        : m_rows(rows), m_markFirst(needsByteOrderMark(rows))
    {
        m_buffer.reserve(PieceSize);
    }

    // The next piece; empty at the end.
    QByteArrayView next()
    {
        m_buffer.clear();
        if (std::exchange(m_markFirst, false))
            m_buffer.append(ByteOrderMark);
        m_row = appendRowLines(m_rows, m_row, m_rows.rowCount(), m_buffer, PieceSize);
        return m_buffer;
    }

private:
    const reading::RowStore &m_rows;
    bool m_markFirst;
    int m_row = 0;
    QByteArray m_buffer;
};

} // namespace storage
