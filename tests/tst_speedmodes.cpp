/*
 * Fixes the table of reading speed modes from speedModes() by position: each mode's name, caption,
 * slider range, starting value, low and hi labels, and medVisible. It also checks that the ranges
 * meet end to end, that speedModeNamed matches a name exactly apart from case and returns a
 * pointer into that same table or null, and that slider values map to timer periods and words per
 * minute.
 */
#include "reading/speedmodes.h"

#include <QTest>

using reading::SpeedMode;
using reading::speedModes;

class TestSpeedModes : public QObject
{
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void rangesMeet();
    void speedModeNamed_data();
    void speedModeNamed();
    void wordsPerMinute_data();
    void wordsPerMinute();
};

void TestSpeedModes::modes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("hi");
    QTest::addColumn<bool>("medVisible");

    // Very Slow covers 0 to 3735 but starts at its top, 3735, which is also where Slow starts.
    QTest::newRow("very slow") << 0 << "VSlo"
                               << "Very Slow" << 0 << 3735 << 3735 << "50"
                               << "200" << true;
    QTest::newRow("slow") << 1 << "Slow"
                          << "Slow" << 3735 << 4395 << 3735 << "200"
                          << "400" << false;
    QTest::newRow("medium") << 2 << "Medium"
                            << "Medium" << 4395 << 4689 << 4395 << "400"
                            << "800" << false;
    QTest::newRow("fast") << 3 << "Fast"
                          << "Fast" << 4689 << 4843 << 4689 << "800"
                          << "1500" << false;
}

void TestSpeedModes::modes()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, low);
    QFETCH(QString, hi);
    QFETCH(bool, medVisible);

    // Looked up by index, so the order of the entries in speedModes() is part of what is tested.
    const SpeedMode &mode = speedModes().at(index);
    QCOMPARE(mode.name.toString(), name);
    QCOMPARE(mode.caption.toString(), caption);
    QCOMPARE(mode.minimum, minimum);
    QCOMPARE(mode.maximum, maximum);
    QCOMPARE(mode.value, value);
    QCOMPARE(mode.low.toString(), low);
    QCOMPARE(mode.hi.toString(), hi);
    QCOMPARE(mode.medVisible, medVisible);
}

void TestSpeedModes::rangesMeet()
{
    // Each range picks up where the one before left off, and Very Slow starts at the
    // pace where Slow starts, so switching between them keeps the pace.
    const auto &modes = speedModes();
    // Written as i + 1 < size, so an empty table runs no iteration instead of wrapping around on
    // an unsigned size - 1.
    for (std::size_t i = 0; i + 1 < modes.size(); ++i)
        QCOMPARE(modes[i].maximum, modes[i + 1].minimum);
    QCOMPARE(modes[0].value, modes[1].value);
}

void TestSpeedModes::speedModeNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expectedIndex"); // -1: no mode

    QTest::newRow("VSlo as written") << "VSlo" << 0;
    QTest::newRow("slow in lower case") << "slow" << 1;
    QTest::newRow("MEDIUM in upper case") << "MEDIUM" << 2;
    QTest::newRow("fAsT in mixed case") << "fAsT" << 3;
    QTest::newRow("caption is not a name") << "Very Slow" << -1;
    QTest::newRow("trailing space") << "Slow " << -1;
    QTest::newRow("prefix of a name") << "Med" << -1;
    QTest::newRow("empty") << "" << -1;
    // A number stored in place of a name finds no mode and gives null.
    QTest::newRow("number from an old settings file") << "0" << -1;
}

void TestSpeedModes::speedModeNamed()
{
    QFETCH(QString, name);
    QFETCH(int, expectedIndex);

    const SpeedMode *mode = reading::speedModeNamed(name);
    if (expectedIndex < 0) {
        QCOMPARE(mode, nullptr);
    } else {
        // Compares pointers, so the result must point into the table itself.
        QCOMPARE(mode, &speedModes().at(expectedIndex));
    }
}

void TestSpeedModes::wordsPerMinute_data()
{
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<int>("periodMs");
    QTest::addColumn<double>("wordsPerMinute"); // to one decimal

    // In each row the period is 5000 ms minus the slider value: 5000 - 4843 = 157 ms, which gives
    // 1592.3 words per minute.
    QTest::newRow("slider at 0") << 0 << 5000 << 50.0;
    QTest::newRow("very slow and slow start") << 3735 << 1265 << 197.6;
    QTest::newRow("medium start") << 4395 << 605 << 413.2;
    QTest::newRow("fast start") << 4689 << 311 << 803.8;
    QTest::newRow("fast end") << 4843 << 157 << 1592.3;
}

void TestSpeedModes::wordsPerMinute()
{
    QFETCH(int, sliderValue);
    QFETCH(int, periodMs);
    QFETCH(double, wordsPerMinute);

    QCOMPARE(reading::timerPeriodMs(sliderValue), periodMs);
    // Rounding ten times the value compares to one decimal, so small floating-point differences do
    // not fail the test.
    QCOMPARE(qRound(reading::wordsPerMinute(periodMs) * 10), qRound(wordsPerMinute * 10));
}

QTEST_GUILESS_MAIN(TestSpeedModes)
#include "tst_speedmodes.moc"
