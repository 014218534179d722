#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

namespace platform {

// The cells of a two-column list, kept compactly: one UTF-8 buffer with the end of
// every cell, so a book of a million rows costs two integers a cell beyond its text
// and appending a row never allocates per cell. Cells are read row by row, column 0
// first; only the last cell can grow in place, any other change is kept aside.
class RowStore
{
public:
    int rowCount() const { return int(m_ends.size() / 2); }
    bool isEmpty() const { return m_ends.empty(); }

    void appendRow(QStringView column0);
    QString cell(int row, int column) const;
    // Rows and columns outside the store are ignored.
    void setCell(int row, int column, QStringView text);
    void clear();

private:
    qsizetype cellStart(qsizetype index) const { return index == 0 ? 0 : m_ends[index - 1]; }
    void appendText(QStringView text);

    QByteArray m_text;
    std::vector<qsizetype> m_ends;
    QHash<qsizetype, QString> m_changed; // cells rewritten out of order
};

} // namespace platform
