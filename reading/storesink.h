#pragma once

#include "reading/rowbuilder.h"
#include "reading/rowstore.h"

namespace reading {

// Rows laid out by the row builder, kept in a store that a list takes whole at the end: a
// list has no use for hearing of every row.
class StoreSink : public RowSink
{
public:
    void appendRow(QStringView column0) override { rows.appendRow(column0); }
    void setColumn1(qint32 row, QStringView column1) override { rows.setCell(row, 1, column1); }
    void appendLatin1Row(QLatin1StringView column0) override { rows.appendRow(column0); }
    void setLatin1Column1(qint32 row, QLatin1StringView column1) override
    {
        rows.setCell(row, 1, column1);
    }

    // Room for the rows of a text of `units` code units at once: growing by copying would
    // move them many times over. Room never written to costs no memory.
    void reserveFor(qsizetype units) { rows.reserve(units + units / 8, units / 16); }

    RowStore rows;
};

} // namespace reading
