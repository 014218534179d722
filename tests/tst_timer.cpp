// The timer's modes and its Action, and the rule that keeps a repeating timer on
// the clock. Waits here only tell whether a tick comes at all, never how soon; where the
// time of a tick is taken, only that it came no earlier than it was due.
#include "platform/timer.h"

#include <QElapsedTimer>
#include <QtTest>

#include <limits>

using namespace platform;

namespace {

// Long enough that a tick at this period never arrives while a test runs.
constexpr int NeverMs = 10 * 60 * 1000;
// Long enough for any tick due by then to have arrived on a busy machine.
constexpr int QuietMs = 300;
constexpr int ArrivalTimeoutMs = 5000;
// A step of a test's script that runs one expiry instead of setting a mode.
constexpr int Fire = -1;

} // namespace

class TestTimer : public QObject
{
    Q_OBJECT

private slots:
    void nextIntervalStart_data()
    {
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("period");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("expected");

        // Times in nanoseconds, as the timer uses them.
        const qint64 ms = 1000000;
        QTest::newRow("handled on time keeps the schedule")
            << 1000 * ms << 100 * ms << 1000 * ms << 1000 * ms;
        QTest::newRow("handled a little late keeps the schedule")
            << 1000 * ms << 100 * ms << 1030 * ms << 1000 * ms;
        QTest::newRow("handled just under a period late keeps the schedule")
            << 1000 * ms << 100 * ms << 1099 * ms << 1000 * ms;
        QTest::newRow("handled a nanosecond under a period late keeps the schedule")
            << 1000 * ms << 100 * ms << 1100 * ms - 1 << 1000 * ms;
        QTest::newRow("handled exactly a period late keeps the schedule")
            << 1000 * ms << 100 * ms << 1100 * ms << 1000 * ms;
        QTest::newRow("stalled a nanosecond over a period restarts from now")
            << 1000 * ms << 100 * ms << 1100 * ms + 1 << 1100 * ms + 1;
        QTest::newRow("stalled just over a period restarts from now")
            << 1000 * ms << 100 * ms << 1101 * ms << 1101 * ms;
        QTest::newRow("stalled many periods restarts from now")
            << 1000 * ms << 100 * ms << 9000 * ms << 9000 * ms;
        QTest::newRow("one-millisecond period handled late keeps the schedule")
            << 5 * ms << 1 * ms << 5 * ms + 500000 << 5 * ms;
        QTest::newRow("clock starting at zero") << qint64(0) << 50 * ms << 10 * ms << qint64(0);
    }

    void nextIntervalStart()
    {
        QFETCH(qint64, due);
        QFETCH(qint64, period);
        QFETCH(qint64, now);
        QFETCH(qint64, expected);
        QCOMPARE(platform::nextIntervalStart(due, period, now), expected);
    }

    void startsOff()
    {
        Timer timer;
        int actions = 0;
        timer.Action = [&] { ++actions; };
        QCOMPARE(timer.mode(), int(Timer::Off));
        timer.setPeriod(5);
        QTest::qWait(QuietMs);
        QCOMPARE(actions, 0);
    }

    void fireRunsActionOnlyWhileOn_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("actionsAfterTwoFires");
        QTest::addColumn<int>("modeAfter");

