// The practice aids on the main window: the reading keys, the Practice menu, the pace on the
// speed slider and in its window, each eBookshelf book's place across runs, Gutenberg texts
// cut to their body, e-books from the open dialog, and books dropped on the window.
#include "appfixture.h"
#include "mainwindow/practice.h"
#include "reading/practice.h"
#include "reading/speedmodes.h"
#include "storage/readinglog.h"
#include "windows/appearancewindow.h"
#include "windows/pacewindow.h"
#include "windows/readinglogwindow.h"
#include "windows/savefile.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using namespace platform;

// Runs the practice aids against the whole program. Because of Start::ByTheTest, each test calls
// f.start() itself, so it can first write books or settings into the home, as
// eachBooksPlaceAcrossRuns and brokenPracticeFileIsNoObstacle do. Ticks are driven by calling
// Timer1->fire() by hand, and dialogs and messages go through the script queue, so each test runs
// step by step.
class TestPracticeWindow : public AppTest
{
    Q_OBJECT

public:
    TestPracticeWindow() : AppTest(Start::ByTheTest) {}

private:
    // A book of about a hundred rows, read up to row 3, column 0 (line 4).
    void readToRowThree()
    {
        // Start's first tick shows no cell, so eight ticks show seven cells. With two cells to a
        // row, those are rows 0 to 2 in both columns and then row 3, column 0.
        f.chooseSource(f.home->write(QStringLiteral("Documents/book.txt"), prose(400, "word")));
        f.w->Start->press();
        for (int tick = 0; tick < 8; ++tick)
            f.w->Timer1->fire();
        QCOMPARE(Module1::M, 3);
        QVERIFY(Module1::ColZeroFlag);
    }

    // The file is queued before the menu item is chosen, so the scripted open dialog answers with
    // it. Zero pending afterwards shows that the menu item did open a dialog and took the answer.
    void getFromShelf(const QString &file)
    {
        script::queueFile(file);
        chooseMenuItem(f.w, QStringLiteral("eBooksGetBookfromeBookshelf"));
        QCOMPARE(script::pending(), 0);
    }

    // Closes the program and starts it again in the same home.
    void restart()
    {
        // Closes the windows, lets the event loop turn once, and then delivers the deferred
        // deletions, so the old widgets are gone before the application object is reset. Module1
        // is reset before f.start(), so its static values do not carry over into the second run.
        QApplication::closeAllWindows();
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CommandRouter::instance().clear();
        f.app.reset();
        Module1::resetAll();
        f.start();
    }

    // Fake clocks: the steady one in `ms`, the wall one from noon UTC on.
    qint64 ms = 0;
    // Both clocks read ms, so advancing ms moves steady and wall time together. This needs
    // f.start() to have run first, because the Practice object is looked up on the window.
    void fakeClocks()
    {
        Practice *practice = f.w->findChild<Practice *>();
        QVERIFY(practice);
        ms = 0;
        practice->setClocks(
            [this] { return ms; },
            [this] { return QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).addMSecs(ms); });
    }

    // Ticks `count` times, `period` ms apart on the fake clock.
    void tick(int count, int period)
    {
        // ms grows before each fire, so every tick sees exactly period milliseconds since the one
        // before.
        for (int i = 0; i < count; ++i) {
            ms += period;
            f.w->Timer1->fire();
        }
    }

    // Reads the log file from disk, so only what the program actually wrote is seen.
    QList<storage::Stretch> logged() const
    {
        return storage::readStretches(f.home->preferences(QStringLiteral("readinglog.jsonl")))
            .stretches;
    }

