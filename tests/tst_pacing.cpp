// Moving the reader: on by the pacing timer's tick or put on a cell by a reading key, with
// the lines left and where the view scrolls that follow from it.
#include "reading/pacing.h"

#include <QTest>

#include <limits>

using reading::ReaderMove;
using reading::ReaderPosition;

// Drives reading::moveReader through one data table whose rows give a start, either a tick or a
// key's target, the view's settings, and the expected landing, lines left and scroll.
class TestPacing : public QObject
{
    Q_OBJECT

private slots:
    void moveReader_data();
    void moveReader();
};

void TestPacing::moveReader_data()
{
    QTest::addColumn<QString>("by"); // "tick", or "key" to (toRow, toColumnZero)
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<bool>("fromColumnZero");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<bool>("toColumnZero");
    QTest::addColumn<bool>("autoScroll");
    QTest::addColumn<double>("linesShown");
    QTest::addColumn<int>("landsRow");
    QTest::addColumn<bool>("landsColumnZero");
    QTest::addColumn<bool>("newLine");
    QTest::addColumn<int>("linesLeft");
    QTest::addColumn<int>("scrollTop"); // -1: the view stays where it is

    // The largest and smallest 32-bit values: the last row number must not wrap, and lines left is
    // held to these bounds instead of overflowing.
    const int top = std::numeric_limits<qint32>::max();
    const int bottom = std::numeric_limits<qint32>::min();
    // clang-format off
    //                                                     by        from                to              auto     shown   lands           new      left   scroll
    QTest::newRow("tick: left cell to right cell")      << "tick" << 3       << true  << 0   << true  << true  << 50.0 << 3   << false << false << 46     << 0;
    // A tick goes from a row's left cell to its right one, and from the right cell to the next
    // row's left one, which alone counts as a new line; lines left is lines shown minus the row
    // minus one, here 50 − 4 − 1 = 45.
    QTest::newRow("tick: right cell to the next row")   << "tick" << 3       << false << 0   << true  << true  << 50.0 << 4   << true  << true  << 45     << 0;
    // Row -1 stands before the book and takes two ticks as any row does: the first only moves it
    // to its right cell, the second reaches row 0 with 49 left.
    QTest::newRow("tick: Start's first shows no cell")  << "tick" << -1      << true  << 0   << true  << true  << 50.0 << -1  << false << false << 50     << 0;
    QTest::newRow("tick: Start's second, line 1")       << "tick" << -1      << false << 0   << true  << true  << 50.0 << 0   << true  << true  << 49     << 0;
    QTest::newRow("tick: row 8 keeps the view at 0")    << "tick" << 8       << false << 0   << true  << true  << 50.0 << 9   << true  << true  << 40     << 0;
    QTest::newRow("tick: row 9, left cell")             << "tick" << 9       << true  << 0   << true  << true  << 50.0 << 9   << false << false << 40     << 0;
    QTest::newRow("tick: row 9, right cell")            << "tick" << 9       << false << 0   << true  << true  << 50.0 << 10  << true  << true  << 39     << 0;
    // While autoscrolling, the view's top is the row minus ten, never below zero: rows 9 and 10
    // keep it at 0, row 11 gives 1 and row 21 gives 11.
    QTest::newRow("tick: row 11, left cell")            << "tick" << 11      << true  << 0   << true  << true  << 50.0 << 11  << false << false << 38     << 1;
    QTest::newRow("tick: row 20, left cell")            << "tick" << 20      << true  << 0   << true  << true  << 50.0 << 20  << false << false << 29     << 10;
    QTest::newRow("tick: row 20, right cell")           << "tick" << 20      << false << 0   << true  << true  << 50.0 << 21  << true  << true  << 28     << 11;
    // Without autoscroll no scroll is given at all, which the test reads as -1.
    QTest::newRow("tick: manual scrolling")             << "tick" << 20      << false << 0   << true  << false << 50.0 << 21  << true  << true  << 28     << -1;
    QTest::newRow("tick: onto the last line")           << "tick" << 48      << false << 0   << true  << true  << 50.0 << 49  << true  << true  << 0      << 39;
    // Past the lines shown the count goes negative, 50 − 50 − 1 = −1, and with none shown row 5
    // gives −6.
    QTest::newRow("tick: past the lines shown")         << "tick" << 49      << false << 0   << true  << true  << 50.0 << 50  << true  << true  << -1     << 40;
    QTest::newRow("tick: no lines shown")               << "tick" << 4       << false << 0   << true  << true  << 0.0  << 5   << true  << true  << -6     << 0;
    // At the largest row a tick stays on the right cell with no new line; 0 − top − 1 is exactly
    // the smallest int, and the expected top here is top − 9, one more than the top − 10 a key
    // gives at the same row.
    QTest::newRow("tick: stays at the last row number") << "tick" << top     << false << 0   << true  << true  << 0.0  << top << false << false << bottom << top - 9;
    // A key lands wherever it points, in either column, and in every key row counts as a new line,
    // even within the same row.
    QTest::newRow("key: down the book")                 << "key"  << 3       << true  << 30  << false << true  << 50.0 << 30  << false << true  << 19     << 20;
    QTest::newRow("key: back up the book")              << "key"  << 30      << true  << 12  << true  << true  << 50.0 << 12  << true  << true  << 37     << 2;
    QTest::newRow("key: within the row shows the line") << "key"  << 20      << true  << 20  << false << true  << 50.0 << 20  << false << true  << 29     << 10;
    QTest::newRow("key: near the top keeps it at 0")    << "key"  << 12      << true  << 9   << false << true  << 50.0 << 9   << false << true  << 40     << 0;
    QTest::newRow("key: manual scrolling")              << "key"  << 3       << true  << 30  << false << false << 50.0 << 30  << false << true  << 19     << -1;
    QTest::newRow("key: onto the first cell")           << "key"  << -1      << true  << 0   << true  << true  << 50.0 << 0   << true  << true  << 49     << 0;
    QTest::newRow("key: at the last row number")        << "key"  << top - 1 << false << top << false << true  << 0.0  << top << false << true  << bottom << top - 10;
    // With a trillion lines shown, 10¹² − 4 − 1 is held to the largest 32-bit int.
    QTest::newRow("key: lines left held to 32 bits")    << "key"  << 3       << true  << 4   << true  << true  << 1e12 << 4   << true  << true  << top    << 0;
    // clang-format on
}

void TestPacing::moveReader()
{
    QFETCH(QString, by);
    QFETCH(int, fromRow);
    QFETCH(bool, fromColumnZero);
    QFETCH(int, toRow);
    QFETCH(bool, toColumnZero);
    QFETCH(bool, autoScroll);
    QFETCH(double, linesShown);
    QFETCH(int, landsRow);
    QFETCH(bool, landsColumnZero);
    QFETCH(bool, newLine);
    QFETCH(int, linesLeft);
    QFETCH(int, scrollTop);
    // A tick passes no target; only a key row fills the optional.
    std::optional<ReaderPosition> to;
    if (by == QLatin1String("key"))
        to = ReaderPosition{toRow, toColumnZero};
    const ReaderMove move =
        reading::moveReader({fromRow, fromColumnZero}, to, autoScroll, linesShown);
    QCOMPARE(move.to.row, landsRow);
    QCOMPARE(move.to.columnZero, landsColumnZero);
    QCOMPARE(move.newLine, newLine);
    QCOMPARE(move.linesLeft, linesLeft);
    QCOMPARE(move.scrollTop.value_or(-1), scrollTop);
}

QTEST_GUILESS_MAIN(TestPacing)
#include "tst_pacing.moc"
