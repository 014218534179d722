/*
 * Checks, table by table, the reading time-left estimate. secondsPerRowFactor maps an rspeed to
 * the factor of the 100-wide band it falls in, or 0.0 outside all bands. estimateTimeLeft turns an
 * rspeed and a count of rows left into whole seconds plus hour and minute strings. The rows cover
 * every band edge, truncation, the hour boundary, the clamp at the qint32 maximum and the zero
 * results for negative rows, zero speed and speeds in no band.
 */
#include "reading/timeleft.h"

#include <QTest>

#include <limits>

using reading::estimateTimeLeft;
using reading::secondsPerRowFactor;

class TestTimeLeft : public QObject
{
    Q_OBJECT

private slots:
    void factor_data();
    void factor();
    void estimate_data();
    void estimate();
};

void TestTimeLeft::factor_data()
{
    QTest::addColumn<qint32>("rspeed");
    QTest::addColumn<double>("expected");

    // Both edges of every band, so a band shifted by one is caught.
    const struct
    {
        qint32 from;
        double factor;
    } bands[] = {{3701, 9302.3}, {3801, 8862.6}, {3901, 8321.8}, {4001, 7692.3},
                 {4101, 7075.5}, {4201, 6362.7}, {4301, 5676.4}, {4401, 4914},
                 {4501, 4106.8}, {4601, 3271.5}, {4701, 2389.5}, {4801, 1590.7}};
    // Each band holds 100 values, from..from+99, so the twelve bands cover 3701 through 4900; 4801
    // and 4900 both give 1590.7.
    for (const auto &band : bands) {
        QTest::addRow("band from %d", band.from) << band.from << band.factor;
        QTest::addRow("band to %d", band.from + 99) << band.from + 99 << band.factor;
    }

    // Just outside either end of the bands the factor is 0.0, the same as for zero, negative and
    // large values.
    QTest::newRow("just below the first band") << 3700 << 0.0;
    QTest::newRow("just above the last band") << 4901 << 0.0;
    QTest::newRow("slow mode start") << 3735 << 9302.3;
    QTest::newRow("fast mode end") << 4843 << 1590.7;
    QTest::newRow("zero") << 0 << 0.0;
    QTest::newRow("negative") << -4000 << 0.0;
    QTest::newRow("slider maximum") << 5000 << 0.0;
}

void TestTimeLeft::factor()
{
    QFETCH(qint32, rspeed);
    QFETCH(double, expected);
    QCOMPARE(secondsPerRowFactor(rspeed), expected);
}

void TestTimeLeft::estimate_data()
{
    QTest::addColumn<qint32>("rspeed");
    QTest::addColumn<qint32>("linesLeft");
    QTest::addColumn<qint32>("seconds");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");

    // 4000 is the top of the band from 3901: 1000 × 8321.8 / 4000 = 2080.45, cut to 2080 s, which
    // is 34 whole minutes.
    QTest::newRow("4000 with 1000 rows") << 4000 << 1000 << 2080 << "0"
                                         << "34";
    // 5000 × 9302.3 / 3735 ≈ 12452.9, cut to 12452 s; that is 3 h and 1652 s, and 1652 s is 27
    // whole minutes.
    QTest::newRow("3735 with 5000 rows") << 3735 << 5000 << 12452 << "3"
                                         << "27";
    QTest::newRow("one second short of an hour") << 4450 << 3260 << 3599 << "0"
                                                 << "59";
    // A zero minute part reads "< 1" even when there are hours: 3601 s is 1 h and 1 s.
    QTest::newRow("one second past an hour") << 4450 << 3261 << 3601 << "1"
                                             << "< 1";
    QTest::newRow("two-digit hours") << 3735 << 20000 << 49811 << "13"
                                     << "50";
    QTest::newRow("no rows left") << 4000 << 0 << 0 << "0"
                                  << "< 1";
    // 8321.8 / 4000 ≈ 2.08, cut to 2 s, well under a minute.
    QTest::newRow("one row left") << 4000 << 1 << 2 << "0"
                                  << "< 1";
    QTest::newRow("3700 is in no band") << 3700 << 1000 << 0 << "0"
                                        << "< 1";
    QTest::newRow("3701 is in the first band") << 3701 << 1000 << 2513 << "0"
                                               << "41";
    // 1000 × 1590.7 / 4900 ≈ 324.6, cut to 324 s, or 5 minutes.
    QTest::newRow("4900 is in the last band") << 4900 << 1000 << 324 << "0"
                                              << "5";
    QTest::newRow("4901 is in no band") << 4901 << 1000 << 0 << "0"
                                        << "< 1";
    // Dividing first, or dividing the rows by the speed first, gives 39866.
    QTest::newRow("multiplication before division") << 3703 << 15870 << 39867 << "11"
                                                    << "4";

    // -1 is what the rows left read once the last row has been passed.
    QTest::newRow("reading finished") << 4000 << -1 << 0 << "0"
                                      << "< 1";
    QTest::newRow("far negative rows") << 4000 << std::numeric_limits<qint32>::min() << 0 << "0"
                                       << "< 1";
    QTest::newRow("zero speed") << 0 << 1000 << 0 << "0"
                                << "< 1";
    // The seconds are clamped to the qint32 maximum; 2147483647 s is 596523 h and 847 s, which
    // gives 14 minutes.
    QTest::newRow("more rows than seconds fit") << 3701 << std::numeric_limits<qint32>::max()
                                                << std::numeric_limits<qint32>::max() << "596523"
                                                << "14";
}

void TestTimeLeft::estimate()
{
    QFETCH(qint32, rspeed);
    QFETCH(qint32, linesLeft);
    QFETCH(qint32, seconds);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);

    const reading::TimeEstimate estimate = estimateTimeLeft(rspeed, linesLeft);
    QCOMPARE(estimate.seconds, seconds);
    QCOMPARE(estimate.hours, hours);
    QCOMPARE(estimate.minutes, minutes);
}

QTEST_GUILESS_MAIN(TestTimeLeft)
#include "tst_timeleft.moc"
