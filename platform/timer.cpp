#include "platform/timer.h"

#include <algorithm>

namespace platform {

qint64 nextIntervalStart(qint64 due, qint64 period, qint64 now)
{
    return now - due > period ? now : due;
}

Timer::Timer(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { expire(m_intervalStart + qint64(m_period) * 1000000); });
    m_clock.start();
}

void Timer::setMode(int mode)
{
    const bool wasRunning = m_mode != Off;
    m_mode = std::clamp(mode, int(Off), int(Multiple));
    if (m_mode == Off) {
        m_timer.stop();
    } else {
        m_intervalStart = m_clock.nsecsElapsed();
        if (!m_inAction) // otherwise expire() schedules once Action returns
            schedule();
    }
    tellRunning(wasRunning);
}

void Timer::tellRunning(bool wasRunning)
{
    if (wasRunning != (m_mode != Off) && RunningChanged)
        RunningChanged(!wasRunning);
}

void Timer::setPeriod(int milliseconds)
{
    m_period = std::max(1, milliseconds);
    if (m_mode != Off && !m_inAction)
        schedule();
}

void Timer::schedule()
{
    const qint64 deadline = m_intervalStart + qint64(m_period) * 1000000;
    const qint64 waitNs = deadline - m_clock.nsecsElapsed();
    // Round up: a tick a fraction of a millisecond early would shorten the interval.
    m_timer.start(int(std::max<qint64>(0, (waitNs + 999999) / 1000000)));
}

void Timer::fire()
{
    expire(m_clock.nsecsElapsed());
}

void Timer::expire(qint64 due)
{
    if (m_mode == Off)
        return;
    if (m_mode == Single) {
        m_mode = Off;
        tellRunning(true);
    }
    const int modeBefore = m_mode;
    const qint64 startBefore = m_intervalStart;
    m_inAction = true;
    if (Action)
        Action();
    m_inAction = false;
    if (m_mode == Off) {
        m_timer.stop();
        return;
    }
    // A restart from inside Action counts from that moment; otherwise carry on from
    // when this tick was due.
    if (m_mode == modeBefore && m_intervalStart == startBefore)
        m_intervalStart =
            nextIntervalStart(due, qint64(m_period) * 1000000, m_clock.nsecsElapsed());
    schedule();
}

} // namespace platform
