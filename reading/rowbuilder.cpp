#include "reading/rowbuilder.h"

#include "reading/cellbuilder.h"
#include "reading/rowtracking.h"
#include "reading/structuretracker.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <vector>

namespace reading {

namespace {

using namespace cells;

constexpr qint32 ProgressEvery = 20;

// Where the row loop stands between cells.
struct RowLoop
{
    qint32 row = 0;
    bool leftFlag = false;
    bool inColumn1 = false;
};

void appendRow(RowSink &sink, QStringView column0)
{
    sink.appendRow(column0);
}

void appendRow(RowSink &sink, QLatin1StringView column0)
{
    sink.appendLatin1Row(column0);
}

void setColumn1(RowSink &sink, qint32 row, QStringView column1)
{
    sink.setColumn1(row, column1);
}

void setColumn1(RowSink &sink, qint32 row, QLatin1StringView column1)
{
    sink.setLatin1Column1(row, column1);
}

// Runs the row loop from where `loop` stands for as long as `mayFill()` allows a next cell.
// `progress` is called at each row head, before that question.
template <typename Builder, typename MayFill, typename Hooks = NoTracking>
void fillRows(Builder &builder, RowSink &sink, RowLoop &loop, MayFill mayFill,
              const std::function<void(qint32)> &progress = {}, Hooks &&hooks = {})
{
    // Kept here, where the compiler keeps it in a register: one comparison a cell.
    qsizetype threshold = hooks.threshold();
    for (;;) {
        if (!loop.inColumn1) {
            if (progress && loop.row % ProgressEvery == 0)
                progress(loop.row);
            if (!mayFill())
                return;
            auto cell = builder.fillCell();
            if (cell.isEmpty()) {
                cell = builder.splitOverlongWord();
                hooks.cellSplit(2 * qint64(loop.row), builder.hyphenated());
            }
            loop.leftFlag = true;
            loop.inColumn1 = true;
            appendRow(sink, cell);
            if (Q_UNLIKELY(builder.taken() > threshold))
                threshold = hooks.afterCell(2 * qint64(loop.row), builder.taken());
        }
        if (!mayFill())
            return;
        auto cell = builder.fillCell();
        if (cell.isEmpty()) {
            cell = builder.splitOverlongWord();
            hooks.cellSplit(2 * qint64(loop.row) + 1, builder.hyphenated());
        }
        loop.leftFlag = false;
        loop.inColumn1 = false;
        setColumn1(sink, loop.row, cell);
        if (Q_UNLIKELY(builder.taken() > threshold))
            threshold = hooks.afterCell(2 * qint64(loop.row) + 1, builder.taken());
        ++loop.row;
    }
}

// A cell, with all it looks at to decide where it ends, spans fewer code units other than
// white space than this: 24 code points of words and 25 of the next word, each at most a
// surrogate pair, and the 32 units that classify() reads at once.
constexpr qsizetype SafeLookahead = 256;

// The offset in the text from which on it holds exactly SafeLookahead code units other than
// white space, or -1 when it holds fewer. A cell that starts at or before it ends, and
// decides where, before the end of the text, whatever text comes after.
template <typename Unit> qsizetype safeHorizon(const Unit *text, qsizetype size)
{
    qsizetype words = 0;
    for (qsizetype i = size; i-- > 0;) {
        if (!isGap(text[i]) && ++words == SafeLookahead)
            return i;
    }
    return -1;
}

// The code units of a buffer of UTF-16 or of one byte a character.
char16_t *unitsOf(QString &text)
{
    return reinterpret_cast<char16_t *>(text.data());
}

uchar *unitsOf(QByteArray &text)
{
    return reinterpret_cast<uchar *>(text.data());
}

// The rest starts where a cell would start: at the first character of the text or at a word.
// White space counts only as "some white space here": any run of it makes the same cells as
// a single space or, when it holds nothing but tabs, a single tab, the difference mattering
// only for a leading space in the first cell. Shrinking the runs keeps the rest small even
// in a text of nothing but white space.
template <typename Buffer> void keepRest(Buffer &text, qsizetype from, TextOffsets *offsets)
{
    std::vector<qint64> rest;
    const auto keep = [&](qsizetype unit) {
        if (offsets)
            rest.push_back(offsets->toText(unit));
    };
    const qint64 appended =
        offsets ? offsets->appended + text.size() - qsizetype(offsets->rest.size()) : 0;
    if (from >= text.size()) {
        text.truncate(0); // keeps the buffer for the next piece
        if (offsets)
            *offsets = {{}, appended};
        return;
    }
    auto *const data = unitsOf(text);
    const qsizetype size = text.size();
    qsizetype kept = 0;
    qsizetype i = from;
    while (i < size) {
        if (!isGap(data[i])) {
            keep(i);
            data[kept++] = data[i++];
            continue;
        }
        keep(i);
        bool tabsOnly = true;
        for (; i < size && isGap(data[i]); ++i)
            tabsOnly = tabsOnly && data[i] == '\t';
        data[kept++] = tabsOnly ? '\t' : ' ';
    }
    text.truncate(kept);
    if (offsets)
        *offsets = {std::move(rest), appended};
}

template <int Cell, typename Buffer>
void layOutPiece(Buffer &text, RowSink &sink, RowLoop &loop, StructureTracker *tracker,
                 TextOffsets &offsets)
{
    const auto *const units = unitsOf(text);
    const auto kept = qsizetype(offsets.rest.size());
    qsizetype taken = 0;
    if (const qsizetype horizon = safeHorizon(units, text.size()); horizon >= 0) {
        Builder<std::remove_cvref_t<decltype(*units)>, Cell> builder(units, text.size());
        const auto mayFill = [&builder, horizon] { return builder.taken() <= horizon; };
        if (tracker) {
            Tracking tracking(*tracker, offsets, units, text.size(), kept, false);
            builder.takeBlocksFrom(tracking.ring());
            builder.takeCellStarts(tracking.cellStarts());
            fillRows(builder, sink, loop, mayFill, {}, tracking);
            tracking.finish(-1);
        } else {
            fillRows(builder, sink, loop, mayFill);
        }
        taken = builder.taken();
    } else if (tracker && text.size() > kept) {
        tracker->scan(units + kept, text.size() - kept);
    }
    keepRest(text, taken, tracker ? &offsets : nullptr);
}

template <int Cell, typename Buffer>
RowBuildResult layOutLastPiece(Buffer &text, RowSink &sink, RowLoop &loop,
                               StructureTracker *tracker, TextOffsets &offsets)
{
    const auto *const units = unitsOf(text);
    Builder<std::remove_cvref_t<decltype(*units)>, Cell> builder(units, text.size());
    const auto mayFill = [&builder] { return !builder.atEnd(); };
    if (tracker) {
        Tracking tracking(*tracker, offsets, units, text.size(), qsizetype(offsets.rest.size()),
                          true);
        builder.takeBlocksFrom(tracking.ring());
        builder.takeCellStarts(tracking.cellStarts());
        fillRows(builder, sink, loop, mayFill, {}, tracking);
        tracking.finish(loop.inColumn1 ? 2 * qint64(loop.row) : 2 * qint64(loop.row) - 1);
    } else {
        fillRows(builder, sink, loop, mayFill);
    }
    text.clear();
    return {loop.row, loop.leftFlag};
}

} // namespace

bool isBreakCharacter(char32_t code)
{
    return isBreak(code);
}

void RowSink::appendLatin1Row(QLatin1StringView column0)
{
    appendRow(QString(column0));
}

void RowSink::setLatin1Column1(qint32 row, QLatin1StringView column1)
{
    setColumn1(row, QString(column1));
}

namespace {

// Calls `run` with the cell length as a constant: each length has a builder of its own.
template <typename Run> auto withCellLength(int cellLength, Run run)
{
    switch (cellLength) {
    case 17:
        return run(std::integral_constant<int, 17>());
    case 33:
        return run(std::integral_constant<int, 33>());
    case 41:
        return run(std::integral_constant<int, 41>());
    default:
        return run(std::integral_constant<int, CellLength>());
    }
}

template <int Cell>
RowBuildResult buildRowsOf(QStringView text, RowSink &sink,
                           const std::function<void(qint32)> &progress, StructureTracker *structure)
{
    Builder<char16_t, Cell> builder(text.utf16(), text.size());
    RowLoop loop;
    const auto mayFill = [&builder] { return !builder.atEnd(); };
    if (structure) {
        const TextOffsets offsets;
        Tracking tracking(*structure, offsets, text.utf16(), text.size(), 0, true);
        builder.takeBlocksFrom(tracking.ring());
        builder.takeCellStarts(tracking.cellStarts());
        fillRows(builder, sink, loop, mayFill, progress, tracking);
        tracking.finish(loop.inColumn1 ? 2 * qint64(loop.row) : 2 * qint64(loop.row) - 1);
    } else {
        fillRows(builder, sink, loop, mayFill, progress);
    }
    return {loop.row, loop.leftFlag};
}

} // namespace

RowBuildResult buildRows(QStringView text, RowSink &sink,
                         const std::function<void(qint32)> &progress, StructureTracker *structure,
                         int cellLength)
{
    return withCellLength(cellLength, [&](auto cell) {
        return buildRowsOf<decltype(cell)::value>(text, sink, progress, structure);
    });
}

struct RowStream::State
{
    RowLoop loop;
    StructureTracker *tracker = nullptr;
    TextOffsets offsets;
    int cellLength = CellLength;
};

RowStream::RowStream(RowSink &sink, StructureTracker *structure, int cellLength)
    : m_sink(sink), m_state(std::make_unique<State>())
{
    m_state->tracker = structure;
    m_state->cellLength = cellLength;
}

RowStream::~RowStream() = default;

void RowStream::layOut(QString &text)
{
    withCellLength(m_state->cellLength, [&](auto cell) {
        layOutPiece<decltype(cell)::value>(text, m_sink, m_state->loop, m_state->tracker,
                                           m_state->offsets);
    });
}

void RowStream::layOut(QByteArray &latin1)
{
    withCellLength(m_state->cellLength, [&](auto cell) {
        layOutPiece<decltype(cell)::value>(latin1, m_sink, m_state->loop, m_state->tracker,
                                           m_state->offsets);
    });
}

RowBuildResult RowStream::finish(QString &text)
{
    return withCellLength(m_state->cellLength, [&](auto cell) {
        return layOutLastPiece<decltype(cell)::value>(text, m_sink, m_state->loop, m_state->tracker,
                                                      m_state->offsets);
    });
}

RowBuildResult RowStream::finish(QByteArray &latin1)
{
    return withCellLength(m_state->cellLength, [&](auto cell) {
        return layOutLastPiece<decltype(cell)::value>(latin1, m_sink, m_state->loop,
                                                      m_state->tracker, m_state->offsets);
    });
}

QList<std::pair<QString, QString>> layOutRows(QStringView text, int cellLength)
{
    class Collector final : public RowSink
    {
    public:
        void appendRow(QStringView column0) override
        {
            rows.append({column0.toString(), QString()});
        }
        void setColumn1(qint32 row, QStringView column1) override
        {
            rows[row].second = column1.toString();
        }
        QList<std::pair<QString, QString>> rows;
    };

    Collector collector;
    buildRows(text, collector, {}, nullptr, cellLength);
    return std::move(collector.rows);
}

} // namespace reading
