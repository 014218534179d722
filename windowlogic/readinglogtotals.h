#pragma once

#include "storage/readinglog.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTimeZone>

// What the reading log's stretches add up to, by the reader's local days: the figures and
// the chart of the reading log window.
namespace logtotals {

using storage::Stretch;

// `words` read in `durationMs`, in words per minute; 0 for no time.
double averagePaceOf(double words, qint64 durationMs);

// The pace a stretch achieved as the log window shows it: its words over its time, in the
// unit of the totals, so that their average lies among the stretches' own. The record's
// paceAchieved counts the cells at the speed labels' 4.1666 words a cell instead, as the pace
// set does; 0 for a stretch of no time.
double wordsPerMinuteRead(const Stretch &stretch);

// What a set of stretches adds up to. The average pace is the words over the time, the
// figure the reader gets by dividing the totals shown beside it, whatever the stretches'
// own paces.
struct Totals
{
    qint64 stretches = 0;
    qint64 durationMs = 0; // held at the largest qint64 rather than overflowing
    double words = 0;

    void add(const Stretch &stretch);
    // Words per minute; 0 when no time was read.
    double averagePace() const { return averagePaceOf(words, durationMs); }
};

// The reader's local day a stretch belongs to: the day it started on in `zone`, also when
// it went on past midnight.
QDate localDay(const Stretch &stretch, const QTimeZone &zone);

struct LogTotals
{
    Totals today;
    Totals lastSevenDays; // today and the six days before
    Totals allTime;
};

// Totals for the days as they are at `now` in `zone`. A stretch dated after today (the
// clock was put back) counts to all time only.
LogTotals totalsOf(const QList<Stretch> &stretches, const QDateTime &now, const QTimeZone &zone);

// One day of the chart.
struct DayPoint
{
    QDate day;
    Totals totals;

    double minutes() const { return totals.durationMs / 60000.0; }
};

// A point for every local day in `zone` that has a stretch, oldest first; days without
// reading have none.
QList<DayPoint> daySeries(const QList<Stretch> &stretches, const QTimeZone &zone);

// The days in a row, up to `today`, on which the reader read at least `goalMinutes`, from
// `series` (daySeries()). Today counts once it meets the goal and breaks no run before it
// while it is under way; 0 without a goal.
int daysMeetingGoal(const QList<DayPoint> &series, int goalMinutes, QDate today);

} // namespace logtotals
