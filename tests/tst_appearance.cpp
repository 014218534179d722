#include "reading/appearance.h"

#include <QtTest>

using namespace reading;

Q_DECLARE_METATYPE(reading::Page)

class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    void lightPageIsTheWindowsOwn_data()
    {
        QTest::addColumn<int>("dim");
        for (const int dim : {0, 1, 100, 149, 150, 245, 255})
            QTest::addRow("dim %d", dim) << dim;
    }

    void lightPageIsTheWindowsOwn()
    {
        QFETCH(int, dim);
        const CellColors colors = cellColors(Page::Light, dim);
        QCOMPARE(colors.page, (Rgb{255, 255, 255}));
        QCOMPARE(colors.current, (Rgb{0, 0, 0}));
        QCOMPARE(colors.unread, (Rgb{dim, dim, dim}));
        QCOMPARE(colors.highlight, (Rgb{250, 255, 211}));
        QCOMPARE(colors.highlighted, dim < 150);
    }

    void everyPageReadsWell_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("light") << Page::Light;
        QTest::newRow("sepia") << Page::Sepia;
        QTest::newRow("dark") << Page::Dark;
    }

    void everyPageReadsWell()
    {
        QFETCH(Page, page);
        const CellColors colors = cellColors(page, 0);
        // The current cell, on the page and on its highlight.
        QVERIFY(contrastRatio(colors.current, colors.page) >= 7);
        QVERIFY(contrastRatio(colors.current, colors.highlight) >= 7);
        // Unread text goes toward the page as the dim level rises, and is the page at 255.
        double before = 22;
        for (int dim = 0; dim <= 255; dim += 15) {
            const double contrast = contrastRatio(cellColors(page, dim).unread, colors.page);
            QVERIFY2(contrast <= before, qPrintable(QString::number(dim)));
            before = contrast;
        }
        QCOMPARE(cellColors(page, 255).unread, colors.page);
        QCOMPARE(cellColors(page, 0).unread, colors.current);
        QCOMPARE(pageNamed(pageName(page)), page);
    }

    void contrastIsWcags()
    {
        QCOMPARE(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0);
        QCOMPARE(contrastRatio({119, 119, 119}, {119, 119, 119}), 1.0);
        // WCAG's own example: #777 on white is 4.48 to 1.
        QCOMPARE(qRound(contrastRatio({119, 119, 119}, {255, 255, 255}) * 100), 448);
    }

    void namesAndDefaults()
    {
        QCOMPARE(pageNamed(QString()), Page::Light);
        QCOMPARE(pageNamed(QStringLiteral("purple")), Page::Light);
        QCOMPARE(faceNamed(QStringLiteral("serif")), Face::Serif);
        QCOMPARE(faceNamed(QStringLiteral("opendyslexic")), Face::OpenDyslexic);
        QCOMPARE(faceNamed(QStringLiteral("Comic")), Face::Sans);
        QCOMPARE(Appearance(), (Appearance{Page::Light, Face::Sans}));
    }

    void textSizeKeepsCellsWhole()
    {
        // A face no wider: the window's size.
        QCOMPARE(wholeCellTextSize(20, 300, 300), 20.0);
        QCOMPARE(wholeCellTextSize(20, 300, 250), 20.0);
        // A wider one: smaller in their ratio, whole pixels down.
        QCOMPARE(wholeCellTextSize(20, 300, 400), 15.0);
        QCOMPARE(wholeCellTextSize(20, 300, 310), 19.0);
        QCOMPARE(wholeCellTextSize(20, 0, 310), 20.0);
    }
};

QTEST_GUILESS_MAIN(TestAppearance)
#include "tst_appearance.moc"