private slots:
    void readingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("before"); // "reading" or "paused" at line 4, or "opened"
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("columnZero");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("line");

        // clang-format off
        QTest::newRow("space pauses")          << int(Qt::Key_Space) << "reading" << 3 << true  << false << true  << "4";
        // Space toggles: from paused it continues at the same cell, with the pause status hidden
        // again.
        QTest::newRow("space continues")       << int(Qt::Key_Space) << "paused"  << 3 << true  << true  << false << "4";
        QTest::newRow("right while reading")   << int(Qt::Key_Right) << "reading" << 3 << false << true  << false << "4";
        QTest::newRow("left while reading")    << int(Qt::Key_Left)  << "reading" << 2 << false << true  << false << "3";
        QTest::newRow("down while reading")    << int(Qt::Key_Down)  << "reading" << 4 << true  << true  << false << "5";
        QTest::newRow("up while reading")      << int(Qt::Key_Up)    << "reading" << 2 << true  << true  << false << "3";
        QTest::newRow("right while paused")    << int(Qt::Key_Right) << "paused"  << 3 << false << false << true  << "4";
        QTest::newRow("down while paused")     << int(Qt::Key_Down)  << "paused"  << 4 << true  << false << true  << "5";
        // Home goes back to before the first row with the timer running; MLine still reads 4 until
        // the next tick.
        QTest::newRow("home starts again")     << int(Qt::Key_Home)  << "paused"  << -1 << true << true  << false << "4";
        QTest::newRow("right before starting") << int(Qt::Key_Right) << "opened"  << 0 << true  << false << false << "1";
        // Before Start there is nothing behind the reader: Left and Space leave M at -1 and MLine
        // empty.
        QTest::newRow("left before starting")  << int(Qt::Key_Left)  << "opened"  << -1 << true << false << false << "";
        QTest::newRow("space before starting") << int(Qt::Key_Space) << "opened"  << -1 << true << false << false << "";
        // During reading, Return stops the timer and shows the pause status, just as Space does.
        QTest::newRow("return presses pause")  << int(Qt::Key_Return) << "reading" << 3 << true << false << true  << "4";
        // A letter is not a reading key: nothing moves and the timer runs on.
        QTest::newRow("a letter does nothing") << int(Qt::Key_W)     << "reading" << 3 << true  << true  << false << "4";
        // clang-format on
    }

    void readingKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, before);
        QFETCH(int, row);
        QFETCH(bool, columnZero);
        QFETCH(bool, running);
        QFETCH(bool, paused);
        QFETCH(QString, line);
        f.start();
        if (before == QLatin1String("opened")) {
            f.chooseSource(f.home->write(QStringLiteral("Documents/book.txt"), prose(400, "word")));
        } else {
            readToRowThree();
            if (before == QLatin1String("paused"))
                f.w->PauseContinue->press();
        }
        f.w->Book1->setFocus();
        // The key goes to Book1, which must still have the focus afterwards, so no key moves the
        // focus away from the book.
        QTest::keyClick(f.w->Book1, Qt::Key(key));
        QCOMPARE(Module1::M, row);
        QCOMPARE(Module1::ColZeroFlag, columnZero);
        QCOMPARE(f.w->Timer1->mode() != Timer::Off, running);
        QCOMPARE(f.w->PauseStatus->isVisible(), paused);
        QCOMPARE(f.w->MLine->text(), line);
        QCOMPARE(f.w->focusWidget(), static_cast<QWidget *>(f.w->Book1));
    }

    void aMoveKeepsThePace()
    {
        f.start();
        readToRowThree();
        f.w->Book1->setFocus();
        const int period = f.w->Timer1->period();
        QTest::keyClick(f.w->Book1, Qt::Key_Down);
        QTest::keyClick(f.w->Book1, Qt::Key_Right);
        QCOMPARE(f.w->Timer1->period(), period);
        // The next tick goes on from where the reader was put.
        f.w->Timer1->fire();
        QCOMPARE(Module1::M, 5);
        QVERIFY(Module1::ColZeroFlag);
        QCOMPARE(f.w->MLine->text(), QStringLiteral("6"));
        QCOMPARE(f.w->Book1->currentIndex(), f.w->Book1->model()->index(5, 0));
    }

    // Slow at 3735 is the bottom of Slow's range, so Minus drops into VSlo at 3668, with Low
    // showing 50. Two Plus presses climb back into Slow above 3735. At Fast's 4843, the top of the
    // slider, Equal leaves the value alone.
    void speedKeys()
    {
        f.start();
        f.setSpeed(f.w->Slow, 3735);
        f.w->Book1->setFocus();
        QTest::keyClick(f.w->Book1, Qt::Key_Minus);
        QCOMPARE(f.speedMode(), QStringLiteral("VSlo"));
        // RSpeed must follow the slider after the mode changes by key, not keep the old value.
        QCOMPARE(f.w->Slider1->value(), 3668);
        QCOMPARE(f.w->Low->text(), QStringLiteral("50"));
        QTest::keyClick(f.w->Book1, Qt::Key_Plus, Qt::ShiftModifier);
        QTest::keyClick(f.w->Book1, Qt::Key_Plus, Qt::ShiftModifier);
        QCOMPARE(f.speedMode(), QStringLiteral("Slow"));
        QVERIFY(f.w->Slider1->value() > 3735);
        QCOMPARE(Module1::RSpeed, f.w->Slider1->value());
        f.setSpeed(f.w->Fast, 4843);
        QTest::keyClick(f.w->Book1, Qt::Key_Equal);
        QCOMPARE(f.w->Slider1->value(), 4843);
    }

    // In a text field the reading keys only edit text: a typed space, then Left before it, Home
    // (still at the start) and a minus inserted there give "- ". Reading runs on at row 3.
    void aTextFieldKeepsItsKeys()
    {
        f.start();
        readToRowThree();
        f.w->StartLine->setFocus();
        QTest::keyClick(f.w->StartLine, Qt::Key_Space);
        QTest::keyClick(f.w->StartLine, Qt::Key_Left);
        QTest::keyClick(f.w->StartLine, Qt::Key_Home);
        QTest::keyClick(f.w->StartLine, Qt::Key_Minus);
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("- "));
        QCOMPARE(Module1::M, 3);
        QVERIFY(Module1::ColZeroFlag);
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
        QVERIFY(f.w->PauseStatus->isHidden());
    }

    // Keys that each control has no use for reach the reading: Space pauses, Home starts again and
    // Right moves a cell, whether the focus is on a slider, a radio button, a push button or the
    // window itself.
    void keysDriveTheReadingWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("columnZero");
        QTest::addColumn<bool>("running");

        // Keys the control has no use for.
        // clang-format off
        QTest::newRow("space on the speed slider") << "Slider1" << int(Qt::Key_Space) << 3 << true  << false;
        // The bracket is no reading key either, so with the slider focused it moves nothing and
        // the reading runs on.
        QTest::newRow("] on the speed slider")     << "Slider1" << int(Qt::Key_BracketRight) << 3 << true << true;
        QTest::newRow("space on a speed mode")     << "Medium"  << int(Qt::Key_Space) << 3 << true  << false;
        QTest::newRow("home on a speed mode")      << "Medium"  << int(Qt::Key_Home)  << -1 << true << true;
        QTest::newRow("space on the dim slider")   << "DimSlider" << int(Qt::Key_Space) << 3 << true << false;
        QTest::newRow("space on a push button")    << "UseLastSource" << int(Qt::Key_Space) << 3 << true << false;
        QTest::newRow("right on a push button")    << "UseLastSource" << int(Qt::Key_Right) << 3 << false << true;
        QTest::newRow("space on the window itself") << "Window1" << int(Qt::Key_Space) << 3 << true << false;
        QTest::newRow("right on the window itself") << "Window1" << int(Qt::Key_Right) << 3 << false << true;
        // clang-format on
    }

    void keysDriveTheReadingWhereverTheFocusIs()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(bool, columnZero);
        QFETCH(bool, running);
        f.start();
        readToRowThree();
        const QHash<QString, QWidget *> controls{{"Slider1", f.w->Slider1},
                                                 {"Medium", f.w->Medium},
                                                 {"DimSlider", f.w->DimSlider},
                                                 {"UseLastSource", f.w->UseLastSource},
                                                 {"Window1", f.w}};
        // A control name missing from the table would give a null target; QVERIFY stops the row
        // there.
        QWidget *target = controls.value(control);
        QVERIFY(target);
        const int speed = f.w->Slider1->value();
        const int dim = f.w->DimSlider->value();
        const QString mode = f.speedMode();
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(Module1::M, row);
        QCOMPARE(Module1::ColZeroFlag, columnZero);
        QCOMPARE(f.w->Timer1->mode() != Timer::Off, running);
        // The control itself did nothing with the key.
        QCOMPARE(f.w->Slider1->value(), speed);
        QCOMPARE(f.w->DimSlider->value(), dim);
        QCOMPARE(f.speedMode(), mode);
        // TotalLines still shows a count: the key did not unload the book.
        QCOMPARE(f.w->TotalLines->text().isEmpty(), false);
    }

    // The keys a slider or a radio button moves by are its own, also while reading: the
    // control moves and the reader goes on where it was.
    void aControlKeepsItsOwnKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("mode"); // the speed mode after the key
        QTest::addColumn<int>("speed");    // the speed slider after it

        // Slow mode at 4000, in 3735 to 4395.
        // clang-format off
        QTest::newRow("right on the speed slider")     << "Slider1" << int(Qt::Key_Right)    << "Slow" << 4001;
        QTest::newRow("left on the speed slider")      << "Slider1" << int(Qt::Key_Left)     << "Slow" << 3999;
        QTest::newRow("up on the speed slider")        << "Slider1" << int(Qt::Key_Up)       << "Slow" << 4001;
        QTest::newRow("down on the speed slider")      << "Slider1" << int(Qt::Key_Down)     << "Slow" << 3999;
        QTest::newRow("home on the speed slider")      << "Slider1" << int(Qt::Key_Home)     << "Slow" << 3735;
        QTest::newRow("end on the speed slider")       << "Slider1" << int(Qt::Key_End)      << "Slow" << 4395;
        QTest::newRow("page up on the speed slider")   << "Slider1" << int(Qt::Key_PageUp)   << "Slow" << 4020;
        QTest::newRow("page down on the speed slider") << "Slider1" << int(Qt::Key_PageDown) << "Slow" << 3980;
        // Very Slow and Slow above, Medium and Fast below.
        QTest::newRow("right from slow: at the end")   << "Slow"    << int(Qt::Key_Right)    << "Slow"   << 4000;
        // Arrows between the mode buttons change the mode, and the slider takes the value shown
        // for the new mode: 3735 in VSlo, 4689 in Fast.
        QTest::newRow("left from slow")                << "Slow"    << int(Qt::Key_Left)     << "VSlo"   << 3735;
        QTest::newRow("down from slow")                << "Slow"    << int(Qt::Key_Down)     << "Fast"   << 4689;
        QTest::newRow("up from slow: at the top")      << "Slow"    << int(Qt::Key_Up)       << "Slow"   << 4000;
        // On Auto, Right and Down change neither mode nor speed; only Down changes Man and
        // ScrollFlag, as checked below.
        QTest::newRow("right on automatic scrolling")  << "Auto"    << int(Qt::Key_Right)    << "Slow"   << 4000;
        QTest::newRow("down on automatic scrolling")   << "Auto"    << int(Qt::Key_Down)     << "Slow"   << 4000;
        // clang-format on
    }

    void aControlKeepsItsOwnKeys()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, mode);
        QFETCH(int, speed);
        f.start();
        readToRowThree();
        f.setSpeed(f.w->Slow, 4000);
        const QHash<QString, QWidget *> controls{
            {"Slider1", f.w->Slider1}, {"Slow", f.w->Slow}, {"Auto", f.w->Auto}};
        QWidget *target = controls.value(control);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(f.speedMode(), mode);
        QCOMPARE(f.w->Slider1->value(), speed);
        // The time to finish follows the slider once the key is let go.
        QCOMPARE(Module1::RSpeed, speed);
        // Down sets Man and clears ScrollFlag; Right leaves Man cleared and ScrollFlag set.
        if (control == QLatin1String("Auto")) {
            const bool down = key == Qt::Key_Down;
            QCOMPARE(f.w->Man->value(), down);
            QCOMPARE(Module1::ScrollFlag, !down);
        }
        QCOMPARE(Module1::M, 3);
        QVERIFY(Module1::ColZeroFlag);
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
        QVERIFY(f.w->PauseStatus->isHidden());
    }

    // The menu bar, once Alt gave it the focus, goes through its menus with the arrows.
    void theMenuBarKeepsItsKeys()
    {
        f.start();
        readToRowThree();
        // The menu bar is given the focus as Alt would give it, so Right, Left and Home move
        // through its menus, and the reading still stands at row 3 with the timer running.
        QMenuBar *bar = f.w->menuBar();
        bar->setFocus(Qt::MenuBarFocusReason);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home})
            QTest::keyClick(bar, key);
        QCOMPARE(Module1::M, 3);
        QVERIFY(Module1::ColZeroFlag);
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
    }

    // The dim slider moved by its keys is a change of the dim level as a drag's is: reading
    // stops and the line is offered to go on from, once, however long the key is held.
    void theDimSliderByItsKeys()
    {
        f.start();
        readToRowThree();
        QSignalSpy reloads(f.w, &ReadingView::currentBookReopened);
        const int dim = f.w->DimSlider->value();
        f.w->DimSlider->setFocus();
        for (int press = 0; press < 5; ++press) {
            // Press 0 is a real press and the rest are auto-repeats; the releases between them are
            // auto-repeats too, so the slider drops by five with no reload and with reading still
            // running.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), press > 0);
            QCoreApplication::sendEvent(f.w->DimSlider, &repeat);
            QCOMPARE(reloads.size(), 0);
            QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
            if (press < 4) {
                QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(),
                                   true);
                QCoreApplication::sendEvent(f.w->DimSlider, &repeatUp);
            }
        }
        QCOMPARE(f.w->DimSlider->value(), dim - 5);
        QTest::keyRelease(f.w->DimSlider, Qt::Key_Left);
        QCOMPARE(reloads.size(), 1);
        QCOMPARE(Module1::Z, dim - 5);
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Off));
        QCOMPARE(Module1::M, -1);
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("4"));
        QCOMPARE(f.w->LastTime->text(), QStringLiteral("4"));
        // A second press moves it on, and offers the same line again.
        QTest::keyClick(f.w->DimSlider, Qt::Key_Right);
        QCOMPARE(reloads.size(), 2);
        QCOMPARE(f.w->DimSlider->value(), dim - 4);
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("4"));
    }

    // A click leaves the focus where it was; Space then pauses instead of pressing the
    // button again, and Return presses the default button.
    void keysAfterAClickOnEachButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("runningAfterClick");
        QTest::addColumn<bool>("runningAfterKey");

        // A click on Start starts again and keeps running, so Space and Return pause it; a click
        // on PauseContinue pauses, so Space continues.
        QTest::newRow("space after start") << "Start" << int(Qt::Key_Space) << true << false;
        QTest::newRow("return after start") << "Start" << int(Qt::Key_Return) << true << false;
        QTest::newRow("space after pause")
            << "PauseContinue" << int(Qt::Key_Space) << false << true;
        // A book just opened waits for Start: Space has nothing to pause or continue.
        QTest::newRow("space after use last source")
            << "UseLastSource" << int(Qt::Key_Space) << false << false;
        QTest::newRow("space after choose new source")
            << "ChooseSource" << int(Qt::Key_Space) << false << false;
    }

    void keysAfterAClickOnEachButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, runningAfterClick);
        QFETCH(bool, runningAfterKey);
        f.start();
        const QString book =
            f.home->write(QStringLiteral("Documents/book.txt"), prose(400, "word"));
        f.chooseSource(book);
        f.w->Start->press();
        for (int tick = 0; tick < 8; ++tick)
            f.w->Timer1->fire();
        // ChooseSource opens the open dialog, so the book it should return is queued before the
        // click.
        if (button == QLatin1String("ChooseSource"))
            script::queueFile(book);
        const QHash<QString, PushButton *> buttons{{"Start", f.w->Start},
                                                   {"PauseContinue", f.w->PauseContinue},
                                                   {"UseLastSource", f.w->UseLastSource},
                                                   {"ChooseSource", f.w->ChooseSource}};
        PushButton *pushButton = buttons.value(button);
        QVERIFY(pushButton);
        QTest::mouseClick(pushButton, Qt::LeftButton);
        QCOMPARE(f.w->Timer1->mode() != Timer::Off, runningAfterClick);
        // A mouse click must not take the focus, or Space would press the same button again
        // instead of reaching the reading.
        QVERIFY(!pushButton->hasFocus());
        // After a click that keeps reading, three more ticks put the reader somewhere definite
        // before the key.
        for (int tick = 0; runningAfterClick && tick < 3; ++tick)
            f.w->Timer1->fire();
        const qsizetype dialogs = script::openDialogs().size();
        const int row = Module1::M;
        const bool columnZero = Module1::ColZeroFlag;
        // With no focus widget the key goes to the window itself.
        QWidget *focused = f.w->focusWidget() ? f.w->focusWidget() : f.w;
        QTest::keyClick(focused, Qt::Key(key));
        QCOMPARE(f.w->Timer1->mode() != Timer::Off, runningAfterKey);
        QCOMPARE(Module1::M, row);
        QCOMPARE(Module1::ColZeroFlag, columnZero);
        // The key must neither move the reader nor open another dialog.
        QCOMPARE(script::openDialogs().size(), dialogs);
    }

    // Return presses the default button wherever Tab has put the focus: the one the window's
    // handlers made it to lead the reader on.
    void returnPressesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("tabTo"); // a button, "six tabs", or nothing
        QTest::addColumn<QString>("outcome");

        QTest::newRow("at start-up") << "start-up"
                                     << ""
                                     << "open dialog";
        QTest::newRow("after six tabs at start-up") << "start-up"
                                                    << "six tabs"
                                                    << "open dialog";
        QTest::newRow("at start-up, Use Last Source reached with tab") << "start-up"
                                                                       << "UseLastSource"
                                                                       << "open dialog";
        QTest::newRow("book loaded, Start at Beginning reached with tab") << "loaded"
                                                                          << "Start"
                                                                          << "started";
        QTest::newRow("book loaded, Choose New Source reached with tab") << "loaded"
                                                                         << "ChooseSource"
                                                                         << "started";
        QTest::newRow("reading, Start at Beginning reached with tab") << "reading"
                                                                      << "Start"
                                                                      << "paused";
        QTest::newRow("reading, Choose New Source reached with tab") << "reading"
                                                                     << "ChooseSource"
                                                                     << "paused";
        QTest::newRow("a line typed, Return in its field") << "line typed"
                                                           << ""
                                                           << "line 20";
        QTest::newRow("a line typed, Start at Beginning reached with tab") << "line typed"
                                                                           << "Start"
                                                                           << "line 20";
    }

    void returnPressesTheDefaultButton()
    {
        QFETCH(QString, state);
        QFETCH(QString, tabTo);
        QFETCH(QString, outcome);
        f.start();
        const QString book =
            f.home->write(QStringLiteral("Documents/book.txt"), prose(400, "word"));
        if (state == QLatin1String("loaded")) {
            f.chooseSource(book);
        } else if (state == QLatin1String("reading")) {
            readToRowThree();
        } else if (state == QLatin1String("line typed")) {
            f.chooseSource(book);
            f.w->StartLine->setFocus();
            QTest::keyClicks(f.w->StartLine, QStringLiteral("20"));
        }
        // Tab moves the focus only in an active window, so the window is activated and the test
        // waits until it is before any tab.
        f.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.w));
        const auto tab = [] {
            QWidget *from = QApplication::focusWidget();
            QTest::keyClick(from ? from : QApplication::activeWindow(), Qt::Key_Tab);
        };
        const QHash<QString, PushButton *> buttons{{"Start", f.w->Start},
                                                   {"ChooseSource", f.w->ChooseSource},
                                                   {"UseLastSource", f.w->UseLastSource}};
        if (tabTo == QLatin1String("six tabs")) {
            for (int i = 0; i < 6; ++i)
                tab();
            // Where the tester's six tabs led: another push button than the default.
            auto *reached = qobject_cast<PushButton *>(QApplication::focusWidget());
            QVERIFY(reached && reached != f.w->ChooseSource);
        } else if (!tabTo.isEmpty()) {
            PushButton *button = buttons.value(tabTo);
            QVERIFY(button);
            // At most forty tabs, so a button outside the tab chain fails the QVERIFY below rather
            // than looping.
            for (int i = 0; i < 40 && !button->hasFocus(); ++i)
                tab();
            QVERIFY(button->hasFocus());
        }
        const qsizetype dialogs = script::openDialogs().size();
        // An empty answer lets the dialog that Return opens come back at once as cancelled.
        if (outcome == QLatin1String("open dialog"))
            script::queueFile(QString());
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : f.w;
        QTest::keyClick(focused, Qt::Key_Return);

        // Exactly one new dialog for the open-dialog outcome and none for the others, and no
        // message either way.
        QCOMPARE(script::openDialogs().size(), dialogs + (outcome == u"open dialog" ? 1 : 0));
        QCOMPARE(script::messages(), QStringList()); // no "No file found"
        if (outcome == QLatin1String("started")) {
            QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
            QCOMPARE(Module1::M, -1);
        } else if (outcome == QLatin1String("paused")) {
            QCOMPARE(f.w->Timer1->mode(), int(Timer::Off));
            QVERIFY(f.w->PauseStatus->isVisible());
            QCOMPARE(Module1::M, 3); // not started again
        } else if (outcome == QLatin1String("line 20")) {
            QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
            f.w->Timer1->fire();
            QCOMPARE(f.w->MLine->text(), QStringLiteral("20"));
        }
    }

    void menuItemsActWhateverHasTheFocus_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("columnZero");
        QTest::addColumn<bool>("running");

        // From row 3, column 0: back a cell reaches row 2, column 1; forward a cell reaches row 3,
        // column 1; lines move a row and keep column 0.
        QTest::newRow("pause") << "PracticePauseContinue" << 3 << true << false;
        QTest::newRow("back a cell") << "PracticeBackCell" << 2 << false << true;
        QTest::newRow("forward a cell") << "PracticeForwardCell" << 3 << false << true;
        QTest::newRow("back a line") << "PracticeBackLine" << 2 << true << true;
        QTest::newRow("forward a line") << "PracticeForwardLine" << 4 << true << true;
        QTest::newRow("beginning") << "PracticeBeginning" << -1 << true << true;
    }

    void menuItemsActWhateverHasTheFocus()
    {
        QFETCH(QString, item);
        QFETCH(int, row);
        QFETCH(bool, columnZero);
        QFETCH(bool, running);
        f.start();
        readToRowThree();
        // StartLine has the focus, and its empty text afterwards shows the menu item's shortcut
        // typed nothing into it.
        f.w->StartLine->setFocus();
        chooseMenuItem(f.w, item);
        QCOMPARE(Module1::M, row);
        QCOMPARE(Module1::ColZeroFlag, columnZero);
        QCOMPARE(f.w->Timer1->mode() != Timer::Off, running);
        QVERIFY(f.w->StartLine->text().isEmpty());
    }

    void paceOnTheSlider_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("tip");

        // Each mode at the top of its range gives the tooltip text shown; VSlo at 0 is the bottom
        // of the whole slider.
        QTest::newRow("very slow, top") << "VSlo" << 3735 << "197.6 words per minute";
        QTest::newRow("slow, top") << "Slow" << 4395 << "413.2 words per minute";
        QTest::newRow("medium, top") << "Medium" << 4689 << "803.8 words per minute";
        QTest::newRow("fast, top") << "Fast" << 4843 << "1592.3 words per minute";
        QTest::newRow("very slow, bottom") << "VSlo" << 0 << "50.0 words per minute";
    }

    void paceOnTheSlider()
    {
        QFETCH(QString, mode);
        QFETCH(int, value);
        QFETCH(QString, tip);
        f.start();
        f.setSpeed(mode == QLatin1String("VSlo")     ? f.w->VSlo
                   : mode == QLatin1String("Slow")   ? f.w->Slow
                   : mode == QLatin1String("Medium") ? f.w->Medium
                                                     : f.w->Fast,
                   value);
        QCOMPARE(f.w->Slider1->toolTip(), tip);

        // While the slider is dragged the tip follows it, before the value is taken.
        f.w->Slider1->setSliderDown(true);
        // A neighbouring value within the range: one above the minimum, or one below otherwise.
        const int other = value == f.w->Slider1->minimum() ? value + 1 : value - 1;
        f.w->Slider1->setSliderPosition(other);
        // The tooltip appears through the event loop, so QTRY polls until it shows.
        QTRY_VERIFY(QToolTip::isVisible());
        // While the slider is held down, the tip shows the pace for the slider position, before
        // the value is set.
        QCOMPARE(QToolTip::text(), reading::paceText(reading::paceForSlider(other)));
        f.w->Slider1->setSliderDown(false);
        // Once the slider is released, its tooltip property catches up with the text that was
        // shown.
        QTRY_COMPARE(f.w->Slider1->toolTip(), QToolTip::text());
    }

    void paceWindow()
    {
        f.start();
        f.setSpeed(f.w->Medium, 4689);
        chooseMenuItem(f.w, QStringLiteral("PracticePace"));
        PaceWindow *pace = existing<PaceWindow>();
        QVERIFY(pace && pace->isVisible());
        // Medium at 4689 sets 803.8 words a minute, as paceOnTheSlider shows for the same value.
        QCOMPARE(pace->paceSetLabel()->text(), QStringLiteral("803.8 words per minute"));
        QCOMPARE(pace->paceAchievedLabel()->text(), QStringLiteral("not reading"));

        readToRowThree();
        // Real time passes between these ticks, so the measured pace has an interval to divide by.
        for (int tick = 0; tick < 3; ++tick) {
            QTest::qWait(20);
            f.w->Timer1->fire();
        }
        // refresh() is called by hand, so the labels do not wait on any timer of the pace window.
        pace->refresh();
        QVERIFY2(pace->paceAchievedLabel()->text().endsWith(QStringLiteral(" words per minute")),
                 qPrintable(pace->paceAchievedLabel()->text()));
        f.w->PauseContinue->press();
        pace->refresh();
        QCOMPARE(pace->paceAchievedLabel()->text(), QStringLiteral("not reading"));

        // One window, however often it is asked for.
        chooseMenuItem(f.w, QStringLiteral("PracticePace"));
        // Asked for again, the same window comes back instead of a second one.
        QCOMPARE(existing<PaceWindow>(), pace);
    }

    void eachBooksPlaceAcrossRuns()
    {
        // The shelf books are written before f.start(), so they are on the shelf from the first
        // run.
        const QString a =
            f.home->write(QStringLiteral("Documents/eBookshelf/Alpha.txt"), shelfBook("alpha", 30));
        const QString b =
            f.home->write(QStringLiteral("Documents/eBookshelf/Beta.txt"), shelfBook("beta", 20));
        f.start();
        QVERIFY(!isMenuItemChecked(QStringLiteral("PracticeRememberPlaces")));
        chooseMenuItem(f.w, QStringLiteral("PracticeRememberPlaces"));
        QVERIFY(isMenuItemChecked(QStringLiteral("PracticeRememberPlaces")));
        QAction *item =
            f.w->menuBar()->findChild<QAction *>(QStringLiteral("PracticeRememberPlaces"));
        QVERIFY(item && item->isCheckable() && item->isChecked());

        getFromShelf(a);
        f.setSpeed(f.w->Fast, 4700);
        f.w->Start->press();
        for (int tick = 0; tick < 12; ++tick) // to line 6
            f.w->Timer1->fire();
        QCOMPARE(f.w->MLine->text(), QStringLiteral("6"));

        // Leaving Alpha stores its place. Beta has none, so the start line stays empty.
        getFromShelf(b); // never read: nothing to resume
        QVERIFY(f.w->StartLine->text().isEmpty());
        QVERIFY(f.w->LastTime->text().isEmpty());
        f.setSpeed(f.w->Medium, 4500);
        f.w->Start->press();
        for (int tick = 0; tick < 6; ++tick) // to line 3
            f.w->Timer1->fire();

        // The home is kept, so this checks what reached disk. Beta's place, never left for another
        // book, must have been stored when the program closed.
        restart();
        QVERIFY(isMenuItemChecked(QStringLiteral("PracticeRememberPlaces")));
        getFromShelf(a);
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("6"));
        QCOMPARE(f.w->LastTime->text(), QStringLiteral("6"));
        QCOMPARE(f.speedMode(), QStringLiteral("Fast"));
        QCOMPARE(f.w->Slider1->value(), 4700);
        // "Start with this line:" is the default button, and resumes at that line.
        QVERIFY(f.w->StartHere->isDefault());
        QTest::keyClick(f.w, Qt::Key_Return);
        f.w->Timer1->fire();
        QCOMPARE(f.w->MLine->text(), QStringLiteral("6"));

        getFromShelf(b); // left at line 3 when the program closed
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("3"));
        QCOMPARE(f.speedMode(), QStringLiteral("Medium"));
        QCOMPARE(f.w->Slider1->value(), 4500);

        // A book that has shrunk below its line starts afresh; its speed still comes back.
        f.home->write(QStringLiteral("Documents/eBookshelf/Alpha.txt"), shelfBook("alpha", 4));
        getFromShelf(a);
        QVERIFY(f.w->StartLine->text().isEmpty());
        QVERIFY(f.w->LastTime->text().isEmpty());
        QCOMPARE(f.speedMode(), QStringLiteral("Fast"));

        // Off, the eBookshelf empties the last line as it always has.
        chooseMenuItem(f.w, QStringLiteral("PracticeRememberPlaces"));
        getFromShelf(b);
        QVERIFY(f.w->StartLine->text().isEmpty());
        QVERIFY(f.w->LastTime->text().isEmpty());
        QCOMPARE(script::messages(), QStringList());
    }

    void noPlaceIsKeptWhileRememberingIsOff()
    {
        const QString a =
            f.home->write(QStringLiteral("Documents/eBookshelf/Alpha.txt"), shelfBook("alpha", 30));
        const QString b =
            f.home->write(QStringLiteral("Documents/eBookshelf/Beta.txt"), shelfBook("beta", 20));
        f.start();
        QVERIFY(!isMenuItemChecked(QStringLiteral("PracticeRememberPlaces")));
        getFromShelf(a);
        f.w->Start->press();
        // Same reading as eachBooksPlaceAcrossRuns, but with remembering off from the start.
        for (int tick = 0; tick < 12; ++tick) // to line 6
            f.w->Timer1->fire();
        getFromShelf(b); // leaves Alpha
        f.w->Start->press();
        for (int tick = 0; tick < 6; ++tick) // to line 3
            f.w->Timer1->fire();
        restart(); // leaves Beta
        // A fresh PracticeSettings on the program's own file shows that nothing was stored,
        // neither on leaving Alpha nor on closing with Beta.
        QVERIFY(storage::PracticeSettings(storage::practiceSettingsPath()).places().isEmpty());

        // Turned on now, there is nothing to come back to.
        chooseMenuItem(f.w, QStringLiteral("PracticeRememberPlaces"));
        getFromShelf(a);
        QVERIFY(f.w->StartLine->text().isEmpty());
        QVERIFY(f.w->LastTime->text().isEmpty());
        QCOMPARE(script::messages(), QStringList());
    }

    void aPlaceOnTheLastLineComesBack()
    {
        const QString a =
            f.home->write(QStringLiteral("Documents/eBookshelf/Alpha.txt"), shelfBook("alpha", 5));
        const QString b =
            f.home->write(QStringLiteral("Documents/eBookshelf/Beta.txt"), shelfBook("beta", 3));
        f.start();
        chooseMenuItem(f.w, QStringLiteral("PracticeRememberPlaces"));
        getFromShelf(a);
        f.w->Start->press();
        // Nine cells reach row 4, column 0, the fifth and last line of Alpha.
        for (int tick = 0; tick < 10; ++tick) // to line 5 of 5
            f.w->Timer1->fire();
        QCOMPARE(f.w->MLine->text(), QStringLiteral("5"));
        getFromShelf(b);
        getFromShelf(a);
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("5"));
        QCOMPARE(f.w->LastTime->text(), QStringLiteral("5"));
        QVERIFY(f.w->StartHere->isDefault());
        // Starting at the last line works: one tick puts the reader at row 4, column 0.
        QTest::keyClick(f.w, Qt::Key_Return);
        f.w->Timer1->fire();
        QCOMPARE(Module1::M, 4);
        QVERIFY(Module1::ColZeroFlag);
    }

    void aBookSavedOnTheShelfKeepsItsPlace()
    {
        f.start();
        chooseMenuItem(f.w, QStringLiteral("PracticeRememberPlaces"));
        readToRowThree();
        chooseMenuItem(f.w, QStringLiteral("eBooksSaveBookoneBookshelf"));
        auto *save = existing<SaveFile>();
        QVERIFY(save);
        QTest::keyClicks(save->eBookTitle, QStringLiteral("Saved"));
        save->SaveBookFile->press();
        QVERIFY(!save->isVisible());
        f.w->Timer1->fire(); // on to row 3, column 1: still line 4
        f.chooseSource(f.home->write(QStringLiteral("Documents/other.txt"), prose(50, "word")));
        getFromShelf(f.home->shelf(QStringLiteral("Saved.txt")));
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("4"));
    }

    void brokenPracticeFileIsNoObstacle()
    {
        // The same unreadable bytes as in the settings test, in the program's own practice file.
        f.home->write(QStringLiteral(".config/quickleaf/practice.ini"),
                      QByteArray("\xff\xfe[\x00r\x00]\x00\x01\x02", 10));
        f.start();
        QVERIFY(!isMenuItemChecked(QStringLiteral("PracticeRememberPlaces")));
        QVERIFY(!isMenuItemChecked(QStringLiteral("PracticeSkipGutenberg")));
        // Choosing an item over the broken file writes a new one with no message, and the new file
        // holds the setting.
        chooseMenuItem(f.w, QStringLiteral("PracticeSkipGutenberg"));
        QCOMPARE(script::messages(), QStringList());
        QVERIFY(TestHome::read(f.home->preferences(QStringLiteral("practice.ini")))
                    .contains("skipGutenbergHeaderAndFooter=true"));
    }

    void gutenbergTextsCutToTheirBody()
    {
        const QByteArray book = "The Project Gutenberg eBook of Tests\nLicence words here.\n"
                                "*** START OF THE PROJECT GUTENBERG EBOOK TESTS ***\n"
                                "Body alone.\n"
                                "*** END OF THE PROJECT GUTENBERG EBOOK TESTS ***\n"
                                "More licence words.\n";
        const QString file = f.home->write(QStringLiteral("Documents/pg.txt"), book);
        f.start();
        f.chooseSource(file);
        // Before the option is on, the licence text is part of the rows.
        QVERIFY(AppFixture::rowsOf(f.w->Book1).contains("Licence"));

        chooseMenuItem(f.w, QStringLiteral("PracticeSkipGutenberg"));
        QVERIFY(isMenuItemChecked(QStringLiteral("PracticeSkipGutenberg")));
        f.chooseSource(file);
        // With the option on, only the body between the start and end markers is laid out.
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rowLinesOf("Body alone.\n"));

        // The option survives a restart and still cuts the text.
        restart(); // remembered
        QVERIFY(isMenuItemChecked(QStringLiteral("PracticeSkipGutenberg")));
        f.chooseSource(file);
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rowLinesOf("Body alone.\n"));
    }

    void ebooksFromTheOpenDialog()
    {
        const QString page = f.home->write(
            QStringLiteral("Documents/page.html"),
            "<html><head><title>T</title><style>p{}</style></head>"
            "<body><h1>Heading</h1><p>One &amp; two.</p><script>no()</script></body></html>");
        f.start();
        f.chooseSource(page);
        const script::OpenDialog dialog = script::openDialogs().value(0);
        // Three file types, in order: plain text, all books, and EPUB with HTML.
        QCOMPARE(dialog.types.size(), 3);
        QCOMPARE(dialog.types[0].name, QStringLiteral("text"));
        QCOMPARE(dialog.types[0].suffixes, QStringList{QStringLiteral("txt")});
        QCOMPARE(dialog.types[1].name, QStringLiteral("All books"));
        QCOMPARE(dialog.types[1].suffixes,
                 (QStringList{"txt", "epub", "html", "htm", "xhtml", "pdf"}));
        QCOMPARE(dialog.types[2].name, QStringLiteral("EPUB and HTML books"));
        QCOMPARE(dialog.types[2].suffixes, (QStringList{"epub", "html", "htm", "xhtml"}));
        const QByteArray rows = AppFixture::rowsOf(f.w->Book1);
        // The heading and paragraph text are kept, with the entity turned into &; the script and
        // style contents are dropped.
        QVERIFY2(rows.contains("Heading") && rows.contains("One & two."), rows.constData());
        QVERIFY2(!rows.contains("no()") && !rows.contains("p{}"), rows.constData());

        // A broken book is told, and the view stays as it was.
        const QString broken =
            f.home->write(QStringLiteral("Documents/broken.epub"), "PK\x03\x04 not really");
        f.chooseSource(broken);
        // The rows stay as they were, and exactly one message names the file.
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(script::messages().size(), 1);
        QVERIFY2(script::messages()[0].startsWith(QStringLiteral("Cannot read file ") + broken),
                 qPrintable(script::messages()[0]));
    }

    void stretchesOfReadingAreLogged()
    {
        f.start();
        fakeClocks();
        f.chooseSource(
            f.home->write(QStringLiteral("Documents/Walden, 1854.txt"), prose(400, "word")));
        f.setSpeed(f.w->Medium, 4689); // 311 ms a cell
        f.w->Start->press();
        tick(33, 311);
        ms += 100;
        f.w->PauseContinue->press(); // a pause ends a stretch
        QList<storage::Stretch> log = logged();
        QCOMPARE(log.size(), 1);
        const storage::Stretch first = log[0];
        QCOMPARE(first.book, QStringLiteral("Walden, 1854.txt"));
        QCOMPARE(first.start, QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
        // 33 × 311 = 10263 ms, plus the 100 ms before the pause, gives 10363 ms, over the ten
        // seconds a stretch needs.
        QCOMPARE(first.durationMs, 33 * 311 + 100);
        QCOMPARE(first.lineStart, 1);
        QCOMPARE(first.lineEnd, 16);
        // Cells counts ticks, 33, while lineEnd comes from the 32 cells shown.
        QCOMPARE(first.cells, 33);
        // The words of the 32 cells shown, those of the first 16 rows, not the cells' 4.1666
        // words each that the speed labels count.
        QCOMPARE(first.words, double(AppFixture::rowsOf(f.w->Book1)
                                         .split('\n')
                                         .mid(0, 16)
                                         .join(' ')
                                         .simplified()
                                         .count(' ') +
                                     1));
        // The pace set is Medium's 803.8 words a minute, and at one tick every 311 ms the pace
        // achieved matches it.
        QCOMPARE(qRound(first.paceSet * 10), 8038);
        QCOMPARE(qRound(first.paceAchieved * 10), 8038);
        chooseMenuItem(f.w, QStringLiteral("PracticeReadingLog"));
        ReadingLogWindow *window = existing<ReadingLogWindow>();
        QVERIFY(window && window->isVisible());
        // The log window shows the same stretches as the file.
        QCOMPARE(window->stretches(), log);

        // Too short to count (under ten seconds); then a stretch that the program's closing
        // ends.
        f.w->PauseContinue->press();
        tick(32, 311);
        f.w->PauseContinue->press();
        QCOMPARE(logged().size(), 1);
        f.w->PauseContinue->press();
        // 20 ticks of 622 ms make 12440 ms, long enough, and at twice the period the pace achieved
        // is half.
        tick(20, 622); // half the pace achieved, however the slider is set
        f.w->close();
        log = logged();
        QCOMPARE(log.size(), 2);
        QCOMPARE(window->stretches(), log); // told as it was written
        QCOMPARE(log[1].lineStart, 33);
        // The achieved pace comes from the real time between ticks, not from the slider.
        QCOMPARE(qRound(log[1].paceAchieved * 10), qRound(reading::wordsPerMinute(622) * 10));
        QCOMPARE(script::messages(), QStringList());
    }

    void aLogThatCannotBeWrittenIsToldOnce()
    {
        // A folder at the log's path makes every write of the log fail.
        QDir().mkpath(f.home->preferences(QStringLiteral("readinglog.jsonl"))); // a folder
        f.start();
        fakeClocks();
        readToRowThree();
        for (int stretch = 0; stretch < 2; ++stretch) {
            // 40 ticks of 311 ms make 12440 ms, so each of the two stretches is long enough to be
            // written, and fails.
            tick(40, 311);
            f.w->PauseContinue->press();
            f.w->PauseContinue->press();
        }
        // Two failed writes, but only one message.
        QCOMPARE(script::messages().size(), 1);
        QVERIFY2(script::messages()[0].startsWith(QStringLiteral("Cannot write file ")),
                 qPrintable(script::messages()[0]));
        // Reading continues after the failure.
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
    }

    void startingAgainWhileReadingIsOneStretch()
    {
        f.start();
        fakeClocks();
        f.chooseSource(f.home->write(QStringLiteral("Documents/book.txt"), prose(400, "word")));
        f.setSpeed(f.w->Medium, 4689); // 311 ms a cell
        f.w->Start->press();
        tick(21, 311);
        // Start while reading begins again from the top without stopping the timer, so no stretch
        // ends here.
        f.w->Start->press(); // the timer runs on: reading has not stopped
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
        QVERIFY(logged().isEmpty());
        tick(21, 311);
        f.w->PauseContinue->press();
        const QList<storage::Stretch> log = logged();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].cells, 42);
        QCOMPARE(log[0].durationMs, 42 * 311);
        QCOMPARE(log[0].lineStart, 1);
        QCOMPARE(log[0].lineEnd, 10);
    }

    void aPauseOutlastsAFailedAndACancelledOpen()
    {
        f.start();
        readToRowThree();
        // A book that cannot be read: reading goes on.
        f.chooseSource(
            f.home->write(QStringLiteral("Documents/broken.epub"), "PK\x03\x04 not really"));
        // The failed open gives one message while the timer runs on.
        QCOMPARE(script::messages().size(), 1);
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
        f.w->PauseContinue->press();
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Off));
        // The dialog cancelled: the pause holds.
        f.chooseSource(QString());
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Off));
        QVERIFY(f.w->PauseStatus->isVisible());
        QCOMPARE(Module1::M, 3);
        QVERIFY(Module1::ColZeroFlag);
        QCOMPARE(script::messages().size(), 1);
    }

    void aBigShelfBookLoadsWithoutMovingTheReader()
    {
        // Big enough to be loaded behind the progress window, which lets the event loop run.
        QByteArray lines;
        // About 17 MiB of lines, so the shelf load goes through the progress window; reserve keeps
        // the array from growing repeatedly while it is built.
        lines.reserve(18 << 20);
        for (int row = 0; lines.size() < (17 << 20); ++row) {
            const QByteArray n = QByteArray::number(row);
            lines += "big book row " + n + " left\tand row " + n + " right\n";
        }
        const QString big = f.home->write(QStringLiteral("Documents/eBookshelf/Big.txt"), lines);
        f.start();
        // Long enough that reading is still under way when the load starts.
        f.chooseSource(f.home->write(QStringLiteral("Documents/book.txt"), prose(20000, "word")));
        f.w->Start->press();
        int ticksWhileLoading = 0;
        Timer *timer = f.w->Timer1;
        // Ticks as fast as the timer can, so one is due whenever the event loop runs.
        timer->Action = [&ticksWhileLoading, timer, tick = timer->Action] {
            if (WaitWindow *wait = existing<WaitWindow>(); wait && wait->isVisible())
                ++ticksWhileLoading;
            tick();
            timer->setPeriod(1);
        };
        timer->setPeriod(1);
        // QTRY lets the event loop run until at least one real tick has moved the reader.
        QTRY_VERIFY(Module1::M >= 1);
        QCOMPARE(timer->mode(), int(Timer::Multiple));

        getFromShelf(big);
        // No tick runs while the big book loads. Afterwards the reading is stopped before the
        // first row of the new book.
        QCOMPARE(ticksWhileLoading, 0);
        QCOMPARE(timer->mode(), int(Timer::Off));
        QCOMPARE(Module1::M, -1);
        QVERIFY(f.w->Book1->rowCount() > 100000);
        QCOMPARE(f.w->Book1->cell(0, 0), QStringLiteral("big book row 0 left"));
        QCOMPARE(script::messages(), QStringList());
    }

    void naturalRhythmWeighsEachCell()
    {
        f.start();
        f.chooseSource(f.home->write(
            QStringLiteral("Documents/book.txt"),
            "A short one. Then a much longer sentence follows here, with a clause; and "
            "more words to read, on and on, until it stops! Is that all? It is not: "
            "there is more text to come before the end of this little book of ours.\n"));
        f.setSpeed(f.w->Medium, 4689); // 311 ms a cell
        const int rows = f.w->Book1->rowCount();
        // Starts the book, collects the timer period after each cell up to twice the rows, stops
        // when the timer turns off at the end, and pauses so the next call starts fresh.
        const auto periods = [&] {
            QList<int> seen;
            f.w->Start->press();
            f.w->Timer1->fire(); // Start's first tick shows no cell
            for (int cell = 0; cell < 2 * rows; ++cell) {
                f.w->Timer1->fire();
                if (f.w->Timer1->mode() == Timer::Off)
                    break;
                seen << f.w->Timer1->period();
            }
            f.w->PauseContinue->press();
            return seen;
        };
        QVERIFY(!isMenuItemChecked(QStringLiteral("PracticeNaturalRhythm")));
        // With natural rhythm off, every cell gets the period set, 311 ms.
        for (int period : periods())
            QCOMPARE(period, 311);

        chooseMenuItem(f.w, QStringLiteral("PracticeNaturalRhythm"));
        QVERIFY(isMenuItemChecked(QStringLiteral("PracticeNaturalRhythm")));
        const QList<int> weighed = periods();
        QVERIFY(weighed.size() >= 2 * rows - 2);
        qint64 total = 0;
        for (int period : weighed) {
            // Weighed periods stay between 186 and 622 ms, and some are shorter and some longer
            // than 311.
            QVERIFY2(period >= 186 && period <= 622, qPrintable(QString::number(period)));
            total += period;
        }
        QVERIFY(*std::min_element(weighed.begin(), weighed.end()) < 311);
        QVERIFY(*std::max_element(weighed.begin(), weighed.end()) > 311);
        // The book as a whole takes the time the pace set gives it, give or take a
        // millisecond a cell for rounding.
        QVERIFY2(qAbs(total - 311 * weighed.size()) <= weighed.size(),
                 qPrintable(QStringLiteral("%1 ms for %2 cells").arg(total).arg(weighed.size())));

        // Off again, every cell gets the period set, though the weights are still known.
        chooseMenuItem(f.w, QStringLiteral("PracticeNaturalRhythm"));
        QVERIFY(!isMenuItemChecked(QStringLiteral("PracticeNaturalRhythm")));
        const QList<int> plain = periods();
        QVERIFY(plain.size() >= 2 * rows - 2);
        for (int period : plain)
            QCOMPARE(period, 311);
    }

    void droppedBooksOpen()
    {
        const QString book =
            f.home->write(QStringLiteral("Documents/dropped.txt"), prose(40, "word"));
        f.start();
        // Sends a drag enter and, only if it is accepted, a drop; returns whether the file was
        // taken.
        const auto drop = [this](const QString &path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            const QPoint at(100, 100);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.w, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.w, &dropped);
            return dropped.isAccepted();
        };
        // A .png name and a binary file with no suffix are refused.
        QVERIFY(!drop(f.home->write(QStringLiteral("Documents/picture.png"), "\x89PNG")));
        QVERIFY(!drop(f.home->write(QStringLiteral("Documents/program"),
                                    QByteArray("\x7f"
                                               "ELF\x02\x01\x01\0\0\0\0\0",
                                               12))));
        // A text file loads without the open dialog, and Start becomes the default button.
        QVERIFY(drop(book));
        QTRY_VERIFY(f.w->Book1->rowCount() > 0);
        QCOMPARE(f.w->Book1->cell(0, 0).left(6), QStringLiteral("word0 "));
        QVERIFY(script::openDialogs().isEmpty());
        QVERIFY(f.w->Start->isDefault());

        // Text that is not named .txt is read as text all the same.
        QVERIFY(drop(f.home->write(QStringLiteral("Documents/GPL-3"),
                                   "GNU GENERAL PUBLIC LICENSE\nVersion 3, 29 June 2007\n")));
        QTRY_COMPARE(f.w->Book1->cell(0, 0), QStringLiteral("GNU GENERAL PUBLIC "));
        QVERIFY(drop(f.home->write(QStringLiteral("Documents/README.md"), "# Read me first\n")));
        QTRY_COMPARE(f.w->Book1->cell(0, 0).trimmed(), QStringLiteral("# Read me first"));
        QVERIFY(script::openDialogs().isEmpty());
        QVERIFY(script::messages().isEmpty());
    }

    void appearanceChosenAndKept()
    {
        using reading::Face;
        using reading::Page;
        f.start();
        // Capitals, the widest text a book commonly holds.
        f.chooseSource(f.home->write(
            QStringLiteral("Documents/book.txt"),
            "THE SOFTWARE IS PROVIDED AS IS, WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
            "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A "
            "PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS BE LIABLE."));
        // The window's own page colour and text size, taken before anything is chosen, for the
        // last checks.
        const QColor designPage = f.w->Book1->palette().color(QPalette::Base);
        const double designSize = f.w->Book1->textSize();
        // Choosing something else writes nothing of the look.
        chooseMenuItem(f.w, QStringLiteral("PracticeSkipGutenberg"));
        QVERIFY(!TestHome::read(f.home->preferences(QStringLiteral("practice.ini")))
                     .contains("appearance"));

        chooseMenuItem(f.w, QStringLiteral("PracticeAppearance"));
        auto *window = existing<AppearanceWindow>();
        QVERIFY(window && window->isVisible());
        QVERIFY(window->pageButton(Page::Light)->value());
        QVERIFY(window->faceButton(Face::Sans)->value());
        // The OpenDyslexic button exists only when that font family is installed.
        QCOMPARE(window->faceButton(Face::OpenDyslexic) != nullptr,
                 QFontDatabase::families().contains(QStringLiteral("OpenDyslexic")));

        window->pageButton(Page::Dark)->click();
        QCOMPARE(f.w->appearance().page, Page::Dark);
        // A dark page is painted in 30,30,34.
        QCOMPARE(f.w->Book1->palette().color(QPalette::Base), QColor(30, 30, 34));
        // Drawn so: the page dark, the current cell's text light, the rest dimmed toward it.
        f.w->Start->press();
        // The first ticks may be a chapter's pause: this text is all capitals.
        for (int tick = 0; tick < 5 && Module1::M < 0; ++tick)
            f.w->Timer1->fire();
        const QImage shown = f.w->Book1->viewport()->grab().toImage();
        // A pixel near the bottom-right corner of the view shows the dark page colour.
        QCOMPARE(shown.pixelColor(shown.width() - 4, shown.height() - 4), QColor(30, 30, 34));
        QVERIFY(Module1::M >= 0);
        const QRect current = f.w->Book1->visualRect(
            f.w->Book1->model()->index(Module1::M, Module1::ColZeroFlag ? 0 : 1));
        int brightest = 0;
        for (int y = current.top(); y <= current.bottom(); ++y) {
            for (int x = current.left(); x <= current.right(); ++x)
                brightest = qMax(brightest, qGray(shown.pixel(x, y)));
        }
        // Within the current cell, the brightest gray above 200 shows its text drawn light on the
        // dark page.
        QVERIFY2(brightest > 200, qPrintable(QString::number(brightest)));

        window->faceButton(Face::Serif)->click();
        QCOMPARE(f.w->appearance(), (reading::Appearance{Page::Dark, Face::Serif}));
        // A wider face must not grow the text beyond the window's own size.
        QVERIFY(f.w->Book1->textSize() <= designSize);
        // Every cell whole in the face chosen.
        const QFontMetricsF metrics(f.w->Book1->font());
        for (int r = 0; r < f.w->Book1->rowCount(); ++r) {
            for (int c = 0; c < 2; ++c) {
                const QString text = f.w->Book1->cell(r, c);
                // Each cell's text plus 3 px must fit its column, or the cell counts as cut off.
                if (metrics.horizontalAdvance(text) + 3 > f.w->Book1->columnWidth(c))
                    QFAIL(qPrintable(QStringLiteral("\"%1\" is cut off").arg(text)));
            }
        }
        const QByteArray kept = TestHome::read(f.home->preferences(QStringLiteral("practice.ini")));
        // Page and face are written as page=dark and face=serif.
        QVERIFY2(kept.contains("page=dark") && kept.contains("face=serif"), kept.constData());

        restart(); // remembered
        QCOMPARE(f.w->appearance(), (reading::Appearance{Page::Dark, Face::Serif}));
        QCOMPARE(f.w->Book1->palette().color(QPalette::Base), QColor(30, 30, 34));

        // The window's own look again, as it was.
        chooseMenuItem(f.w, QStringLiteral("PracticeAppearance"));
        existing<AppearanceWindow>()->pageButton(Page::Light)->click();
        existing<AppearanceWindow>()->faceButton(Face::Sans)->click();
        QCOMPARE(f.w->Book1->palette().color(QPalette::Base), designPage);
        // Light and Sans bring back exactly the window's own colour and size.
        QCOMPARE(f.w->Book1->textSize(), designSize);
    }

    void spanLaysTheBookOutAgain()
    {
        f.start();
        QString text;
        // 300 sentences, so the book has many rows to lay out again.
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("Sentence %1 of a book read with a wider eye span. ").arg(i);
        f.chooseSource(f.home->write(QStringLiteral("Documents/span.txt"), text.toUtf8()));
        const int designRows = f.w->Book1->rowCount();
        f.w->Start->press();
        for (int tick = 0; tick < 40; ++tick)
            f.w->Timer1->fire();
        QVERIFY(Module1::M > 5);
        // The first word of the current cell, to check that the reader keeps its place after the
        // layout changes.
        const QString word =
            f.w->Book1->cell(Module1::M, Module1::ColZeroFlag ? 0 : 1).split(u' ').first();

        chooseMenuItem(f.w, QStringLiteral("PracticeAppearance"));
        auto *window = existing<AppearanceWindow>();
        // Span 24 is chosen before any change; 40 is then clicked.
        QVERIFY(window->spanButton(24)->value());
        window->spanButton(40)->click();
        QCOMPARE(f.w->appearance().span, 40);
        // Fewer rows of wider cells, each whole in the view, the reader at its word.
        QVERIFY(f.w->Book1->rowCount() < designRows * 3 / 4);
        QCOMPARE(f.w->TotalLines->text(), QString::number(f.w->Book1->rowCount()));
        int widest = 0;
        const QFontMetricsF metrics(f.w->Book1->font());
        for (int r = 0; r < f.w->Book1->rowCount(); ++r) {
            for (int c = 0; c < 2; ++c) {
                const QString cell = f.w->Book1->cell(r, c);
                widest = qMax(widest, int(cell.size()));
                // No cell is longer than 41 characters, and the widest is over 30, so the new span
                // is used.
                QVERIFY(cell.size() <= 41);
                if (metrics.horizontalAdvance(cell) + 3 > f.w->Book1->columnWidth(c))
                    QFAIL(qPrintable(QStringLiteral("\"%1\" is cut off").arg(cell)));
            }
        }
        QVERIFY(widest > 30);
        QVERIFY(f.w->Book1->cell(Module1::M, Module1::ColZeroFlag ? 0 : 1).contains(word));
        // Kept as the book in view, and the span for next time.
        QCOMPARE(TestHome::read(f.home->currentBookFile()), AppFixture::rowsOf(f.w->Book1));
        QVERIFY(TestHome::read(f.home->preferences(QStringLiteral("practice.ini")))
                    .contains("span=40"));

        restart();
        QCOMPARE(f.w->appearance().span, 40);
        f.w->UseLastSource->press();
        // UseLastSource loads exactly as many rows as the current-book file has lines.
        QCOMPARE(f.w->Book1->rowCount(),
                 int(TestHome::read(f.home->currentBookFile()).count('\n')));
        // A new book is laid out in the span chosen.
        f.chooseSource(f.home->write(QStringLiteral("Documents/again.txt"), text.toUtf8()));
        // A newly chosen book is also laid out at span 40.
        QVERIFY(f.w->Book1->rowCount() < designRows * 3 / 4);
    }
};

// A full application, since these tests build and paint widgets.
QTEST_MAIN(TestPracticeWindow)
#include "tst_practicewindow.moc"
