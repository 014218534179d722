// The size the file dialogs open at, for the screens a reader may have.
#include "windowlogic/dialogsize.h"

#include <QTest>

class TestDialogSize : public QObject
{
    Q_OBJECT

private slots:
    // The rows expect each side to be the smaller of 900 x 560 and nine tenths of the available
    // side, and the full 900 x 560 when nothing is known of the screen.
    void fileDialogSize_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("size");

        QTest::newRow("1600 x 1000 less a panel") << QSize(1600, 964) << QSize(900, 560);
        QTest::newRow("1366 x 768 less a panel") << QSize(1366, 740) << QSize(900, 560);
        QTest::newRow("exactly room for it") << QSize(1000, 623) << QSize(900, 560);
        // Nine tenths of 576 is 518.4, which comes down to 518; the width stays 900, since nine
        // tenths of 1024 is more.
        QTest::newRow("a netbook's 1024 x 600") << QSize(1024, 576) << QSize(900, 518);
        QTest::newRow("800 x 600") << QSize(800, 600) << QSize(720, 540);
        QTest::newRow("a narrow, tall screen") << QSize(600, 1024) << QSize(540, 560);
        // A default QSize is invalid, so it gets the full size, as a screen of no size does.
        QTest::newRow("no screen known") << QSize() << QSize(900, 560);
        QTest::newRow("a screen of no size") << QSize(0, 0) << QSize(900, 560);
    }

    void fileDialogSize()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, size);
        QCOMPARE(dialogsize::fileDialogSize(available), size);
    }
};

QTEST_GUILESS_MAIN(TestDialogSize)
#include "tst_dialogsize.moc"
