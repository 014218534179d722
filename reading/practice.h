#pragma once

#include "reading/pacing.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <deque>
#include <optional>

// The reader's practice aids that need no window: the reading keys, moving the reader by
// hand, stepping the speed, and the pace, set and achieved.
namespace reading {

// What a key does while the reading view has the focus.
enum class ReaderKey {
    PauseContinue,
    BackCell,
    ForwardCell,
    BackLine,
    ForwardLine,
    Beginning,
    Faster,
    Slower,
    NextChapter,
    PreviousChapter,
};

// The reading key for a key press, or nothing when the key keeps its usual meaning. Shift
// and the keypad do not matter ("+" is often Shift and "="); Ctrl, Alt and Meta do.
std::optional<ReaderKey> readerKeyFor(int key, Qt::KeyboardModifiers modifiers);

// What a reading key does in a book shown right to left: the arrows move the reader the way
// they point, so that Left goes on to the next cell and Right back to the one before.
ReaderKey inRightToLeftBook(ReaderKey key);

// One cell (`cells` = ±1) or one line (±1) on, in a book of `rows` rows: held within the
// first and the last cell. From before the first row any move forward lands on the first
// cell; from past the end any move back lands on the last.
ReaderPosition stepCell(ReaderPosition from, int cells, qint32 rows);
ReaderPosition stepLine(ReaderPosition from, int lines, qint32 rows);

// A speed: a mode (its name in the speed-mode table) and the speed slider's value.
struct SpeedSetting
{
    QStringView mode;
    int value = 0;

    friend bool operator==(const SpeedSetting &, const SpeedSetting &) = default;
};

// About ten words per minute faster (`direction` 1) or slower (-1) than `from`, at least
// one step of the slider; on into the next or previous mode past a range's end, held at
// the slowest and the fastest pace there is.
SpeedSetting stepSpeed(SpeedSetting from, int direction);

// Characters of a script written without spaces between words (Chinese, Japanese) that count
// as one word: the reading log counts such text by its characters.
inline constexpr double CharactersPerWord = 2.5;

// The words `text` holds, as the reading log counts the words read: each run between
// whitespace with a letter or digit in it is a word; Han, Hiragana and Katakana characters,
// written without spaces, count 1/CharactersPerWord each instead. Punctuation alone is no
// word.
double wordsIn(QStringView text);

// The pace a speed slider value gives, in words per minute as the mode labels count them.
double paceForSlider(int sliderValue);
// That pace for the reader: "803.8 words per minute".
QString paceText(double wordsPerMinute);

// The pace achieved from the real times of the ticks: the cells shown over the last minute
// of reading against the time they took. A pause is not reading: the time from the last
// tick before it to the first after it does not count.
class PaceMeter
{
public:
    static constexpr qint64 WindowMs = 60'000;

    // A cell was shown at `ms` on a steady clock.
    void tick(qint64 ms);
    // Reading stopped; the next tick starts a new run.
    void breakRun();
    void clear();
    // Words per minute over the intervals that ended within the last minute before `nowMs`;
    // nothing when there are none.
    std::optional<double> achieved(qint64 nowMs) const;

private:
    struct Interval
    {
        qint64 end;
        qint64 length;
    };
    std::deque<Interval> m_intervals;
    std::optional<qint64> m_lastTick;
};

} // namespace reading
