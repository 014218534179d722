// A book in a right-to-left script in the reading view: a row's first cell on the right, the
// highlight and the arrow keys going right to left, from every way a book comes in; and any
// other book as it always was.
#include "appfixture.h"
#include "reading/appearance.h"

#include <QtTest>

using namespace platform;

namespace {

// Enough Arabic for a few dozen rows.
QByteArray arabic()
{
    QByteArray text;
    for (int i = 1; i <= 40; ++i)
        text += QStringLiteral(u"القراءة السريعة مهارة يتعلمها القارئ بالتدريب كل يوم %1.\n")
                    .arg(i)
                    .toUtf8();
    return text;
}

// A page in Arabic about a command whose output, in Latin letters, outweighs its prose, as in
// the Debian handbook in Arabic; `bodyAttributes` say which way it reads, or not.
QByteArray arabicPageWithCode(const QByteArray &bodyAttributes)
{
    QByteArray body;
    for (int i = 1; i <= 12; ++i)
        body += QStringLiteral(u"<p>يعرض الأمر apt ما يلي %1:</p>").arg(i).toUtf8() +
                "<pre># apt install --no-install-recommends openssh-server\n"
                "Reading package lists... Done\nBuilding dependency tree... Done\n</pre>";
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>apt</title></head><body " +
           bodyAttributes + ">" + body + "</body></html>";
}

const QColor Highlight(250, 255, 211);

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

} // namespace

class TestReadingDirection : public AppTest
{
    Q_OBJECT

public:
    TestReadingDirection() : AppTest(Start::ByTheTest) {}

private:
    // The highlight shows at low dim levels; the other cells' text is then dark enough to see.
    void startWithHighlight()
    {
        f.start();
        f.w->DimSlider->setValue(100);
    }

    QRect cellRect(int row, int column) const
    {
        return f.w->Book1->visualRect(f.w->Book1->model()->index(row, column));
    }

