#pragma once

// A book's two-column rows as a plain grid, to build a row store from and to compare one
// against.
#include "reading/rowstore.h"

#include <QList>
#include <QStringList>

using Grid = QList<QStringList>;

inline Grid gridOf(const reading::RowStore &rows)
{
    Grid grid;
    for (int r = 0; r < rows.rowCount(); ++r)
        grid.append({rows.cell(r, 0), rows.cell(r, 1)});
    return grid;
}

// Column 1 is set after its row is appended, by rewriting the last cell, as the row builder
// does.
inline reading::RowStore storeOf(const Grid &grid)
{
    reading::RowStore rows;
    for (const QStringList &row : grid) {
        rows.appendRow(row[0]);
        rows.setCell(rows.rowCount() - 1, 1, row[1]);
    }
    return rows;
}
