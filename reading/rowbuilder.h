#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <utility>

namespace reading {

// A cell holds at most this many characters (code points), its final space included.
inline constexpr int CellLength = 25;

// Characters after which an overlong word may be split.
bool isBreakCharacter(char32_t code);

// Receives the rows in reading order. Column 1 of row r is set right after row r
// was appended, or never when the text ends in column 0 of that row.
class RowSink
{
public:
    virtual ~RowSink() = default;
    virtual void appendRow(QStringView column0) = 0;
    virtual void setColumn1(qint32 row, QStringView column1) = 0;
};

struct RowBuildResult
{
    // The row counter when the text ran out: the index of the last row when the
    // text ended in its column 0, the number of rows when it ended in column 1.
    qint32 lastLine = 0;
    // True when the last cell filled was a column 0.
    bool leftFlag = false;
};

// Lays `text` out into rows of two cells of whole words in one pass, in time linear
// in the length of the text. `progress` is called with the row counter each time it
// reaches a multiple of 20, 0 included.
RowBuildResult buildRows(QStringView text, RowSink &sink,
                         const std::function<void(qint32)> &progress = {});

// The rows of `text` as pairs of cells; column 1 of a last row that was never set is empty.
QList<std::pair<QString, QString>> layOutRows(QStringView text);

} // namespace reading