    QImage shown() const
    {
        QCoreApplication::processEvents();
        return f.w->Book1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The horizontal extent of the text drawn in a cell.
    static std::pair<int, int> inkExtent(const QImage &image, const QRect &cell)
    {
        int left = cell.right() + 1;
        int right = cell.left() - 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (isInk(image.pixel(x, y))) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        return {left, right};
    }

    // Which side of the view each cell of the first row is on, and that the two halves of the
    // row meet at the middle, as the design has them.
    void checkFirstRow(bool rightToLeft)
    {
        const QRect first = cellRect(0, 0);
        const QRect second = cellRect(0, 1);
        const int middle = f.w->Book1->viewport()->width() / 2;
        QVERIFY2(rightToLeft ? first.left() >= middle - 1 : first.right() <= middle,
                 "the first cell is on the wrong side");
        QVERIFY(rightToLeft ? second.right() <= middle : second.left() >= middle - 1);

        const QImage image = shown();
        const auto [firstLeft, firstRight] = inkExtent(image, first);
        const auto [secondLeft, secondRight] = inkExtent(image, second);
        QVERIFY2(firstLeft <= firstRight && secondLeft <= secondRight, "a cell shows no text");
        // Each cell's text stands nearer the middle than the view's edge.
        const int firstGap = rightToLeft ? firstLeft - first.left() : first.right() - firstRight;
        const int firstOuter = rightToLeft ? first.right() - firstRight : firstLeft - first.left();
        const int secondGap =
            rightToLeft ? second.right() - secondRight : secondLeft - second.left();
        const int secondOuter =
            rightToLeft ? secondLeft - second.left() : second.right() - secondRight;
        QVERIFY2(firstGap < firstOuter, "the first cell's text is away from the middle");
        QVERIFY2(secondGap < secondOuter, "the second cell's text is away from the middle");
    }

    bool highlighted(const QImage &image, int row, int column) const
    {
        const QRect r = cellRect(row, column);
        return image.pixelColor(r.left() + 1, r.bottom() - 1) == Highlight &&
               image.pixelColor(r.right() - 1, r.top() + 1) == Highlight;
    }

private slots:
    void arabicBookReadsFromTheRight()
    {
        startWithHighlight();
        f.chooseSource(f.home->write(QStringLiteral("Documents/arabic.txt"), arabic()));
        QCOMPARE(f.w->Book1->layoutDirection(), Qt::RightToLeft);
        checkFirstRow(true);

        // The highlight goes from the right cell to the left one, then to the next row's right.
        // The first tick after the start comes before the first cell.
        f.w->Start->press();
        f.w->Timer1->fire();
        const QList<std::pair<int, int>> order = {{0, 0}, {0, 1}, {1, 0}};
        for (const auto &[row, column] : order) {
            f.w->Timer1->fire();
            const QImage image = shown();
            QVERIFY(highlighted(image, row, column));
            QVERIFY(!highlighted(image, row, 1 - column));
        }
        QVERIFY(cellRect(1, 0).left() > cellRect(0, 1).right());
    }

    void arrowKeysPointTheWayInARightToLeftBook()
    {
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("Documents/arabic.txt"), arabic()));
        f.w->Book1->setFocus();
        QTest::keyClick(f.w->Book1, Qt::Key_Left);
        QCOMPARE(Module1::M, 0);
        QVERIFY(Module1::ColZeroFlag);
        QTest::keyClick(f.w->Book1, Qt::Key_Left);
        QCOMPARE(Module1::M, 0);
        QVERIFY(!Module1::ColZeroFlag);
        QTest::keyClick(f.w->Book1, Qt::Key_Right);
        QCOMPARE(Module1::M, 0);
        QVERIFY(Module1::ColZeroFlag);
    }

    void otherBooksReadFromTheLeft_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("English") << prose(200);
        QTest::newRow("Japanese")
            << QStringLiteral(u"吾輩は猫である。名前はまだ無い。").repeated(40).toUtf8();
        QTest::newRow("English quoting Arabic")
            << QByteArray(prose(200) + QStringLiteral(u" كتاب ").toUtf8() + prose(20));
    }

    void otherBooksReadFromTheLeft()
    {
        QFETCH(QByteArray, text);
        startWithHighlight();
        // After a right-to-left book, the next one is told afresh.
        f.chooseSource(f.home->write(QStringLiteral("Documents/arabic.txt"), arabic()));
        f.chooseSource(f.home->write(QStringLiteral("Documents/book.txt"), text));
        QCOMPARE(f.w->Book1->layoutDirection(), Qt::LeftToRight);
        checkFirstRow(false);
        f.w->Start->press();
        f.w->Timer1->fire();
        f.w->Timer1->fire();
        QVERIFY(highlighted(shown(), 0, 0));
        QVERIFY(cellRect(0, 0).right() < cellRect(0, 1).left());
    }

    void pageSaysWhichWayItReads_data()
    {
        QTest::addColumn<QByteArray>("bodyAttributes");
        QTest::addColumn<Qt::LayoutDirection>("expected");
        QTest::newRow("dir=rtl") << QByteArray("dir=\"rtl\"") << Qt::RightToLeft;
        QTest::newRow("lang=ar") << QByteArray("lang=\"ar\"") << Qt::RightToLeft;
        // Without a word from the page, its Latin lines outnumber its Arabic ones.
        QTest::newRow("nothing said") << QByteArray() << Qt::LeftToRight;
    }

    void pageSaysWhichWayItReads()
    {
        // What the page said holds when the book comes back without it: after a restart,
        // through "Use Last Source".
        QFETCH(QByteArray, bodyAttributes);
        QFETCH(Qt::LayoutDirection, expected);
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("Documents/apt.html"),
                                     arabicPageWithCode(bodyAttributes)));
        QVERIFY(f.w->Book1->rowCount() > 12);
        QCOMPARE(f.w->Book1->layoutDirection(), expected);
        const QByteArray rows = AppFixture::rowsOf(f.w->Book1);

        QApplication::closeAllWindows();
        deleteClosedWindows();
        CommandRouter::instance().clear();
        f.app.reset();
        Module1::resetAll();
        startWithHighlight();
        f.w->UseLastSource->press();
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(f.w->Book1->layoutDirection(), expected);
        if (expected == Qt::RightToLeft)
            checkFirstRow(true);

        // Laid out again in another eye span, the book keeps what its page said.
        const reading::TextDirection kept = f.w->bookStructure().direction;
        QCOMPARE(kept == reading::TextDirection::RightToLeft, expected == Qt::RightToLeft);
        f.w->setAppearance({reading::Page::Light, reading::Face::Sans, 32});
        QVERIFY(AppFixture::rowsOf(f.w->Book1) != rows);
        QCOMPARE(f.w->bookStructure().direction, kept);
        QCOMPARE(f.w->Book1->layoutDirection(), expected);
    }

    void directionComesBackWithTheBook_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("last source at start-up") << QStringLiteral("start-up");
        QTest::newRow("last source after another book") << QStringLiteral("last source");
        QTest::newRow("eBookshelf") << QStringLiteral("shelf");
        QTest::newRow("dim level reloads the book") << QStringLiteral("dim");
    }

    void directionComesBackWithTheBook()
    {
        QFETCH(QString, way);
        const QByteArray rows = rowLinesOf(arabic());
        const QString currentBook = QStringLiteral(".config/quickleaf/quickleafbook1.plist");
        if (way == QLatin1String("start-up")) {
            f.home->write(currentBook, rows);
            f.start();
            f.w->UseLastSource->press();
        } else {
            f.start();
            f.chooseSource(f.home->write(QStringLiteral("Documents/book.txt"), prose(200)));
            QCOMPARE(f.w->Book1->layoutDirection(), Qt::LeftToRight);
            if (way == QLatin1String("last source")) {
                f.home->write(currentBook, rows);
                f.w->UseLastSource->press();
            } else if (way == QLatin1String("shelf")) {
                script::queueFile(
                    f.home->write(QStringLiteral("Documents/eBookshelf/a.txt"), rows));
                chooseMenuItem(f.w, QStringLiteral("eBooksGetBookfromeBookshelf"));
                QCOMPARE(script::pending(), 0);
            } else {
                f.chooseSource(f.home->write(QStringLiteral("Documents/arabic.txt"), arabic()));
                f.w->DimSlider->setValue(120);
            }
        }
        QVERIFY(f.w->Book1->rowCount() > 1);
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(f.w->Book1->layoutDirection(), Qt::RightToLeft);
        QVERIFY(cellRect(0, 0).left() > cellRect(0, 1).right());
    }
};

QTEST_MAIN(TestReadingDirection)
#include "tst_readingdirection.moc"