        QTest::newRow("off runs nothing") << int(Timer::Off) << 0 << int(Timer::Off);
        QTest::newRow("single runs once then is off") << int(Timer::Single) << 1 << int(Timer::Off);
        QTest::newRow("repeating runs every time and stays on")
            << int(Timer::Multiple) << 2 << int(Timer::Multiple);
    }

    void fireRunsActionOnlyWhileOn()
    {
        QFETCH(int, mode);
        QFETCH(int, actionsAfterTwoFires);
        QFETCH(int, modeAfter);

        Timer timer;
        int actions = 0;
        timer.Action = [&] { ++actions; };
        timer.setPeriod(NeverMs);
        timer.setMode(mode);
        timer.fire();
        timer.fire();
        QCOMPARE(actions, actionsAfterTwoFires);
        QCOMPARE(timer.mode(), modeAfter);
    }

    void singleTimerTicksOnceThenTurnsOff()
    {
        Timer timer;
        int actions = 0;
        int modeSeenInAction = -1;
        timer.Action = [&] {
            ++actions;
            modeSeenInAction = timer.mode();
        };
        timer.setPeriod(10);
        timer.setMode(Timer::Single);
        QTRY_COMPARE_WITH_TIMEOUT(actions, 1, ArrivalTimeoutMs);
        // A handler that asks whether the timer is still running must hear that it is not.
        QCOMPARE(modeSeenInAction, int(Timer::Off));
        QTest::qWait(QuietMs);
        QCOMPARE(actions, 1);
        QCOMPARE(timer.mode(), int(Timer::Off));
    }

    void repeatingTimerKeepsTicking()
    {
        Timer timer;
        int actions = 0;
        timer.Action = [&] { ++actions; };
        timer.setPeriod(5);
        timer.setMode(Timer::Multiple);
        QTRY_VERIFY_WITH_TIMEOUT(actions >= 3, ArrivalTimeoutMs);
        QCOMPARE(timer.mode(), int(Timer::Multiple));
    }

    void singleTimerRearmedFromActionTicksAgain()
    {
        Timer timer;
        int actions = 0;
        timer.Action = [&] {
            if (++actions == 1)
                timer.setMode(Timer::Single);
        };
        timer.setPeriod(5);
        timer.setMode(Timer::Single);
        QTRY_COMPARE_WITH_TIMEOUT(actions, 2, ArrivalTimeoutMs);
        QTest::qWait(QuietMs);
        QCOMPARE(actions, 2);
        QCOMPARE(timer.mode(), int(Timer::Off));
    }

    void stoppedTimerTicksNoMore_data()
    {
        QTest::addColumn<bool>("stopInsideAction");

        QTest::newRow("stopped by its own Action") << true;
        QTest::newRow("stopped by other code between ticks") << false;
    }

    void stoppedTimerTicksNoMore()
    {
        QFETCH(bool, stopInsideAction);

        Timer timer;
        int actions = 0;
        timer.Action = [&] {
            ++actions;
            if (stopInsideAction)
                timer.setMode(Timer::Off);
        };
        timer.setPeriod(5);
        timer.setMode(Timer::Multiple);
        QTRY_VERIFY_WITH_TIMEOUT(actions >= 1, ArrivalTimeoutMs);
        if (!stopInsideAction)
            timer.setMode(Timer::Off);
        const int actionsWhenStopped = actions;
        QTest::qWait(QuietMs);
        QCOMPARE(actions, actionsWhenStopped);
        QCOMPARE(timer.mode(), int(Timer::Off));
    }

    void periodSetInsideActionRulesTheNextInterval_data()
    {
        QTest::addColumn<int>("periodBefore");
        QTest::addColumn<int>("periodInAction");
        QTest::addColumn<bool>("nextTickArrives");

        QTest::newRow("lengthened: the next tick waits for the new period")
            << 5 << NeverMs << false;
        QTest::newRow("shortened: the next tick comes at the new period") << NeverMs << 5 << true;
    }

    void periodSetInsideActionRulesTheNextInterval()
    {
        QFETCH(int, periodBefore);
        QFETCH(int, periodInAction);
        QFETCH(bool, nextTickArrives);

        Timer timer;
        int actions = 0;
        timer.Action = [&] {
            if (++actions == 1)
                timer.setPeriod(periodInAction);
        };
        timer.setPeriod(periodBefore);
        timer.setMode(Timer::Multiple);
        timer.fire();
        QCOMPARE(actions, 1);
        QCOMPARE(timer.period(), periodInAction);
        if (nextTickArrives) {
            QTRY_VERIFY_WITH_TIMEOUT(actions >= 2, ArrivalTimeoutMs);
        } else {
            QTest::qWait(QuietMs);
            QCOMPARE(actions, 1);
        }
        QCOMPARE(timer.mode(), int(Timer::Multiple));
    }

    void restartCountsAFullPeriodFromNow()
    {
        // A long period set while running must not let a tick due under the old,
        // short one slip through.
        Timer timer;
        int actions = 0;
        timer.Action = [&] { ++actions; };
        timer.setPeriod(5);
        timer.setMode(Timer::Multiple);
        timer.setPeriod(NeverMs);
        timer.setMode(Timer::Multiple);
        QTest::qWait(QuietMs);
        QCOMPARE(actions, 0);
    }

    void periodOfZeroOrLessIsOneMillisecond_data()
    {
        QTest::addColumn<int>("asked");

        QTest::newRow("zero") << 0;
        QTest::newRow("minus one") << -1;
        QTest::newRow("most negative") << std::numeric_limits<int>::min();
    }

    void periodOfZeroOrLessIsOneMillisecond()
    {
        QFETCH(int, asked);

        // Qt's timer of 0 would fire whenever the event loop is idle, and a negative one
        // never starts.
        Timer timer;
        int actions = 0;
        timer.Action = [&] { ++actions; };
        timer.setPeriod(asked);
        QCOMPARE(timer.period(), 1);
        timer.setMode(Timer::Multiple);
        QTRY_VERIFY_WITH_TIMEOUT(actions >= 3, ArrivalTimeoutMs);
        QCOMPARE(timer.period(), 1);
    }

    void noTickComesBeforeItIsDue_data()
    {
        QTest::addColumn<int>("period");

        QTest::newRow("1 ms") << 1;
        QTest::newRow("3 ms") << 3;
        QTest::newRow("7 ms") << 7;
    }

    void noTickComesBeforeItIsDue()
    {
        QFETCH(int, period);

        // On the clock the timer keeps, tick k is due k periods after the start; a tick
        // that came a fraction of a millisecond early would shorten the reader's interval.
        // Only a lower bound is checked: a busy machine makes ticks late, never early.
        constexpr int Ticks = 40;
        QElapsedTimer clock;
        clock.start();
        Timer timer;
        QList<qint64> at;
        timer.Action = [&] {
            at << clock.nsecsElapsed();
            if (at.size() == Ticks)
                timer.setMode(Timer::Off);
        };
        timer.setPeriod(period);
        const qint64 start = clock.nsecsElapsed();
        timer.setMode(Timer::Multiple);
        QTRY_COMPARE_WITH_TIMEOUT(at.size(), Ticks, ArrivalTimeoutMs);
        for (int k = 0; k < Ticks; ++k) {
            const qint64 due = start + qint64(k + 1) * period * 1000000;
            QVERIFY2(
                at[k] >= due,
                qPrintable(QStringLiteral("tick %1 came %2 ns early").arg(k + 1).arg(due - at[k])));
        }
    }

    void restartInsideActionAfterADelayCountsFromTheRestart()
    {
        // The handler takes a while and then starts the timer afresh: the next tick is a
        // full period after the restart, not after the tick that ran the handler.
        constexpr int PeriodMs = 60;
        constexpr int DelayMs = 40;
        QElapsedTimer clock;
        clock.start();
        Timer timer;
        qint64 restartedAt = 0;
        qint64 nextTickAt = 0;
        int actions = 0;
        timer.Action = [&] {
            if (++actions == 1) {
                QTest::qSleep(DelayMs);
                restartedAt = clock.nsecsElapsed();
                timer.setMode(Timer::Multiple);
            } else if (actions == 2) {
                nextTickAt = clock.nsecsElapsed();
                timer.setMode(Timer::Off);
            }
        };
        timer.setPeriod(PeriodMs);
        timer.setMode(Timer::Multiple);
        timer.fire();
        QCOMPARE(actions, 1);
        QTRY_COMPARE_WITH_TIMEOUT(actions, 2, ArrivalTimeoutMs);
        QVERIFY2(
            nextTickAt - restartedAt >= qint64(PeriodMs) * 1000000,
            qPrintable(QStringLiteral("%1 ns after the restart").arg(nextTickAt - restartedAt)));
    }

    void runningChangesAreToldOnce_data()
    {
        QTest::addColumn<QList<int>>("steps"); // modes set in turn; Fire runs one expiry
        QTest::addColumn<QList<bool>>("told");

        QTest::newRow("started") << QList<int>{Timer::Multiple} << QList<bool>{true};
        QTest::newRow("started again while running")
            << QList<int>{Timer::Multiple, Timer::Multiple} << QList<bool>{true};
        QTest::newRow("stopped twice")
            << QList<int>{Timer::Multiple, Timer::Off, Timer::Off} << QList<bool>{true, false};
        QTest::newRow("stopped while off") << QList<int>{Timer::Off} << QList<bool>{};
        QTest::newRow("single turned repeating")
            << QList<int>{Timer::Single, Timer::Multiple} << QList<bool>{true};
        QTest::newRow("a single shot runs, then stops")
            << QList<int>{Timer::Single, Fire} << QList<bool>{true, false};
        QTest::newRow("a repeating timer's tick tells nothing")
            << QList<int>{Timer::Multiple, Fire, Fire} << QList<bool>{true};
    }

    void runningChangesAreToldOnce()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QList<bool>, told);

        Timer timer;
        QList<bool> heard;
        timer.RunningChanged = [&](bool running) { heard << running; };
        timer.setPeriod(NeverMs);
        for (int step : steps) {
            if (step == Fire)
                timer.fire();
            else
                timer.setMode(step);
        }
        QCOMPARE(heard, told);
    }
};

QTEST_GUILESS_MAIN(TestTimer)
#include "tst_timer.moc"
