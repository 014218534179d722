// The row line reader on any bytes: one row a line up to the first empty line, column 0
// before the first tab and column 1 up to the second, in UTF-8 when those lines are UTF-8
// and in Windows-1252 when not; and rows written out read back as themselves.
#include "fuzzcheck.h"

#include "reading/rowstore.h"
#include "storage/bookfile.h"

#include <QList>
#include <QStringList>

namespace {

using Grid = QList<QStringList>;

Grid gridOf(const reading::RowStore &rows)
{
    Grid grid;
    QByteArray scratch;
    for (int r = 0; r < rows.rowCount(); ++r) {
        FUZZ_CHECK(fuzz::isUtf8(rows.cellUtf8(r, 0, scratch)));
        FUZZ_CHECK(fuzz::isUtf8(rows.cellUtf8(r, 1, scratch)));
        grid.append({rows.cell(r, 0), rows.cell(r, 1)});
    }
    return grid;
}

// Lines split by the rules on decoded text, for text in a wide encoding.
Grid expectedWideRows(QStringView text)
{
    Grid grid;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != u'\n' && text[i] != u'\r')
            continue;
        if (i == start)
            break;
        const QStringList fields = text.sliced(start, i - start).toString().split(u'\t');
        grid.append({fields.value(0), fields.value(1)});
        if (!end && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return grid;
}

// The rows the rules give, worked out line by line.
Grid expectedRows(QByteArrayView bytes)
{
    // Rows are kept in UTF-8, where a lone surrogate becomes U+FFFD; a U+FEFF after the mark
    // is a character of the first cell.
    if (const auto wide = fuzz::wideEncoding(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return expectedWideRows(QString(utf8(fuzz::fromWide(bytes, *wide).toUtf8())));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        if (!end && bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (i == start)
            break; // an empty line, or the end of the text after a line end
        lines.append(bytes.sliced(start, i - start));
        if (!end && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    bool utf8 = true;
    for (const QByteArrayView line : lines)
        utf8 = utf8 && fuzz::isUtf8(line);
    Grid grid;
    for (const QByteArrayView line : lines) {
        const QStringList fields =
            (utf8 ? fuzz::fromUtf8(line) : fuzz::fromWindows1252(line)).split(u'\t');
        grid.append({fields.value(0), fields.value(1)});
    }
    return grid;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    // A row already there stays, as when rows are appended to a list that holds some.
    const Grid before = {{QStringLiteral("kept"), QStringLiteral("row")}};
    reading::RowStore rows;
    rows.appendRow(before[0][0]);
    rows.setCell(0, 1, before[0][1]);
    storage::parseRowLines(bytes, rows);
    const Grid grid = gridOf(rows);
    FUZZ_CHECK(grid == before + expectedRows(bytes));

    const QByteArray formatted = storage::formatRowLines(rows);
    reading::RowStore again;
    storage::parseRowLines(formatted, again);
    FUZZ_CHECK(gridOf(again) == grid);
    FUZZ_CHECK(storage::formatRowLines(again) == formatted);
    return 0;
}
