/*
 * Checks the resize geometry as plain arithmetic, with no widgets. widthForHeight maps a window
 * height to a width. compute takes a width, the top of Start and whether the resize has ended, and
 * returns a Layout holding the book size, the text size and the left edge of each control. Each
 * data row is a table of expected values, which the test slots fetch and compare field by field.
 * Controls that share a column are checked against a single value.
 */
#include "windowlogic/resizelayout.h"

#include <QTest>

class TestResizeLayout : public QObject
{
    Q_OBJECT

private slots:
    void widthForHeight_data();
    void widthForHeight();
    void compute_data();
    void compute();
};

void TestResizeLayout::widthForHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");

    // The rows agree with height × 645 / 511 with the fraction dropped: 510 × 645 / 511 = 643.74
    // gives 643, and 1022 gives exactly 1290.
    QTest::newRow("design height") << 511 << 645;
    QTest::newRow("height 768 drops the fraction of 969.39") << 768 << 969;
    QTest::newRow("twice the design height") << 1022 << 1290;
    QTest::newRow("one pixel under the design height") << 510 << 643;
}

void TestResizeLayout::widthForHeight()
{
    QFETCH(int, height);
    QFETCH(int, width);
    QCOMPARE(resizelayout::widthForHeight(height), width);
}

void TestResizeLayout::compute_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("startTop");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("bookWidth");
    QTest::addColumn<int>("bookHeight");
    QTest::addColumn<float>("textSize");
    QTest::addColumn<int>("groupBox1");
    QTest::addColumn<int>("vsloAndMedium");
    QTest::addColumn<int>("slowAndFast");
    QTest::addColumn<int>("sliders");        // Slider1 and DimSlider
    QTest::addColumn<int>("sliderCaptions"); // StaticText14 and StaticText15
    QTest::addColumn<int>("staticText16");
    QTest::addColumn<int>("hoursColumn");   // StaticText1 and EditField1
    QTest::addColumn<int>("minutesColumn"); // StaticText2 and EditField2
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("med");
    QTest::addColumn<int>("hi");

    // Start sits 152 pixels above the bottom edge.
    QTest::newRow("design height, resize ended")
        << 645 << 359 << true << 411 << 334 << 12.332308f << 444 << 460 << 548 << 442 << 443 << 441
        << 476 << 543 << 438 << 549 << 603;
    // Only staticText16 and the hours and minutes columns differ from the settled row. Each sits 2
    // pixels further right while the resize is still going, 443 against 441 for staticText16.
    QTest::newRow("design height, while resizing")
        << 645 << 359 << false << 411 << 334 << 12.332308f << 444 << 460 << 548 << 442 << 443 << 443
        << 478 << 545 << 438 << 549 << 603;
    // The width grows by 324 from the design rows, 969 against 645, and every control's left edge
    // moves right by the same 324, e.g. groupBox1 from 444 to 768.
    QTest::newRow("height 768, resize ended")
        << 969 << 616 << true << 727 << 591 << 21.821539f << 768 << 784 << 872 << 766 << 767 << 765
        << 800 << 867 << 762 << 873 << 927;
    QTest::newRow("height 768, while resizing")
        << 969 << 616 << false << 727 << 591 << 21.821539f << 768 << 784 << 872 << 766 << 767 << 767
        << 802 << 869 << 762 << 873 << 927;
}

void TestResizeLayout::compute()
{
    QFETCH(int, width);
    QFETCH(int, startTop);
    QFETCH(bool, settled);

    // One call per row, and the rest of the slot only reads fields of the returned Layout, so
    // these three inputs fix every expected value.
    const resizelayout::Layout l = resizelayout::compute(width, startTop, settled);

    QFETCH(int, bookWidth);
    QFETCH(int, bookHeight);
    QFETCH(float, textSize);
    QCOMPARE(l.bookWidth, bookWidth);
    QCOMPARE(l.bookHeight, bookHeight);
    // QCOMPARE on float is a fuzzy comparison, so textSize passes within float rounding rather
    // than bit for bit.
    QCOMPARE(l.textSize, textSize);

    QFETCH(int, groupBox1);
    QFETCH(int, vsloAndMedium);
    QFETCH(int, slowAndFast);
    // Pairs of controls share one expected column, so these checks also hold each pair aligned at
    // every size and in both resize states.
    QCOMPARE(l.groupBox1Left, groupBox1);
    QCOMPARE(l.vsloLeft, vsloAndMedium);
    QCOMPARE(l.mediumLeft, vsloAndMedium);
    QCOMPARE(l.slowLeft, slowAndFast);
    QCOMPARE(l.fastLeft, slowAndFast);

    QFETCH(int, sliders);
    QFETCH(int, sliderCaptions);
    QCOMPARE(l.slider1Left, sliders);
    QCOMPARE(l.dimSliderLeft, sliders);
    QCOMPARE(l.staticText14Left, sliderCaptions);
    QCOMPARE(l.staticText15Left, sliderCaptions);

    QFETCH(int, staticText16);
    QFETCH(int, hoursColumn);
    QFETCH(int, minutesColumn);
    QCOMPARE(l.staticText16Left, staticText16);
    QCOMPARE(l.staticText1Left, hoursColumn);
    QCOMPARE(l.editField1Left, hoursColumn);
    QCOMPARE(l.staticText2Left, minutesColumn);
    QCOMPARE(l.editField2Left, minutesColumn);

    QFETCH(int, low);
    QFETCH(int, med);
    QFETCH(int, hi);
    QCOMPARE(l.lowLeft, low);
    QCOMPARE(l.medLeft, med);
    QCOMPARE(l.hiLeft, hi);
}

QTEST_GUILESS_MAIN(TestResizeLayout)
#include "tst_resizelayout.moc"
