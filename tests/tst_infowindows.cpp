// The about and free-eBooks windows, opened from the menus as a user does.
#include "appfixture.h"
#include "windowlogic/addresses.h"
#include "windows/aboutbox.h"
#include "windows/ebookurl.h"

#include <QLabel>
#include <QtTest>

using namespace platform;

class TestInfoWindows : public AppTest
{
    Q_OBJECT

public:
    TestInfoWindows() : AppTest(Start::BeforeEachTest) {}

private slots:
    void aboutWindow()
    {
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateAbout"));
        AboutBox *about = shared<AboutBox>();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->windowTitle(), QStringLiteral("About..."));
        QCOMPARE(about->size(), QSize(264, 258));
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(about->StaticText1->text(), QStringLiteral("Quickleaf"));
        QCOMPARE(QFontInfo(about->StaticText1->font()).pixelSize(), 30);
        QVERIFY(about->StaticText1->font().bold());
        QCOMPARE(QFontInfo(about->StaticText3->font()).pixelSize(), 12);
        QCOMPARE(about->StaticText3->text(), QStringLiteral("Version:"));
        QCOMPARE(about->StaticText4->text(), addresses::programVersion().longText);
        QCOMPARE(about->StaticText2->text().split(u'\n').size(), 5);
        QCOMPARE(about->PushButton1->text(), QStringLiteral("Email Author"));
        QCOMPARE(about->PushButton2->text(), QStringLiteral("Visit Web Site"));
        QCOMPARE(about->PushButton2->geometry(), QRect(72, 217, 120, 21));

        // Each press opens the address again; the window stays.
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(about->PushButton1, Qt::LeftButton);
            QTest::mouseClick(about->PushButton2, Qt::LeftButton);
        }
        QCOMPARE(script::addresses(),
                 (QList<QUrl>{addresses::authorMail(), addresses::makerSite(),
                              addresses::authorMail(), addresses::makerSite()}));
        QCOMPARE(addresses::authorMail().scheme(), QStringLiteral("mailto"));
        QCOMPARE(addresses::makerSite().scheme(), QStringLiteral("http"));
        QVERIFY(about->isVisible());
    }

    void freeEBooksWindow()
    {
        chooseMenuItem(f.w, QStringLiteral("freeeBooksShowURL"));
        QPointer<EbookURL> books = shared<EbookURL>();
        QVERIFY(QTest::qWaitForWindowExposed(books));
        QCOMPARE(books->windowTitle(), QStringLiteral("Free eBooks"));
        QCOMPARE(books->size(), QSize(300, 118));
        QVERIFY(books->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(books->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(books->PushButton1->text(), QStringLiteral("Go to Gutenberg Web Site"));
        QCOMPARE(books->StaticText1->text(),
                 QStringLiteral("Read copyright info before downloading."));
        QVERIFY(books->PushButton1->isDefault());

        // Return presses the button: the site opens and the window goes.
        QTest::keyClick(books, Qt::Key_Return);
        QCOMPARE(script::addresses(), QList<QUrl>{addresses::gutenbergHome()});
        QCOMPARE(addresses::gutenbergHome().scheme(), QStringLiteral("http"));
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!books);
        // The menu makes it anew.
        chooseMenuItem(f.w, QStringLiteral("freeeBooksShowURL"));
        QVERIFY(shared<EbookURL>()->isVisible());
    }

    void everyLabelShowsAllItsText()
    {
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateAbout"));
        chooseMenuItem(f.w, QStringLiteral("freeeBooksShowURL"));
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateCheckNow"));
        chooseMenuItem(f.w, QStringLiteral("eBooksSaveBookoneBookshelf"));
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (const QLabel *label : window->findChildren<QLabel *>()) {
                if (label->text().isEmpty() || !label->isVisibleTo(window))
                    continue;
                const QFontMetrics metrics(label->font());
                const QString where =
                    QStringLiteral("\"%1\" in %2").arg(label->text(), window->windowTitle());
                if (label->wordWrap()) {
                    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                             qPrintable(where));
                    continue;
                }
                for (const QString &line : label->text().split(u'\n'))
                    QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(where));
                QVERIFY2(metrics.height() * label->text().count(u'\n') + metrics.height() <=
                             label->height() + metrics.leading(),
                         qPrintable(where));
            }
        }
    }

    void siteFromTheEnvironment()
    {
        qputenv("QUICKLEAF_SITE", "http://127.0.0.1:8123");
        QCOMPARE(addresses::makerSite(), QUrl(QStringLiteral("http://127.0.0.1:8123/")));
        QCOMPARE(addresses::updateDescription(),
                 QUrl(QStringLiteral("http://127.0.0.1:8123/Updates/quickleaf.xml")));
        QCOMPARE(addresses::downloadPage().host(), QStringLiteral("127.0.0.1"));
        qunsetenv("QUICKLEAF_SITE");
        QCOMPARE(addresses::makerSite().scheme(), QStringLiteral("http"));
    }
};

QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
