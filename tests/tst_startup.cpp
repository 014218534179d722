// Starting and closing the program: the settings it reads and writes, the state it starts
// in, and a book named on the command line.
#include "appfixture.h"

#include "reading/rowbuilder.h"

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QtTest>

using namespace platform;

class TestStartup : public AppTest
{
    Q_OBJECT

public:
    // Start::ByTheTest leaves starting to each test, which first lays out settings, shelf or book
    // files in the test home and only then calls f.start().
    TestStartup() : AppTest(Start::ByTheTest) {}

private slots:
    // With neither a settings file nor a shelf folder, start-up creates both and shows the
    // defaults: Slow mode, speed 3735, dim level 245, the Auto box checked, no book, and empty
    // labels and fields.
    void firstStart()
    {
        QVERIFY(!QFile::exists(f.home->settingsFile()));
        QVERIFY(!QFileInfo::exists(f.home->shelf()));
        f.start();
        Window1 *w = f.w;
        // The settings file holds, one per line, the last line read, the speed mode, the speed and
        // the dim level; a first start writes 0, Slow, 0 and 245 while the slider itself shows
        // 3735.
        QCOMPARE(TestHome::read(f.home->settingsFile()), QByteArray("0\nSlow\n0\n245\n"));
        QVERIFY(QFileInfo(f.home->shelf()).isDir());
        QCOMPARE(Module1::LastLineLastTime, QStringLiteral("0"));
        QVERIFY(w->isVisible());
        QVERIFY(w->Slow->value());
        QCOMPARE(w->Slider1->value(), 3735);
        QCOMPARE(w->DimSlider->value(), 245);
        QCOMPARE(Module1::Z, 245);
        // Without a book, of the buttons checked here only ChooseSource and UseLastSource can be
        // pressed, and ChooseSource is the default.
        QVERIFY(!w->Start->isEnabled());
        QVERIFY(!w->PauseContinue->isEnabled());
        QVERIFY(!w->StartHere->isEnabled());
        QVERIFY(w->ChooseSource->isEnabled());
        QVERIFY(w->UseLastSource->isEnabled());
        QVERIFY(w->ChooseSource->isDefault());
        QVERIFY(w->Auto->value());
        QVERIFY(Module1::ScrollFlag);
        QCOMPARE(w->Timer1->mode(), int(Timer::Off));
        QCOMPARE(w->Book1->rowCount(), 0);
        QCOMPARE(Module1::M, -1);
        for (QLabel *label : {w->MLine, w->TotalLines, w->LastTime})
            QVERIFY(label->text().isEmpty());
        for (TextField *field : {w->StartLine, w->EditField1, w->EditField2})
            QVERIFY(field->text().isEmpty());
        QVERIFY(w->PauseStatus->isHidden());
        // An empty list means start-up recorded no message, not even about the missing settings
        // file.
        QCOMPARE(script::messages(), QStringList());
    }

    // Each row is the raw settings file and what the window must show after reading it. Mode names
    // match in any case, and an unknown or empty mode keeps Slow. Under Fast, a speed of 0 or -40
    // comes out as 4689 and 99999999999999 as 4843. Fractions are cut: 4000.9 gives 4000, 12.7
    // gives 12. A dim level of 1e999 gives 255, while -5, x12, a missing fourth line or an empty
    // file give 0.
    void savedSettingsAreApplied_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("dim");
        QTest::addColumn<QString>("lastLine");

