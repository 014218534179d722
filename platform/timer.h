#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

// Where the next interval starts, given when the expiry just handled was due. Ticks
// are scheduled against the clock rather than from the end of the last handler, so
// the time a handler takes is not added to every interval; after a stall longer than
// a period the timer starts afresh instead of firing the missed ticks in a burst.
qint64 nextIntervalStart(qint64 due, qint64 period, qint64 now);

// A timer with the modes off (0), single (1) and repeating (2) and a period in
// milliseconds. Action runs on every expiry.
class Timer : public QObject
{
    Q_OBJECT
public:
    enum Mode { Off = 0, Single = 1, Multiple = 2 };

    explicit Timer(QObject *parent = nullptr);

    std::function<void()> Action;
    // Runs when the timer starts (true) or stops (false), however that came about.
    std::function<void(bool running)> RunningChanged;

    int mode() const { return m_mode; }
    // Starting (mode 1 or 2) always counts a full period from now.
    void setMode(int mode);
    int period() const { return m_period; }
    // Inside Action it applies to the interval about to start; at other times the
    // interval under way is re-timed to the new period, counted from its start.
    void setPeriod(int milliseconds);

    // Runs one expiry now, as if the period had run out; for tests.
    void fire();

private:
    void schedule();
    void expire(qint64 due);
    void tellRunning(bool wasRunning);

    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_mode = Off;
    int m_period = 1000;
    qint64 m_intervalStart = 0; // in nanoseconds of m_clock
    bool m_inAction = false;
};

} // namespace platform
