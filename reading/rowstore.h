#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringView>

#include <limits>
#include <span>

namespace reading {

// The cells of a two-column list, kept compactly: one UTF-8 buffer with the end of
// every cell, so a book of a million rows costs two integers a cell beyond its text
// and appending a row never allocates per cell. Cells are read row by row, column 0
// first; only the last cell can grow in place, any other change is kept aside. A copy
// shares the cells with the original until either changes, so copying a book is cheap.
class RowStore
{
public:
    // Where a cell's text ends in the store. Four bytes are plenty: the largest book read,
    // MaxBookBytes, takes at most three times its size in UTF-8, and the store refuses more.
    using CellEnd = quint32;
    static constexpr qsizetype MaxTextBytes = qsizetype(std::numeric_limits<CellEnd>::max());

    int rowCount() const { return int(m_cells / 2); }
    bool isEmpty() const { return m_cells == 0; }

    void appendRow(QStringView column0);
    // The same for a cell of one byte a character: how a text read as Latin-1 is laid out.
    void appendRow(QLatin1StringView column0);
    // Appends a whole row from cells given as UTF-8, which must be valid UTF-8; how books
    // are loaded from disk without decoding every cell.
    void appendRowUtf8(QByteArrayView column0, QByteArrayView column1);
    // Makes room for `bytes` more bytes of cell text and `rows` more rows.
    void reserve(qsizetype bytes, qsizetype rows);
    // The cell as UTF-8, valid until the store changes; a cell rewritten out of order is
    // encoded into `scratch`. Empty outside the store.
    QByteArrayView cellUtf8(int row, int column, QByteArray &scratch) const;
    QString cell(int row, int column) const;
    // The cells' text as stored, cell after cell in reading order, and the end of each in it:
    // how a whole book is read at once. It is all the cells only while none was rewritten out
    // of order.
    bool isStoredInOrder() const { return m_changed.isEmpty(); }
    QByteArrayView storedText() const { return QByteArrayView(m_text.constData(), m_size); }
    std::span<const CellEnd> storedEnds() const { return {m_ends.constData(), size_t(m_cells)}; }
    // Rows and columns outside the store are ignored.
    void setCell(int row, int column, QStringView text);
    void setCell(int row, int column, QLatin1StringView text);
    // Drops the rows from `rowCount` on; a count outside the store is ignored.
    void truncate(int rowCount);
    void clear();

private:
    qsizetype cellStart(qsizetype index) const { return index == 0 ? 0 : m_ends[index - 1]; }
    // Room for `bytes` more bytes of text and `cells` more cells; where they go.
    char *textRoom(qsizetype bytes)
    {
        return m_text.size() - m_size >= bytes ? m_text.data() + m_size : growText(bytes);
    }
    CellEnd *endsRoom(qsizetype cells)
    {
        return m_ends.size() - m_cells >= cells ? m_ends.data() + m_cells : growEnds(cells);
    }
    char *growText(qsizetype bytes);
    CellEnd *growEnds(qsizetype cells);
    void appendText(QStringView text);
    void appendText(QLatin1StringView text);
    void addRowEnds();
    template <typename Text> void setCellText(int row, int column, Text text);
    void adviseRoom();

    // Both hold more than is used, grown a stretch at a time, so that appending a cell costs
    // no call into either; a copy shares them until either store writes.
    QByteArray m_text;
    QList<CellEnd> m_ends;
    qsizetype m_size = 0;                // bytes of m_text in use
    qsizetype m_cells = 0;               // entries of m_ends in use
    QHash<qsizetype, QString> m_changed; // cells rewritten out of order
};

} // namespace reading