        QTest::newRow("medium, as saved")
            << QByteArray("57\nMedium\n4500\n200\n") << "Medium" << 4500 << 200 << "57";
        QTest::newRow("mode in lower case")
            << QByteArray("1\nmedium\n4400\n10\n") << "Medium" << 4400 << 10 << "1";
        QTest::newRow("mode in capitals, speed held to its range")
            << QByteArray("\nFAST\n0\n245\n") << "Fast" << 4689 << 245 << "";
        QTest::newRow("unknown mode keeps Slow")
            << QByteArray("3\nTurbo\n4000\n245\n") << "Slow" << 4000 << 245 << "3";
        QTest::newRow("empty mode keeps Slow")
            << QByteArray("3\n\n4000\n245\n") << "Slow" << 4000 << 245 << "3";
        QTest::newRow("very slow")
            << QByteArray("9\nVSlo\n1200\n0\n") << "VSlo" << 1200 << 0 << "9";
        QTest::newRow("carriage returns")
            << QByteArray("9\r\nVSlo\r\n1200\r\n30\r\n") << "VSlo" << 1200 << 30 << "9";
        QTest::newRow("three lines: no dimming")
            << QByteArray("12\nSlow\n3800\n") << "Slow" << 3800 << 0 << "12";
        QTest::newRow("empty file") << QByteArray() << "Slow" << 3735 << 0 << "";
        QTest::newRow("huge numbers")
            << QByteArray("1\nFast\n99999999999999\n1e999\n") << "Fast" << 4843 << 255 << "1";
        QTest::newRow("negative numbers")
            << QByteArray("1\nFast\n-40\n-5\n") << "Fast" << 4689 << 0 << "1";
        QTest::newRow("fractions")
            << QByteArray("1\nSlow\n4000.9\n12.7\n") << "Slow" << 4000 << 12 << "1";
        QTest::newRow("dim level starting with a letter")
            << QByteArray("1\nSlow\n4000\nx12\n") << "Slow" << 4000 << 0 << "1";
        // The length is given because the bytes start with a NUL, where a constructor without a
        // length would stop. The expected last line is made from the same leading bytes with
        // fromUtf8, while mode, speed and dim fall back to Slow, 3735 and 0.
        QTest::newRow("binary garbage")
            << QByteArray("\x00\xff\xfe\x01\n\xc3\x28\n\x80\x80\n\x01\x02\n", 12) << "Slow" << 3735
            << 0 << QString::fromUtf8(QByteArray("\x00\xff\xfe\x01", 4));
    }

    void savedSettingsAreApplied()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, mode);
        QFETCH(int, speed);
        QFETCH(int, dim);
        QFETCH(QString, lastLine);
        // The relative path names the same file as settingsFile(), since the last comparison of
        // this test reads it back from there unchanged.
        f.home->write(QStringLiteral(".config/quickleaf/quickleafspec.txt"), file);
        f.start();
        Window1 *w = f.w;
        // Every mode in the data is one of these four keys, so value() finds a button for each
        // row.
        const QHash<QString, RadioButton *> buttons = {
            {"VSlo", w->VSlo}, {"Slow", w->Slow}, {"Medium", w->Medium}, {"Fast", w->Fast}};
        QVERIFY(buttons.value(mode)->value());
        QCOMPARE(w->Slider1->value(), speed);
        QCOMPARE(Module1::RSpeed, speed);
        QVERIFY(w->Slider1->value() >= w->Slider1->minimum());
        QVERIFY(w->Slider1->value() <= w->Slider1->maximum());
        QCOMPARE(w->DimSlider->value(), dim);
        QCOMPARE(Module1::Z, dim);
        QCOMPARE(Module1::LastLineLastTime, lastLine);
        QCOMPARE(script::messages(), QStringList());
        // Nothing is written until the window closes.
        QCOMPARE(TestHome::read(f.home->settingsFile()), file);
    }

    void closingSavesTheSettings()
    {
        f.start();
        Window1 *w = f.w;
        w->VSlo->select();
        w->DimSlider->setValue(200);
        f.chooseSource(
            f.home->write(QStringLiteral("book.txt"), QByteArray("word ").repeated(2000)));
        // The speed is set after the mode because selecting a mode sets the speed itself:
        // quitSavesTheSettings saves 4689 after selecting Fast alone.
        w->Slider1->setValue(1200);
        w->Start->press();
        // In this setup 2 × 57 ticks bring MLine to 57, and closing saves that as the first line
        // of the settings file.
        for (int tick = 0; tick < 2 * 57; ++tick)
            w->Timer1->fire();
        QCOMPARE(w->MLine->text(), QStringLiteral("57"));
        // Closing in the middle of reading asks nothing.
        w->close();
        QCOMPARE(TestHome::read(f.home->settingsFile()), QByteArray("57\nVSlo\n1200\n200\n"));
        QCOMPARE(script::messages(), QStringList());
    }

    void quitSavesTheSettings()
    {
        f.start();
        f.w->Fast->select();
        // A QPointer, because quitting may delete the window; it then turns null, and the check
        // below accepts a deleted window as well as a hidden one.
        const QPointer<Window1> w = f.w;
        chooseMenuItem(f.w, QStringLiteral("FileQuit"));
        QVERIFY(!w || !w->isVisible());
        // Nothing was read, so the line is empty.
        QCOMPARE(TestHome::read(f.home->settingsFile()), QByteArray("\nFast\n4689\n245\n"));
    }

    void settingsThatCannotBeKept()
    {
        // A folder where the settings file belongs: the program starts with the defaults and
        // says which file it could not use, at start-up and again when closing.
        QVERIFY(QDir().mkpath(f.home->settingsFile()));
        f.start();
        QVERIFY(f.w->Slow->value());
        QCOMPARE(f.w->DimSlider->value(), 245);
        QCOMPARE(script::messages().size(), 1);
        QVERIFY2(script::messages().at(0).startsWith(QStringLiteral("Cannot read file ") +
                                                     f.home->settingsFile()),
                 qPrintable(script::messages().at(0)));
        f.w->close();
        QCOMPARE(script::messages().size(), 2);
        QVERIFY(script::messages().at(1).startsWith(QStringLiteral("Cannot write file ")));
        QVERIFY(QFileInfo(f.home->settingsFile()).isDir());
    }

    void existingShelfIsKept()
    {
        // A file placed under Documents/eBookshelf before start-up must come through byte for
        // byte.
        const QString kept =
            f.home->write(QStringLiteral("Documents/eBookshelf/kept.txt"), "a\tb\n");
        f.start();
        QCOMPARE(TestHome::read(kept), QByteArray("a\tb\n"));
    }

    void bookNamedAtStartUp()
    {
        const QString text = QStringLiteral("one two three four five six seven eight nine ten "
                                            "eleven twelve thirteen fourteen fifteen sixteen");
        const QString book = f.home->write(QStringLiteral("named.txt"), text.toUtf8());
        f.start(book);
        // The expected count comes from the same layOutRows call on the same text; rows > 1 makes
        // sure the sixteen words fill several rows, so the comparison tells something.
        const int rows = int(reading::layOutRows(text).size());
        QVERIFY(rows > 1);
        QCOMPARE(f.w->Book1->rowCount(), rows);
        QCOMPARE(f.w->TotalLines->text(), QString::number(rows));
        QVERIFY(f.w->Start->isEnabled());
        QVERIFY(f.w->Start->isDefault());
        // The loaded book is written to the current-book file as rowsOf renders the table, and no
        // file dialog was opened to get it.
        QCOMPARE(TestHome::read(f.home->currentBookFile()), AppFixture::rowsOf(f.w->Book1));
        QVERIFY(script::openDialogs().isEmpty());
    }

    void bookNamedOnTheCommandLine()
    {
        // The real program, with one of Qt's own options before the book.
        const QString book = f.home->write(QStringLiteral("named.txt"), "alpha beta gamma delta");
        QProcess quickleaf;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With QT_QPA_PLATFORM removed, only the -platform option picks the offscreen platform, so
        // the program has to accept Qt's own option and still find the book after it.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        quickleaf.setProcessEnvironment(environment);
        quickleaf.start(QStringLiteral(QUICKLEAF_BINARY),
                        {QStringLiteral("-platform"), QStringLiteral("offscreen"), book});
        QVERIFY(quickleaf.waitForStarted());
        // The expected file is a single line, so the four words must lay out as one row: its left
        // and right cells joined by a tab and ended by a line feed.
        const auto [left, right] = reading::layOutRows(u"alpha beta gamma delta").constFirst();
        QTRY_COMPARE_WITH_TIMEOUT(TestHome::read(f.home->currentBookFile()),
                                  left.toUtf8() + '\t' + right.toUtf8() + '\n', 20000);
        // The child is killed once the file has appeared and then waited for, so it does not
        // outlive the test.
        quickleaf.kill();
        quickleaf.waitForFinished();
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
