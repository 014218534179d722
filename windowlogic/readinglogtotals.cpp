#include "windowlogic/readinglogtotals.h"

#include <QMap>
#include <QtNumeric>

#include <limits>

namespace logtotals {

void Totals::add(const Stretch &stretch)
{
    ++stretches;
    // Held at the end of the range: what a log adds up to never wraps round to less.
    if (qAddOverflow(durationMs, stretch.durationMs, &durationMs))
        durationMs = stretch.durationMs > 0 ? std::numeric_limits<qint64>::max()
                                            : std::numeric_limits<qint64>::min();
    words += stretch.words;
}

double averagePaceOf(double words, qint64 durationMs)
{
    return durationMs > 0 ? words * 60000.0 / double(durationMs) : 0;
}

double wordsPerMinuteRead(const Stretch &stretch)
{
    return averagePaceOf(stretch.words, stretch.durationMs);
}

QDate localDay(const Stretch &stretch, const QTimeZone &zone)
{
    return stretch.start.toTimeZone(zone).date();
}

namespace {

// Local days of many stretches: the zone's offset holds from one transition to the next,
// so it is looked up again only when a start falls outside the span it was found for.
// Looking it up for each of 100,000 stretches takes longer than the rest of the totals.
class LocalDays
{
public:
    explicit LocalDays(const QTimeZone &zone) : m_zone(zone) {}

    QDate of(const QDateTime &start)
    {
        const qint64 ms = start.toMSecsSinceEpoch();
        if (ms < m_from || ms >= m_until) {
            const QTimeZone::OffsetData before = m_zone.previousTransition(start.addMSecs(1));
            const QTimeZone::OffsetData after = m_zone.nextTransition(start);
            m_from = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch()
                                            : std::numeric_limits<qint64>::min();
            m_until = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch()
                                            : std::numeric_limits<qint64>::max();
            m_offsetMs = qint64(m_zone.offsetFromUtc(start)) * 1000;
            // Without transitions to go by, every start is looked up.
            if (!m_zone.hasTransitions() && m_zone.hasDaylightTime())
                m_from = m_until = ms;
        }
        constexpr qint64 DayMs = 86400000;
        constexpr qint64 UnixEpochJulianDay = 2440588;
        const qint64 local = ms + m_offsetMs;
        const qint64 days = local / DayMs - (local % DayMs < 0 ? 1 : 0);
        return QDate::fromJulianDay(UnixEpochJulianDay + days);
    }

private:
    QTimeZone m_zone;
    qint64 m_from = 1;
    qint64 m_until = 0;
    qint64 m_offsetMs = 0;
};

} // namespace

LogTotals totalsOf(const QList<Stretch> &stretches, const QDateTime &now, const QTimeZone &zone)
{
    LogTotals totals;
    const QDate today = now.toTimeZone(zone).date();
    const QDate weekStart = today.addDays(-6);
    LocalDays days(zone);
    for (const Stretch &stretch : stretches) {
        totals.allTime.add(stretch);
        const QDate day = days.of(stretch.start);
        if (day >= weekStart && day <= today)
            totals.lastSevenDays.add(stretch);
        if (day == today)
            totals.today.add(stretch);
    }
    return totals;
}

QList<DayPoint> daySeries(const QList<Stretch> &stretches, const QTimeZone &zone)
{
    QMap<QDate, Totals> days;
    LocalDays local(zone);
    for (const Stretch &stretch : stretches)
        days[local.of(stretch.start)].add(stretch);
    QList<DayPoint> series;
    series.reserve(days.size());
    for (auto day = days.cbegin(); day != days.cend(); ++day)
        series.append({day.key(), day.value()});
    return series;
}

int daysMeetingGoal(const QList<DayPoint> &series, int goalMinutes, QDate today)
{
    if (goalMinutes <= 0)
        return 0;
    const auto met = [goalMinutes](const DayPoint &point) {
        return point.totals.durationMs >= qint64(goalMinutes) * 60000;
    };
    int run = 0;
    QDate expected = today;
    // From the newest day back, while the days follow one another and meet the goal.
    for (auto day = series.crbegin(); day != series.crend(); ++day) {
        if (day->day > today)
            continue; // dated after today: the clock was put back
        if (day->day == today && expected == today) {
            if (met(*day))
                ++run;
            expected = today.addDays(-1);
            continue;
        }
        if (expected == today)
            expected = today.addDays(-1);
        if (day->day != expected || !met(*day))
            break;
        ++run;
        expected = expected.addDays(-1);
    }
    return run;
}

} // namespace logtotals
