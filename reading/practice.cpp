/*
 * Maps keys to reader actions and moves the reader by cell or by line within the book. Cells are
 * numbered in reading order, so a step can cross rows. It also converts slider values to paces and
 * back, counts words in text, and steps the speed through the ordered speed modes. PaceMeter
 * records tick intervals and averages those in a recent window. breakRun keeps the recorded
 * intervals but stops the next tick from measuring across a gap.
 */
#include "reading/practice.h"

#include "reading/speedmodes.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace reading {

std::optional<ReaderKey> readerKeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys held with Control, Alt or Meta are not reader keys, but Shift alone passes.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (key) {
    case Qt::Key_Space:
        return ReaderKey::PauseContinue;
    case Qt::Key_Left:
        return ReaderKey::BackCell;
    case Qt::Key_Right:
        return ReaderKey::ForwardCell;
    case Qt::Key_Up:
        return ReaderKey::BackLine;
    case Qt::Key_Down:
        return ReaderKey::ForwardLine;
    case Qt::Key_Home:
        return ReaderKey::Beginning;
    case Qt::Key_Plus:
    // Equal and Underscore are accepted as well, so the same physical key works with or without
    // Shift.
    case Qt::Key_Equal:
        return ReaderKey::Faster;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return ReaderKey::Slower;
    case Qt::Key_BracketRight:
        return ReaderKey::NextChapter;
    case Qt::Key_BracketLeft:
        return ReaderKey::PreviousChapter;
    default:
        return std::nullopt;
    }
}

ReaderKey inRightToLeftBook(ReaderKey key)
{
    // In a right-to-left book the cell keys swap, and every other key stays as it is.
    switch (key) {
    case ReaderKey::BackCell:
        return ReaderKey::ForwardCell;
    case ReaderKey::ForwardCell:
        return ReaderKey::BackCell;
    default:
        return key;
    }
}

namespace {

// Cells in reading order: row r's cells are 2r and 2r + 1.
qint64 cellIndex(ReaderPosition p)
{
    // Row 3, column 1 is cell 7. The 64-bit product keeps 2·row from overflowing.
    return 2 * qint64(p.row) + (p.columnZero ? 0 : 1);
}

ReaderPosition positionOf(qint64 cell)
{
    // Cell 7 maps back to row 3, column 1.
    return {qint32(cell / 2), cell % 2 == 0};
}

ReaderPosition heldInBook(qint64 cell, ReaderPosition from, qint32 rows)
{
    // With no rows there is nowhere to go, so the reader stays where it was.
    if (rows <= 0)
        return from;
    // The last cell is 2·rows − 1: with 5 rows, cell 9 is row 4, column 1.
    return positionOf(std::clamp<qint64>(cell, 0, 2 * qint64(rows) - 1));
}

} // namespace

ReaderPosition stepCell(ReaderPosition from, int cells, qint32 rows)
{
    // Before the first row, a forward step lands on cell 0 and a backward step does nothing.
    if (from.row < 0)
        return cells > 0 ? heldInBook(0, from, rows) : from;
    return heldInBook(cellIndex(from) + cells, from, rows);
}

ReaderPosition stepLine(ReaderPosition from, int lines, qint32 rows)
{
    if (from.row < 0)
        return lines > 0 ? heldInBook(0, from, rows) : from;
    // A reader past the end, such as row 7 of 5 rows, goes back to the last cell (row 4, column 1)
    // instead of to row 6.
    if (from.row >= rows && lines < 0)
        return heldInBook(2 * qint64(rows) - 1, from, rows);
    // The row is clamped into the book and the column is kept.
    const qint64 row = std::clamp<qint64>(qint64(from.row) + lines, 0, qMax(rows - 1, 0));
    return heldInBook(cellIndex({qint32(row), from.columnZero}), from, rows);
}

double paceForSlider(int sliderValue)
{
    // The slider value becomes a timer period, and the period becomes a pace.
    return wordsPerMinute(timerPeriodMs(sliderValue));
}

double wordsIn(QStringView text)
{
    double words = 0;
    bool inWord = false; // a letter or digit counted for the run under way
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // White space ends the current word run.
        if (QChar::isSpace(code)) {
            inWord = false;
            continue;
        }
        // Punctuation neither counts nor ends a run, so "don't" is one word.
        if (!QChar::isLetterOrNumber(code))
            continue;
        switch (QChar::script(code)) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            // Each Han or kana character counts a fraction of a word and leaves the run flag as it
            // was.
            words += 1 / CharactersPerWord;
            break;
        default:
            // Only the first letter or digit of a run adds a word.
            if (!std::exchange(inWord, true))
                words += 1;
        }
    }
    return words;
}

QString paceText(double wordsPerMinute)
{
    // The pace is shown with one decimal place.
    return QCoreApplication::translate("Practice", "%1 words per minute")
        .arg(wordsPerMinute, 0, 'f', 1);
}

SpeedSetting stepSpeed(SpeedSetting from, int direction)
{
    const auto &modes = speedModes();
    const SpeedMode *mode = speedModeNamed(from.mode);
    // An unknown mode name or a zero direction returns the setting unchanged.
    if (!mode || direction == 0)
        return from;
    constexpr double StepWpm = 10;
    // The step is 10 words per minute, and the pace never drops below 1.
    const double pace = qMax(1.0, paceForSlider(from.value) + direction * StepWpm);
    const double periodMs = wordsPerMinute(1.0) / pace;
    // The target pace is turned into a period, and the period into a slider value as 5000 minus
    // the period.
    int value = 5000 - int(std::lround(periodMs));
    // Where ten words are less than a step of the slider, one step.
    if (direction > 0)
        value = qMax(value, from.value + 1);
    else
        value = qMin(value, from.value - 1);

    // The mode's index in the ordered list. A value beyond its range moves at most one mode up or
    // down, and at either end of the list it stays.
    qsizetype index = mode - modes.data();
    if (value > mode->maximum && index + 1 < qsizetype(modes.size()))
        ++index;
    else if (value < mode->minimum && index > 0)
        --index;
    const SpeedMode &to = modes[size_t(index)];
    // The value is then held within the chosen mode's range.
    return {to.name, qBound(to.minimum, value, to.maximum)};
}

void PaceMeter::tick(qint64 ms)
{
    // Only ticks that move forward in time record an interval, so the first tick after breakRun or
    // clear just sets the start.
    if (m_lastTick && ms > *m_lastTick)
        m_intervals.push_back({ms, ms - *m_lastTick});
    m_lastTick = ms;
    // Intervals that ended before the window are dropped.
    while (!m_intervals.empty() && m_intervals.front().end < ms - WindowMs)
        m_intervals.pop_front();
}

void PaceMeter::breakRun()
{
    // Recorded intervals are kept, so the pace still averages them.
    m_lastTick.reset();
}

void PaceMeter::clear()
{
    m_intervals.clear();
    m_lastTick.reset();
}

std::optional<double> PaceMeter::achieved(qint64 nowMs) const
{
    qint64 cells = 0;
    qint64 ms = 0;
    for (const Interval &interval : m_intervals) {
        // Intervals outside the window are skipped, including any that end after `nowMs`.
        if (interval.end < nowMs - WindowMs || interval.end > nowMs)
            continue;
        ++cells;
        ms += interval.length;
    }
    if (cells == 0)
        return std::nullopt;
    // The mean interval is treated as the timer period and turned into a pace.
    return wordsPerMinute(double(ms) / double(cells));
}

} // namespace reading
