#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <utility>

namespace reading {

class StructureTracker;

// A cell holds at most this many characters (code points), its final space included.
inline constexpr int CellLength = 25;
// The lengths a reader may choose instead, for practising a wider or narrower eye span: cells
// of 16, 24, 32 or 40 positions and a final space. Any other length lays out as CellLength.
inline constexpr int CellLengths[] = {17, CellLength, 33, 41};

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
    // The same for cells of a text laid out one byte a character (Latin-1); by default they
    // are widened and handed to the two above.
    virtual void appendLatin1Row(QLatin1StringView column0);
    virtual void setLatin1Column1(qint32 row, QLatin1StringView column1);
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
// reaches a multiple of 20, 0 included. `structure`, when given, works out the chapters and
// paragraph ends of the text as it goes.
RowBuildResult buildRows(QStringView text, RowSink &sink,
                         const std::function<void(qint32)> &progress = {},
                         StructureTracker *structure = nullptr, int cellLength = CellLength);

// Lays out a text that arrives in pieces into the very rows buildRows() makes of the whole
// text, in memory that does not grow with the text. The caller appends each piece to its
// buffer and hands the buffer over; what can still change with the text to come stays in it.
class RowStream
{
public:
    explicit RowStream(RowSink &sink, StructureTracker *structure = nullptr,
                       int cellLength = CellLength);
    ~RowStream();
    RowStream(const RowStream &) = delete;
    RowStream &operator=(const RowStream &) = delete;

    // Lays out as much of `text` as no later text can change and leaves the rest in `text`,
    // for the next piece to be appended to. The rest stays short: a few hundred code units.
    void layOut(QString &text);
    // The same for a text of one byte a character (Latin-1, which ASCII is part of), laid out
    // without ever being widened. Such pieces may come first: to go on in UTF-16, the rest
    // left in `latin1` is widened and the next pieces appended to it.
    void layOut(QByteArray &latin1);
    // Lays out what is left in `text` as the end of the text, and empties it.
    RowBuildResult finish(QString &text);
    RowBuildResult finish(QByteArray &latin1);

private:
    struct State;
    RowSink &m_sink;
    std::unique_ptr<State> m_state;
};

// The rows of `text` as pairs of cells; column 1 of a last row that was never set is empty.
QList<std::pair<QString, QString>> layOutRows(QStringView text, int cellLength = CellLength);

} // namespace reading
