// The main window driven as a user would: buttons pressed, text typed, Return
// pressed, the pacing timer fired by hand.
#include "appfixture.h"
#include "mainwindow/window1.h"
#include "reading/module1.h"
#include "widgets/dialogs.h"
#include "windows/waitwindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QtTest>

using namespace platform;

namespace {

// Gathers the parts of a widget that were painted.
class PaintedRegion : public QObject
{
public:
    // Installs itself as an event filter on the widget, so every paint event the widget gets
    // passes through this object before the widget handles it.
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }

    // The union of every painted region seen so far. A caller clears it by assigning an empty
    // QRegion, which starts a fresh measurement.
    QRegion region;

    // True when no part of the rectangle is left once the painted region is taken away from it. An
    // empty rectangle is therefore always covered.
    bool covers(const QRect &rect) const { return (QRegion(rect) - region).isEmpty(); }

protected:
    // Only looks at events and never consumes them, so the widget still paints normally while its
    // regions are recorded.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        // Returning false lets the event go on to the widget.
        return false;
    }
};

} // namespace

// The window alone, without the application object's start-up around it.
class TestWindow1 : public AppTest
{
    Q_OBJECT

public:
    // Each test gets a fresh fixture, and setUp runs before every test slot.
    TestWindow1() : AppTest(Start::ByTheTest) {}

private:
    // Set in setUp for each test. The tests read Module1's static state alongside it, so both must
    // describe the same run.
    Window1 *w = nullptr;

    void setUp() override
    {
        w = shared<Window1>();
        w->show();
        // Later tests read geometry and grab pixels from the screen, which is only meaningful once
        // the window is really exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Every test starts from the content size that the layout tests call the design size.
        resizeTo(645, 511);
    }

    // Any entry still held by script::messages() at the end of a test makes that test fail.
    void tearDown() override { QCOMPARE(script::messages(), QStringList()); }

    // Sizes the content area as a user's drag would, then lets the size settle.
    void resizeTo(int width, int height, bool settleAfter = true)
    {
        // Asks for this content size. The window may then change it, for example by keeping a
        // minimum size or by deriving the width from the height.
        w->setContentSize(width, height);
        // The window system confirms a new size of a shown window asynchronously.
        QCoreApplication::processEvents();
        if (settleAfter)
            settle();
    }

    // Applies the resize rules, lets any events they cause run, then applies the rules again, so a
    // size change delivered by those events is settled too.
    void settle()
    {
        w->settleResize();
        QCoreApplication::processEvents();
        w->settleResize();
    }

    // Opens `text` as a book through "Choose New Source", the file chosen in its dialog.
    void loadText(const QString &text)
    {
        // Queues the written file so the file dialog opened by the button returns it without user
        // input.
        script::queueFile(f.home->write(QStringLiteral("book.txt"), text.toUtf8()));
        w->ChooseSource->press();
        // Zero pending means the dialog took the queued file. A nonzero count would mean the
        // button never asked for a file.
        QCOMPARE(script::pending(), 0);
        // The wait window must be gone, which shows the book was fully built before the checks on
        // rows and on the default button.
        QVERIFY(!shared<WaitWindow>()->isVisible());
        // After a load, Return is meant to start reading, so Start becomes the default button.
        QVERIFY(w->Start->isDefault());
    }

    // Words of 24 characters fill a cell each, so `count` rows take 2 * count words.
    void loadRows(int count)
    {
        // Row 0 gives "row000000-left-" padded with x to 24 characters and "row000000-right-"
        // padded with y to 24. leftJustified only pads here, so every word stays exactly 24
        // characters long.
        QString text;
        for (int r = 0; r < count; ++r)
            text += QStringLiteral("row%1-left-")
                        .arg(r, 6, 10, QLatin1Char('0'))
                        .leftJustified(24, u'x') +
                    u' ' +
                    QStringLiteral("row%1-right-")
                        .arg(r, 6, 10, QLatin1Char('0'))
                        .leftJustified(24, u'y') +
                    u' ';
        loadText(text);
        // Each row must hold exactly the two words written for it, one per column.
        QCOMPARE(w->Book1->rowCount(), count);
    }

    // The cell the highlight is on, or (-9, -9) when none.
    QPair<int, int> currentCell() const
    {
        // M is -1 before the first tick and can be -2 after "Start Here", and it reaches rowCount
        // past the end. All of these map to the (-9, -9) sentinel, which no real cell can equal.
        if (Module1::M < 0 || Module1::M >= w->Book1->rowCount())
            return {-9, -9};
        // ColZeroFlag set means the highlight is in column 0, the right-aligned left cell. Clear
        // means column 1.
        return {Module1::M, Module1::ColZeroFlag ? 0 : 1};
    }

    QColor textColourOf(int row, int column)
    {
        // The image only gives the painter a target. The result is the foreground colour the text
        // hook leaves in g, not any pixel.
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        CellGraphics g(painter, image.size(), Qt::magenta);
        // Calls the window's text-paint hook directly with a zero offset. Rows outside the book
        // can be asked for too, as paintsTheCurrentCell does.
        w->Book1_CellTextPaint(g, row, column, 0, 0);
        return g.foreColor();
    }

    // Whether the background hook paints a cell of the given size in the highlight, all of it.
    bool hasHighlight(int row, int column, QSize cell = {20, 20})
    {
        // Filled white first, so a corner the hook leaves unpainted can never match the highlight
        // colour by chance.
        QImage image(cell, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CellGraphics g(painter, image.size(), Qt::black);
        // The hook's own answer is only warned about, not checked. The pixels decide the result.
        const bool drew = w->Book1_CellBackgroundPaint(g, row, column);
        painter.end();
        if (!drew)
            qWarning("background hook answered false");
        const QColor highlight(250, 255, 211);
        // Checking two opposite corners catches a fill that covers only the top-left part of a
        // tall or wide cell.
        const bool top = image.pixelColor(0, 0) == highlight;
        const bool bottom = image.pixelColor(cell.width() - 1, cell.height() - 1) == highlight;
        if (top != bottom)
            qWarning("the highlight fills part of the cell");
        return top && bottom;
    }

    // What the window shows on the screen, as far as it has been painted: cells that were
    // not asked to repaint keep what they showed before.
    struct Screen
    {
        // A grab of the whole window, not just of the reading view, so cell rectangles must be
        // given in window coordinates.
        QImage image;
        Window1 *w;

        QRect cellRect(int row, int column) const
        {
            // visualRect is in viewport coordinates. mapTo turns its top-left corner into window
            // coordinates, so it lines up with the grabbed image.
            QRect r = w->Book1->visualRect(w->Book1->model()->index(row, column));
            r.moveTopLeft(w->Book1->viewport()->mapTo(w, r.topLeft()));
            return r;
        }
        bool highlighted(int row, int column) const
        {
            const QRect r = cellRect(row, column);
            // Samples one pixel inside the bottom-left corner. This stays clear of the cell's edge
            // and most likely of its glyphs, so it reads the background.
            return image.pixelColor(r.left() + 1, r.bottom() - 1) == QColor(250, 255, 211);
        }
        // The lowest grey level over the whole cell, 0 for black and 255 for white. Text painted
        // black brings it below 40, while grey text stays higher.
        int darkest(int row, int column) const
        {
            const QRect r = cellRect(row, column);
            int least = 255;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    least = qMin(least, qGray(image.pixel(x, y)));
            // A cell with no dark pixels returns 255, which is also the result for an all-white
            // cell.
            return least;
        }
    };

    // Lets whatever is pending reach the screen, until the reading view paints nothing more
    // of its own accord.
    void paintPending()
    {
        // Watches only the reading view's viewport. Paints of other controls do not count as
        // activity.
        PaintedRegion painted(w->Book1->viewport());
        // Up to 100 rounds of 20 ms, so roughly two seconds at most, before giving up.
        for (int round = 0; round < 100; ++round) {
            painted.region = QRegion();
            QTest::qWait(20);
            // A whole 20 ms round with no paint is taken as settled.
            if (painted.region.isEmpty())
                return;
        }
        QFAIL("the reading view keeps painting");
    }

    Screen screen()
    {
        // Delivers pending events first, so repaints that are already queued reach the screen
        // before the grab.
        QCoreApplication::processEvents();
        // Grabs from the screen, not from the widget. This shows what was actually drawn,
        // including cells that kept their old pixels because they were never asked to repaint.
        return {w->screen()->grabWindow(w->winId()).toImage(), w};
    }

    // Every cell of the rows shows as current exactly when it is the current cell.
    void checkShownCells(int rows)
    {
        // One grab serves every cell, so all of them are judged at the same moment.
        const Screen shown = screen();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 2; ++c) {
                const bool current = currentCell() == qMakePair(r, c);
                // A cell passes only if its highlight and its dark text both agree with whether it
                // is current. Dark text without the highlight, or the highlight without dark text,
                // fails too.
                if (shown.highlighted(r, c) != current || (shown.darkest(r, c) < 40) != current)
                    QFAIL(qPrintable(QStringLiteral("cell (%1, %2) shows as %3 with the current "
                                                    "cell at (%4, %5)")
                                         .arg(r)
                                         .arg(c)
                                         .arg(current ? QStringLiteral("not current")
                                                      : QStringLiteral("current"))
                                         .arg(currentCell().first)
                                         .arg(currentCell().second)));
            }
        }
    }

private slots:
    // Checks the state before any book is loaded: Slow mode with its range and labels, the dim
    // level 245, automatic scrolling, no current row (M is -1) and the timer off.
    void startsReadyForABook()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Quickleaf"));
        // Slow is the selected speed mode at start, so the slider uses Slow's range and the value
        // sits at its minimum.
        QVERIFY(w->Slow->value());
        QCOMPARE(w->Slider1->minimum(), 3735);
        QCOMPARE(w->Slider1->maximum(), 4395);
        QCOMPARE(w->Slider1->value(), 3735);
        QCOMPARE(Module1::RSpeed, 3735);
        QCOMPARE(w->Low->text(), QStringLiteral("200"));
        QCOMPARE(w->Hi->text(), QStringLiteral("400"));
        QVERIFY(w->Med->isHidden());
        QCOMPARE(w->DimSlider->value(), 245);
        QCOMPARE(Module1::Z, 245);
        // Start stays disabled until a book is loaded, and ChooseSource is the default button
        // instead.
        QVERIFY(!w->Start->isEnabled());
        QVERIFY(w->ChooseSource->isDefault());
        QVERIFY(!w->PauseContinue->isDefault());
        QVERIFY(w->PauseStatus->isHidden());
        QVERIFY(w->Auto->value());
        QVERIFY(Module1::ScrollFlag);
        QCOMPARE(Module1::M, -1);
        QCOMPARE(w->Timer1->mode(), int(Timer::Off));
        QCOMPARE(w->Timer1->period(), 100);
        QVERIFY(w->TotalLines->text().isEmpty());
        QVERIFY(w->MLine->text().isEmpty());
        QVERIFY(w->EditField1->text().isEmpty());
        QVERIFY(w->EditField2->text().isEmpty());
        QVERIFY(w->EditField1->isReadOnly());
        QVERIFY(w->Book2->isHidden());
        QVERIFY(w->ComboBox1->isHidden());
        QCOMPARE(w->Book1->columnAlignment(0), Qt::AlignRight);
        QCOMPARE(w->Book1->columnAlignment(1), Qt::AlignLeft);
    }

    void cannotShrinkBelowDesignSize()
    {
        // A request below the design size is refused. Both sides stay at least 645 by 511.
        resizeTo(300, 200);
        QVERIFY(w->contentWidth() >= 645);
        QVERIFY(w->contentHeight() >= 511);
    }

    void layoutAtDesignSize()
    {
        QCOMPARE(w->contentWidth(), 645);
        QCOMPARE(w->contentHeight(), 511);
        // At the design size the reading view and the right-hand controls keep their designed
        // positions. The other layout tests measure from these numbers.
        QCOMPARE(w->Book1->geometry(), QRect(20, 14, 411, 334));
        QCOMPARE(float(w->Book1->textSize()), 12.332308f);
        QCOMPARE(w->GroupBox1->x(), 444);
        QCOMPARE(w->VSlo->x(), 460);
        QCOMPARE(w->Medium->x(), 460);
        QCOMPARE(w->Slow->x(), 548);
        QCOMPARE(w->Fast->x(), 548);
        QCOMPARE(w->Slider1->x(), 442);
        QCOMPARE(w->DimSlider->x(), 442);
        QCOMPARE(w->StaticText14->x(), 443);
        QCOMPARE(w->StaticText15->x(), 443);
        QCOMPARE(w->StaticText16->x(), 441);
        QCOMPARE(w->EditField1->x(), 476);
        QCOMPARE(w->EditField2->x(), 543);
        QCOMPARE(w->Low->x(), 438);
        QCOMPARE(w->Med->x(), 549);
        QCOMPARE(w->Hi->x(), 603);
        // Controls kept by their left and bottom edges stay where they were designed.
        QCOMPARE(w->Start->geometry(), QRect(28, 359, 150, 22));
        QCOMPARE(w->StartLine->geometry(), QRect(337, 433, 60, 22));
        QCOMPARE(w->GroupBox2->geometry(), QRect(435, 357, 159, 72));
        QCOMPARE(w->TotalLines->geometry(), QRect(556, 471, 63, 20));
    }

    void layoutWhenTaller()
    {
        // Passes false so the state can be checked before the second round of the rules runs.
        resizeTo(645, 768, false);
        // While the size is still changing the estimate caption stands 2 pixels right.
        QCOMPARE(w->contentWidth(), 969);
        QCOMPARE(w->StaticText16->x(), 969 - 202);
        settle();
        QCOMPARE(w->contentWidth(), 969);
        QCOMPARE(w->contentHeight(), 768);
        // Start keeps its distance from the bottom edge: at the design size 511 - 152 = 359, which
        // is its designed y.
        QCOMPARE(w->Start->y(), 768 - 152);
        QCOMPARE(w->Book1->size(), QSize(727, 591));
        QCOMPARE(float(w->Book1->textSize()), 21.821539f);
        QCOMPARE(w->GroupBox1->x(), 768);
        QCOMPARE(w->Low->x(), 762);
        QCOMPARE(w->Med->x(), 873);
        QCOMPARE(w->Hi->x(), 927);
        QCOMPARE(w->StaticText16->x(), 969 - 204);
        QCOMPARE(w->EditField2->x(), 969 - 204 + 102);
        // The bottom controls follow the bottom edge and stay below the reading view.
        QVERIFY(w->Book1->geometry().bottom() < w->Start->y());
        // GroupBox2 moves down by exactly the height gained: 357 + 257 = 614.
        QCOMPARE(w->GroupBox2->y(), 357 + 768 - 511);
    }

    void widthFollowsHeight()
    {
        // The reading view's geometry at the design size.
        const QRect before = w->Book1->geometry();
        // Only a width is asked for, so the width is derived from the unchanged height of 511,
        // which gives 645 again.
        resizeTo(1200, 511);
        QCOMPARE(w->contentWidth(), 645);
        QCOMPARE(w->Book1->geometry(), before);
        // Running the rules again changes nothing.
        resizeTo(645, 511);
        settle();
        QCOMPARE(w->Book1->geometry(), before);
        // After settling, the estimate caption is back at its design position, with no leftover
        // 2-pixel shift.
        QCOMPARE(w->StaticText16->x(), 441);
    }

    void maximiseKeepsProportions()
    {
        // The available screen height decides the result, so the checks below accept any screen
        // size.
        w->maximise();
        QCoreApplication::processEvents();
        settle();
        // Allows for a screen whose available height is no taller than the design height.
        QVERIFY(w->contentHeight() > 511 || w->screen()->availableGeometry().height() <= 511);
        // Same rule as for the taller layout: width = height / 511 * 645, never below 645.
        QCOMPARE(w->contentWidth(), qMax(645, int(w->contentHeight() / 511.0 * 645)));
    }

    void readsFromTheBeginning()
    {
        loadText(QStringLiteral("The quick brown fox jumps over the lazy dog. It was the best "
                                "of times, it was the worst of times."));
        // The two-sentence text fills three rows.
        QCOMPARE(w->Book1->rowCount(), 3);
        // A real mouse click, so the button's clicked handling runs, not only its press logic.
        QTest::mouseClick(w->Start, Qt::LeftButton);
        // Start puts M at -1 with ColZeroFlag set, so the first tick shows no cell yet.
        QCOMPARE(Module1::M, -1);
        QVERIFY(Module1::ColZeroFlag);
        QCOMPARE(w->Timer1->mode(), int(Timer::Multiple));
        QVERIFY(w->PauseContinue->isDefault());
        QVERIFY(!w->Start->isDefault());

        // 2R + 2 ticks: nothing, then every cell, then past the end.
        const QList<QPair<int, int>> expected = {{-9, -9}, {0, 0}, {0, 1}, {1, 0},
                                                 {1, 1},   {2, 0}, {2, 1}, {-9, -9}};
        // Each tick moves the highlight one cell, column 0 then column 1 of a row. The last tick
        // steps past the final row and turns the timer off.
        for (int tick = 0; tick < expected.size(); ++tick) {
            QCOMPARE(w->Timer1->mode(), int(Timer::Multiple));
            w->Timer1->fire();
            QCOMPARE(currentCell(), expected[tick]);
        }
        QCOMPARE(w->Timer1->mode(), int(Timer::Off));
        // Past the end, M equals LastLine and MLine reads one more than the row count, here 4 for
        // 3 rows.
        QCOMPARE(Module1::M, Module1::LastLine);
        QCOMPARE(Module1::LinesLeft, -1);
        QCOMPARE(w->MLine->text(), QStringLiteral("4"));
        QCOMPARE(w->EditField1->text(), QStringLiteral(" "));
        QCOMPARE(w->EditField2->text(), QStringLiteral(" "));
    }

    void tickSetsLineAndEstimate()
    {
        loadRows(1000);
        w->Start->press();
        // Two ticks: the first leaves no cell current and the second lands on row 0, column 0,
        // which makes MLine read "1".
        w->Timer1->fire();
        w->Timer1->fire();
        QCOMPARE(w->MLine->text(), QStringLiteral("1"));
        QCOMPARE(Module1::LinesLeft, 999);
        // The tick sets the interval to 5000 minus the slider value: 5000 - 3735 = 1265 ms.
        QCOMPARE(w->Timer1->period(), 5000 - 3735);
        // Slow mode at 3735: 9302.3 * 999 / 3735 = 2488 s.
        QCOMPARE(Module1::RTimeLeft, 2488);
        // 2488 seconds is 41 whole minutes and under an hour, matching the "0" and "41" shown.
        QCOMPARE(w->EditField1->text(), QStringLiteral("0"));
        QCOMPARE(w->EditField2->text(), QStringLiteral("41"));

        // A slider change alters the next interval without restarting the timer.
        w->Fast->select();
        // 4843 is Fast's maximum, so the next tick's interval is 5000 - 4843 = 157 ms.
        w->Slider1->setValue(4843);
        QCOMPARE(w->Timer1->mode(), int(Timer::Multiple));
        w->Timer1->fire();
        // The timer kept running across the slider change, and only the period set by the next
        // tick reflects the new value.
        QCOMPARE(w->Timer1->period(), 157);
        // Fast's range starts at 4689, so 0 is clamped up to it.
        w->Slider1->setValue(0);
        QCOMPARE(w->Slider1->value(), 4689);
        w->VSlo->select();
        // In Very Slow mode 0 is in range, so the next tick's interval is 5000 - 0 = 5000 ms.
        w->Slider1->setValue(0);
        w->Timer1->fire();
        QCOMPARE(w->Timer1->period(), 5000);
        // At this setting the hours field is left as a single space, the same text shown past the
        // end of the book.
        QCOMPARE(w->EditField1->text(), QStringLiteral(" "));
    }

    void startHere_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("firstShownRow");
        QTest::newRow("first line") << "1" << true << -1 << 0;
        QTest::newRow("last line") << "5" << true << 3 << 4;
        // Beyond the last of 5 lines, reading does not start at all. Starting is also refused for
        // a number too large for 32 bits.
        QTest::newRow("one past the last") << "6" << false << -1 << -1;
        QTest::newRow("far past the last") << "99999999999999" << false << -1 << -1;
        // Text with no number, zero and negative numbers all give M = -2. Ticks first step through
        // the no-cell state and then show row 0, as when reading from the beginning.
        QTest::newRow("empty") << "" << true << -2 << 0;
        QTest::newRow("zero") << "0" << true << -2 << 0;
        QTest::newRow("not a number") << "abc" << true << -2 << 0;
        QTest::newRow("number then text") << "3rd" << true << 1 << 2;
        QTest::newRow("fraction keeps its line") << "2.9" << true << 0 << 1;
        QTest::newRow("fraction below 2") << "1.5" << true << -1 << 0;
        QTest::newRow("fraction past the last") << "5.5" << true << 3 << 4;
        QTest::newRow("negative") << "-3" << true << -2 << 0;
        // A value too negative for 32 bits is still treated as an invalid line, not wrapped into a
        // valid one.
        QTest::newRow("beyond 32 bits negative") << "-99999999999999" << true << -2 << 0;
    }

    void startHere()
    {
        QFETCH(QString, line);
        QFETCH(bool, starts);
        QFETCH(int, row);
        QFETCH(int, firstShownRow);
        loadRows(5);
        // Typing a character and erasing it leaves the field empty but edited, so StartHere still
        // becomes the default button for the empty case.
        if (line.isEmpty()) {
            QTest::keyClick(w->StartLine, Qt::Key_X);
            QTest::keyClick(w->StartLine, Qt::Key_Backspace);
        }
        QTest::keyClicks(w->StartLine, line);
        // Editing the start line hands the default button from Start to StartHere.
        QVERIFY(w->StartHere->isDefault());
        QVERIFY(!w->Start->isDefault());
        w->StartLine->setFocus();
        // Return in the line field presses StartHere, the current default button.
        QTest::keyClick(w->StartLine, Qt::Key_Return);
        if (!starts) {
            QCOMPARE(w->Timer1->mode(), int(Timer::Off));
            QCOMPARE(Module1::M, -1);
            return;
        }
        QCOMPARE(Module1::M, row);
        QVERIFY(!Module1::ColZeroFlag);
        QCOMPARE(w->Timer1->mode(), int(Timer::Multiple));
        QVERIFY(w->PauseContinue->isDefault());
        QVERIFY(!w->StartHere->isDefault());
        // Starting moves the focus out of the line field, so later key presses no longer edit it.
        QVERIFY(!w->StartLine->hasFocus());
        // The first cell shown is column 0 of the line asked for.
        int ticks = 0;
        // Fires up to five ticks until a row is shown. M = -2 needs two ticks and the other rows
        // need one.
        do {
            w->Timer1->fire();
        } while (currentCell().first < 0 && ++ticks < 5);
        QCOMPARE(currentCell(), qMakePair(firstShownRow, 0));
        QCOMPARE(w->MLine->text(), QString::number(firstShownRow + 1));
    }

    void returnPressesTheDefaultButton()
    {
        loadRows(5);
        QVERIFY(w->Start->isDefault());
        // Return on the window presses Start, the default button after a load.
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(w->Timer1->mode(), int(Timer::Multiple));
        // Now Pause/Continue is the default: Enter pauses, Enter again continues.
        QTest::keyClick(w->Book1, Qt::Key_Enter);
        QVERIFY(!w->PauseStatus->isHidden());
        QCOMPARE(w->Timer1->mode(), int(Timer::Off));
        // Return from another control, the slider, still reaches the default button and continues
        // reading.
        QTest::keyClick(w->Slider1, Qt::Key_Return);
        QVERIFY(w->PauseStatus->isHidden());
        QCOMPARE(w->Timer1->mode(), int(Timer::Multiple));
    }

    void pauseKeepsThePosition()
    {
        loadRows(5);
        w->Start->press();
        // Four ticks end on row 1, column 0.
        for (int i = 0; i < 4; ++i)
            w->Timer1->fire();
        const auto before = currentCell();
        // A pause only stops the timer. M and ColZeroFlag are untouched, so continuing resumes
        // from the same cell.
        w->PauseContinue->press();
        QCOMPARE(w->Timer1->mode(), int(Timer::Off));
        QVERIFY(!w->PauseStatus->isHidden());
        QCOMPARE(currentCell(), before);
        w->PauseContinue->press();
        QCOMPARE(w->Timer1->mode(), int(Timer::Multiple));
        QVERIFY(w->PauseStatus->isHidden());
        w->Timer1->fire();
        // The first tick after continuing moves to column 1 of the same row.
        QCOMPARE(currentCell(), qMakePair(before.first, 1));

        // After the end, each Continue runs one more tick, which moves one cell further
        // past the end and stops again.
        w->Start->press();
        for (int i = 0; i < 12; ++i)
            w->Timer1->fire();
        QCOMPARE(w->Timer1->mode(), int(Timer::Off));
        QCOMPARE(Module1::M, 5);
        // Each pair is the M and ColZeroFlag expected after one more continued tick past the end:
        // (5, column 1), then (6, column 0).
        const QList<QPair<int, bool>> afterEachContinue = {{5, false}, {6, true}};
        for (const auto &[row, column0] : afterEachContinue) {
            w->PauseContinue->press();
            QVERIFY(!w->PauseStatus->isHidden());
            w->PauseContinue->press();
            QCOMPARE(w->Timer1->mode(), int(Timer::Multiple));
            w->Timer1->fire();
            QCOMPARE(w->Timer1->mode(), int(Timer::Off));
            QCOMPARE(Module1::M, row);
            QCOMPARE(Module1::ColZeroFlag, column0);
        }
    }

    void pauseNeedsABook()
    {
        // Enabled by hand, because the button is not usable before a book is loaded.
        w->PauseContinue->setEnabled(true);
        w->PauseContinue->press();
        QVERIFY(w->PauseStatus->isHidden());
        // A total of "0" lines counts as no book either, so pausing still does nothing.
        w->TotalLines->setText(QStringLiteral("0"));
        w->PauseContinue->press();
        QVERIFY(w->PauseStatus->isHidden());
    }

    void automaticScrolling()
    {
        loadRows(200);
        w->Start->press();
        // Each tick scrolls from the position before its move: ten rows above the current
        // row from column 0, nine from column 1, never above the first row.
        for (int tick = 1; tick <= 2 * 30 + 3; ++tick) {
            // The state before the tick decides the scroll. For example, at row 20 column 0 the
            // view scrolls to 10, and at row 20 column 1 it scrolls to 11.
            const int row = Module1::M;
            const bool column0 = Module1::ColZeroFlag;
            w->Timer1->fire();
            // Below row 9 the view stays at the top.
            const int expected = row < 9 ? 0 : qMax(0, column0 ? row - 10 : row - 9);
            QCOMPARE(w->Book1->scrollPosition(), expected);
        }
        // 63 ticks end at 2 * 30 + 3, which is row 30, column 1.
        QCOMPARE(currentCell(), qMakePair(30, 1));
    }

    void manualScrolling()
    {
        loadRows(200);
        // Selecting Man clears ScrollFlag, so ticks no longer scroll the view.
        w->Man->select();
        QVERIFY(!Module1::ScrollFlag);
        w->Book1->setScrollPosition(50);
        w->Start->press();
        // Start scrolls back to the top even in manual mode.
        QCOMPARE(w->Book1->scrollPosition(), 0);
        w->Book1->setScrollPosition(20);
        for (int tick = 0; tick < 80; ++tick)
            w->Timer1->fire();
        // Eighty ticks leave the position the user chose alone.
        QCOMPARE(w->Book1->scrollPosition(), 20);
        w->Auto->select();
        // Switching back to automatic scrolling does not scroll at once. Only later ticks would.
        QCOMPARE(w->Book1->scrollPosition(), 20);
        QVERIFY(Module1::ScrollFlag);
    }

    void speedModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("hi");
        QTest::addColumn<bool>("med");
        // Very Slow is the one mode whose Med label is shown.
        QTest::newRow("very slow") << "VSlo" << 0 << 3735 << "50"
                                   << "200" << true;
        QTest::newRow("slow") << "Slow" << 3735 << 4395 << "200"
                              << "400" << false;
        QTest::newRow("medium") << "Medium" << 4395 << 4689 << "400"
                                << "800" << false;
        QTest::newRow("fast") << "Fast" << 4689 << 4843 << "800"
                              << "1500" << false;
    }

    void speedModes()
    {
        QFETCH(QString, mode);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, low);
        QFETCH(QString, hi);
        QFETCH(bool, med);
        RadioButton *buttons[] = {w->VSlo, w->Slow, w->Medium, w->Fast};
        const QStringList names = {"VSlo", "Slow", "Medium", "Fast"};
        // The data's mode name is looked up by its place in the names list, so the two lists must
        // stay in the same order.
        RadioButton *button = buttons[names.indexOf(mode)];
        // Coming from each other mode, the new range is in force before the value.
        for (RadioButton *from : buttons) {
            if (from == button)
                continue;
            from->select();
            // The value set is at an edge: Fast's maximum 4843 in Fast mode, and in the other
            // modes 0, clamped to that mode's minimum. A value left over from the old range would
            // show if the new range were applied after the value.
            w->Slider1->setValue(from == w->Fast ? 4843 : 0);
            // Clicks 5 pixels in from the left edge, at half height, to hit the button's indicator
            // and not only its label.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
            QVERIFY(button->value());
            QCOMPARE(w->Slider1->minimum(), minimum);
            QCOMPARE(w->Slider1->maximum(), maximum);
            // Very Slow puts the value at 3735, its maximum. Every other mode starts at its
            // minimum.
            QCOMPARE(w->Slider1->value(), mode == "VSlo" ? 3735 : minimum);
            QCOMPARE(Module1::RSpeed, w->Slider1->value());
            QCOMPARE(w->Low->text(), low);
            QCOMPARE(w->Hi->text(), hi);
            QCOMPARE(!w->Med->isHidden(), med);
            // Med always reads "100", whether it is shown or hidden.
            QCOMPARE(w->Med->text(), QStringLiteral("100"));
        }
        // Selecting again from code puts the mode in force again.
        w->Slider1->setValue(maximum);
        // Selecting a mode that is already selected still resets the value.
        button->select();
        QCOMPARE(w->Slider1->value(), mode == "VSlo" ? 3735 : minimum);
    }

    void estimateWaitsForTheFirstLine()
    {
        // No book and no line read, so MLine is empty and a slider change must leave both estimate
        // fields empty.
        w->Fast->select();
        w->Slider1->setValue(4700);
        QVERIFY(w->EditField1->text().isEmpty());
        QVERIFY(w->EditField2->text().isEmpty());
        w->MLine->setText(QStringLiteral("1"));
        Module1::LinesLeft = 1000;
        // Sets by hand the state a first tick would leave, without loading a book.
        Module1::M = 0;
        Module1::LastLine = 1001;
        w->Slow->select();
        w->Slider1->setValue(4000);
        QCOMPARE(w->EditField1->text(), QStringLiteral("0"));
        QCOMPARE(w->EditField2->text(), QStringLiteral("34"));
        // 2080 seconds is 34 whole minutes and under an hour, matching the "0" and "34" shown.
        QCOMPARE(Module1::RTimeLeft, 2080);
    }

    void sliderHoldsItsRange()
    {
        // Out-of-range values are clamped to Slow's range, 3735 to 4395, and RSpeed follows the
        // clamped value.
        w->Slider1->setValue(-50);
        QCOMPARE(w->Slider1->value(), 3735);
        w->Slider1->setValue(999999);
        QCOMPARE(w->Slider1->value(), 4395);
        QCOMPARE(Module1::RSpeed, 4395);
        // A drag reports one change, when the user lets go.
        int changes = 0;
        // Replaces the window's change handler with a counter.
        w->Slider1->ValueChanged = [&] { ++changes; };
        // While the slider is held down, moving its position reports nothing.
        w->Slider1->setSliderDown(true);
        w->Slider1->setSliderPosition(4000);
        w->Slider1->setSliderPosition(4100);
        QCOMPARE(changes, 0);
        w->Slider1->setSliderDown(false);
        // Releasing reports exactly one change, and the value is the last position reached.
        QCOMPARE(changes, 1);
        QCOMPARE(w->Slider1->value(), 4100);
    }

    void paintsTheCurrentCell()
    {
        // A book of one row: with more, the dim slider reloads the book.
        loadRows(1);
        // Two ticks put the highlight on row 0, column 0.
        w->Start->press();
        w->Timer1->fire();
        w->Timer1->fire();
        QCOMPARE(currentCell(), qMakePair(0, 0));
        // With more than one row this would reload the book and reset M, so the one-row book keeps
        // the current cell.
        w->DimSlider->setValue(200);
        QCOMPARE(Module1::Z, 200);
        // The current cell's text is black and every other cell's text is grey at the dim level Z,
        // including a row beyond the book.
        QCOMPARE(textColourOf(0, 0), QColor(0, 0, 0));
        QCOMPARE(textColourOf(0, 1), QColor(200, 200, 200));
        QCOMPARE(textColourOf(1, 0), QColor(200, 200, 200));
        w->Timer1->fire();
        QCOMPARE(textColourOf(0, 0), QColor(200, 200, 200));
        QCOMPARE(textColourOf(0, 1), QColor(0, 0, 0));

        // At Z = 200 no highlight is drawn. At 149 the current cell gets it and at 150 it is gone,
        // so the background is only filled below 150.
        QVERIFY(!hasHighlight(0, 1));
        w->DimSlider->setValue(149);
        QVERIFY(hasHighlight(0, 1));
        QVERIFY(!hasHighlight(0, 0));
        // Rows grow taller than 40 pixels in a big window; the whole cell is still filled.
        QVERIFY(hasHighlight(0, 1, QSize(w->Book1->width() / 2, 64)));
        w->DimSlider->setValue(150);
        QVERIFY(!hasHighlight(0, 1));
        w->DimSlider->setValue(0);
        // At dim level 0 the grey is 0 too, so every cell's text is black.
        QCOMPARE(textColourOf(1, 1), QColor(0, 0, 0));
    }

    void drawsWhatThePaintHooksSay()
    {
        // Set before the load so no reload happens later. At 100 the other cells' text is grey
        // 100, under the highlight limit.
        w->DimSlider->setValue(100);
        loadRows(3);
        w->Start->press();
        w->Timer1->fire();
        w->Timer1->fire();
        // A click selects a row, but the reading view never shows a selection.
        QTest::mouseClick(w->Book1->viewport(), Qt::LeftButton, {},
                          w->Book1->visualRect(w->Book1->model()->index(1, 0)).center());
        // Grabs the widget's own rendering, not the screen, so it shows what a full repaint of the
        // view draws.
        const QImage image = w->Book1->viewport()->grab().toImage();
        const QRect current = w->Book1->visualRect(w->Book1->model()->index(0, 0));
        const QRect other = w->Book1->visualRect(w->Book1->model()->index(1, 0));
        auto count = [&image](QRect r, QColor c) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += image.pixelColor(x, y) == c;
            return n;
        };
        auto darkest = [&image](QRect r) {
            int least = 255;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    least = qMin(least, qGray(image.pixel(x, y)));
            return least;
        };
        // More than half of the current cell shows the highlight. The rest may be text.
        QVERIFY(count(current, QColor(250, 255, 211)) > current.width() * current.height() / 2);
        QVERIFY(darkest(current) < 40);
        QCOMPARE(count(other, QColor(250, 255, 211)), 0);
        // Grey 100 text, with antialiasing, leaves the darkest pixel of the other cell between 95
        // and 200. This is neither black nor missing.
        QVERIFY(darkest(other) >= 95);
        QVERIFY(darkest(other) < 200);
        // The row clicked shows none of the palette's selection colour.
        QCOMPARE(count(other, w->Book1->palette().color(QPalette::Highlight)), 0);
    }

    void dimLevelReloadsTheBook()
    {
        // Fifty rows is enough for a dim change to reload the book.
        loadRows(50);
        // Nothing read yet: the reload offers no line.
        w->DimSlider->setValue(120);
        QCOMPARE(Module1::Z, 120);
        QVERIFY(w->StartLine->text().isEmpty());
        w->Start->press();
        // Thirteen ticks, 2 * 5 + 3, end at row 5, column 1, so MLine reads "6".
        for (int tick = 0; tick < 2 * 6 + 1; ++tick)
            w->Timer1->fire();
        QCOMPARE(w->MLine->text(), QStringLiteral("6"));
        // Clicking near the right end of the slider's track raises the value above 120.
        QTest::mouseClick(w->DimSlider, Qt::LeftButton, {}, QPoint(w->DimSlider->width() - 2, 8));
        QVERIFY(w->DimSlider->value() > 120);
        QCOMPARE(Module1::Z, w->DimSlider->value());
        // The reload stops reading and clears M, but keeps all 50 rows.
        QCOMPARE(w->Timer1->mode(), int(Timer::Off));
        QCOMPARE(Module1::M, -1);
        QCOMPARE(w->Book1->rowCount(), 50);
        QCOMPARE(w->TotalLines->text(), QStringLiteral("50"));
        // The last line read is kept, offered in StartLine and shown in LastTime.
        QCOMPARE(Module1::LastLineLastTime, QStringLiteral("6"));
        QCOMPARE(w->StartLine->text(), QStringLiteral("6"));
        QCOMPARE(w->LastTime->text(), QStringLiteral("6"));
        // Return takes the reader back to that line.
        QVERIFY(w->StartHere->isDefault());
        QTest::keyClick(w, Qt::Key_Return);
        w->Timer1->fire();
        QCOMPARE(currentCell(), qMakePair(5, 0));
    }

    void dimLevelOfASmallViewIsRepainted_data()
    {
        QTest::addColumn<int>("rows");

        // Zero rows and one row are the view sizes that get no reload.
        QTest::newRow("no book") << 0;
        QTest::newRow("a book of one row") << 1;
    }

    void dimLevelOfASmallViewIsRepainted()
    {
        QFETCH(int, rows);
        // Too small a view to reload: the new grey must still reach the screen.
        if (rows > 0)
            loadRows(rows);
        // The starting dim level is 245, so text starts out a light grey, above 150.
        QCOMPARE(Module1::Z, 245);
        // Waits for all pending paints to finish, so the watch below records only what the dim
        // change causes.
        paintPending();
        const Screen before = screen();
        if (rows > 0)
            QVERIFY(before.darkest(0, 0) > 150);

        const PaintedRegion painted(w->Book1->viewport());
        w->DimSlider->setValue(0);
        QCOMPARE(Module1::Z, 0);
        QCOMPARE(w->Book1->rowCount(), rows);
        const Screen after = screen();
        // The whole viewport must be repainted, so every cell's new grey reaches the screen.
        QVERIFY(painted.covers(w->Book1->viewport()->rect()));
        for (int r = 0; r < rows; ++r) {
            // Dim level 0 turns every cell's text black.
            QVERIFY(after.darkest(r, 0) < 40);
            QVERIFY(after.darkest(r, 1) < 40);
        }
    }

    void theHighlightFollowsEveryTick()
    {
        // The dim level is set before the load, so changing it cannot reload the book during the
        // ticks.
        w->DimSlider->setValue(100);
        loadRows(6);
        // No scrolling, so only the repaints of the old and the new cell move the highlight.
        w->Man->select();
        w->Start->press();
        // Fourteen ticks, 2 * 6 + 2, run from before the first cell to past the end of 6 rows.
        for (int tick = 1; tick <= 2 * 6 + 2; ++tick) {
            w->Timer1->fire();
            checkShownCells(6);
        }
    }

    void aTickRepaintsTheCellsItMovesBetween_data()
    {
        QTest::addColumn<int>("ticksBefore");
        // Cells are given as (column, row). Row -1 with column 1 means M = -1 with ColZeroFlag
        // clear, which is where one tick after Start leaves it.
        QTest::addColumn<QPoint>("from"); // (column, row)
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("clicked"); // a cell clicked before the tick; (-1, -1): none

        const QPoint none(-1, -1);
        // Six ticks reach row 2, column 0, and seven reach row 2, column 1. The next tick moves on
        // from there.
        QTest::newRow("inside a row") << 6 << QPoint(0, 2) << QPoint(1, 2) << none;
        QTest::newRow("on to the next row") << 7 << QPoint(1, 2) << QPoint(0, 3) << none;
        QTest::newRow("the first cell of the book") << 1 << QPoint(1, -1) << QPoint(0, 0) << none;
        // A click makes a cell the view's current one, which the view repaints of its own
        // accord when that changes; the tick must not count on it.
        QTest::newRow("inside a row, onto the cell clicked")
            << 6 << QPoint(0, 2) << QPoint(1, 2) << QPoint(1, 2);
        QTest::newRow("inside a row, a cell further on clicked")
            << 6 << QPoint(0, 2) << QPoint(1, 2) << QPoint(0, 4);
        QTest::newRow("on to the next row, onto the cell clicked")
            << 7 << QPoint(1, 2) << QPoint(0, 3) << QPoint(0, 3);
        QTest::newRow("on to the next row, a cell before clicked")
            << 7 << QPoint(1, 2) << QPoint(0, 3) << QPoint(0, 0);
    }

    void aTickRepaintsTheCellsItMovesBetween()
    {
        QFETCH(int, ticksBefore);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, clicked);
        w->DimSlider->setValue(100);
        loadRows(6);
        // No scrolling: a scroll would repaint the whole view.
        w->Man->select();
        w->Start->press();
        for (int tick = 0; tick < ticksBefore; ++tick)
            w->Timer1->fire();
        // Confirms the data row's starting cell before the measured tick.
        QCOMPARE(qMakePair(Module1::M, Module1::ColZeroFlag ? 0 : 1),
                 qMakePair(from.y(), from.x()));
        const auto cellRect = [this](QPoint cell) {
            return w->Book1->visualRect(w->Book1->model()->index(cell.y(), cell.x()));
        };
        // A click makes that cell the view's current index, which changes what the view repaints
        // on its own.
        if (clicked.x() >= 0)
            QTest::mouseClick(w->Book1->viewport(), Qt::LeftButton, {}, cellRect(clicked).center());
        // Waits until the click's own repaints and any others have finished before the watch below
        // starts.
        paintPending();

        const PaintedRegion painted(w->Book1->viewport());
        w->Timer1->fire();
        QCOMPARE(currentCell(), qMakePair(to.y(), to.x()));
        QCoreApplication::processEvents();
        // The new cell must be repainted by the tick itself, whether or not the view's current
        // index points there.
        QVERIFY(painted.covers(cellRect(to)));
        // There is no old cell to repaint when the tick starts from row -1.
        if (from.y() >= 0)
            QVERIFY(painted.covers(cellRect(from)));
        // Not the whole view: the rest stays as it was drawn.
        QVERIFY(!painted.covers(w->Book1->viewport()->rect()));
        const Screen shown = screen();
        QVERIFY(shown.highlighted(to.y(), to.x()));
        QVERIFY(shown.darkest(to.y(), to.x()) < 40);
        if (from.y() >= 0) {
            QVERIFY(!shown.highlighted(from.y(), from.x()));
            QVERIFY(shown.darkest(from.y(), from.x()) >= 95);
        }
    }

    void firstTickAfterStartHereShowsOneCell_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("line 50") << 50;
        QTest::newRow("line 300") << 300;
        QTest::newRow("line 1200") << 1200;
    }

    void firstTickAfterStartHereShowsOneCell()
    {
        QFETCH(int, line);
        // The dim level is set before the 1300 rows are loaded, so no reload happens later.
        w->DimSlider->setValue(100);
        loadRows(1300);
        QTest::keyClicks(w->StartLine, QString::number(line));
        // Starts at the line, with M = line - 2. The first tick shows (line - 1, 0) and the second
        // (line - 1, 1).
        QTest::keyClick(w->StartLine, Qt::Key_Return);
        // Cells drawn as current while a tick runs: the window may be painted in the
        // middle of a tick (a read-out redrawn at once paints everything pending).
        QList<QPair<int, int>> drawnCurrent;
        // Wraps the text hook. Each cell it paints in black is recorded, then the original result
        // is passed on.
        const auto paintText = w->Book1->CellTextPaint;
        w->Book1->CellTextPaint = [&](CellGraphics &g, int row, int column, int x, int y) {
            const bool drew = paintText(g, row, column, x, y);
            if (g.foreColor() == QColor(0, 0, 0))
                drawnCurrent << qMakePair(row, column);
            return drew;
        };
        for (int column = 0; column < 2; ++column) {
            // Only paints done during this tick are judged.
            drawnCurrent.clear();
            w->Timer1->fire();
            QCOMPARE(currentCell(), qMakePair(line - 1, column));
            // Any cell drawn black during the tick, even in a paint halfway through it, must be
            // the cell that ends up current.
            for (const auto &cell : std::as_const(drawnCurrent))
                QCOMPARE(cell, currentCell());
            const Screen shown = screen();
            QVERIFY(shown.highlighted(line - 1, column));
            // The other cell of the same row must show neither the highlight nor black text.
            QVERIFY(!shown.highlighted(line - 1, 1 - column));
            QVERIFY(shown.darkest(line - 1, column) < 40);
            QVERIFY(shown.darkest(line - 1, 1 - column) >= 95);
        }
    }

    void cellTextIsWholeAtEverySize_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("design size") << 511;
        QTest::newRow("taller") << 768;
        QTest::newRow("tallest") << 1100;
    }

    void cellTextIsWholeAtEverySize()
    {
        // Runs at the design height and at two taller sizes, where the text size grows with the
        // window.
        QFETCH(int, height);
        // Capitals are the widest text a book commonly holds.
        loadText(QStringLiteral(
            "THE SOFTWARE IS PROVIDED AS IS, WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
            "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A "
            "PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT "
            "HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION "
            "OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE "
            "SOFTWARE. EXCEPT FOR THE LIMITED RIGHT OF REPLACEMENT OR REFUND, TO THE EXTENT "
            "PERMITTED BY APPLICABLE LAW. EXCEPT AS PROVIDED, INCIDENTAL OR CONSEQUENTIAL "
            "DAMAGES, EVEN IF YOU GIVE NOTICE OF THE POSSIBILITY."));
        // Width 645 is asked for, but the width follows the height.
        resizeTo(645, height);
        // The text size is a pixel size, whatever the screen's resolution.
        QCOMPARE(QFontInfo(w->Book1->font()).pixelSize(), qRound(w->Book1->textSize()));
        const QFontMetricsF metrics(w->Book1->font());
        for (int r = 0; r < w->Book1->rowCount(); ++r) {
            for (int c = 0; c < 2; ++c) {
                // Checks every cell of both columns against its own column's width.
                const QString text = w->Book1->cell(r, c);
                // The list keeps 3 pixels between the text and the cell's outer edge.
                if (metrics.horizontalAdvance(text) + 3 > w->Book1->columnWidth(c))
                    QFAIL(qPrintable(QStringLiteral("\"%1\" is cut off").arg(text)));
            }
        }
    }

    void readingViewShowsItsFocus()
    {
        // Focus frames are usually drawn only in an active window, so the window is activated
        // first.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Gives the focus to another control, so the first grab shows the view without it.
        w->ChooseSource->setFocus();
        const QImage without = w->Book1->grab().toImage();
        w->Book1->setFocus();
        QVERIFY(w->Book1->hasFocus());
        const QImage with = w->Book1->grab().toImage();
        const int middle = with.height() / 2;
        // A pixel at the left edge and one at the top edge must both change with focus, which
        // means a frame is drawn around the view.
        QVERIFY(with.pixelColor(1, middle) != without.pixelColor(1, middle));
        QVERIFY(with.pixelColor(with.width() / 2, 1) != without.pixelColor(with.width() / 2, 1));
    }

    void noTickWhileABookIsBuilt()
    {
        loadRows(20);
        int ticksWhileBuilding = 0;
        // Ticks as fast as the timer can, so one is due whenever the event loop runs.
        w->Timer1->Action = [this, &ticksWhileBuilding] {
            if (shared<WaitWindow>()->isVisible())
                ++ticksWhileBuilding;
            w->Timer1_Action();
            w->Timer1->setPeriod(1);
        };
        w->Timer1->setPeriod(1);
        w->Start->press();
        // However busy the machine, reading gets under way before the book is built.
        QTRY_VERIFY(Module1::M >= 0);
        // Loading 30000 rows shows the wait window and runs the event loop, which gives any due
        // tick a chance to run.
        loadRows(30000);
        QCOMPARE(ticksWhileBuilding, 0);
        // The new load resets reading: no current row, MLine empty and the timer off.
        QCOMPARE(Module1::M, -1);
        QVERIFY(w->MLine->text().isEmpty());
        QCOMPARE(w->Timer1->mode(), int(Timer::Off));
    }

    void buildsRowsWithProgress()
    {
        QString text;
        for (int i = 0; i < 5000; ++i)
            text += QStringLiteral("word%1 ").arg(i);
        // Feeds the text straight to Module1 without a file dialog. addRows consumes it and
        // empties it.
        Module1::BigBook = text;
        w->addRows();
        QVERIFY(Module1::BigBook.isEmpty());
        // The rows are built into Book2, not into the visible reading view.
        QVERIFY(w->Book2->rowCount() > 1000);
        const int rows = w->Book2->rowCount();
        // Text in column 1 of the last row means that row is full, and LastLine then equals the
        // row count. Otherwise it is one less.
        const bool endedInColumn1 = !w->Book2->cell(rows - 1, 1).isEmpty();
        QCOMPARE(Module1::LastLine, endedInColumn1 ? rows : rows - 1);
        QVERIFY(!Module1::ProblemFlag);
        WaitWindow *wait = shared<WaitWindow>();
        // addRows leaves the wait window shown with its closing message, so the test closes it
        // itself.
        QVERIFY(wait->isVisible());
        QCOMPARE(wait->FeedbackMsg->text(), QStringLiteral("Almost finished!"));
        QVERIFY(wait->RowNo->text().isEmpty());
        QCOMPARE(wait->size(), QSize(294, 106));
        QCOMPARE(wait->StaticText1->text(),
                 QStringLiteral("Text is being prepared.\nThis will not take long."));
        wait->close();
    }

    void tabFollowsTheControlOrder()
    {
        QList<QWidget *> order;
        // Starts from the slider and stops on coming back to it, or after 30 steps if the chain
        // never returns.
        QWidget *start = w->Slider1;
        start->setFocus();
        QWidget *seen = start;
        for (int i = 0; i < 30; ++i) {
            order << seen;
            QTest::keyClick(seen, Qt::Key_Tab);
            // After each Tab the focus is read from the application, which may put it on a widget
            // inside a control.
            seen = QApplication::focusWidget();
            if (seen == start)
                break;
        }
        // The content's direct children, in the order findChildren returns them.
        const QList<QWidget *> creation =
            w->content()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        int last = -1;
        for (QWidget *widget : order) {
            const int at = creation.indexOf(widget);
            if (at < 0)
                continue; // inside a control, such as the list's viewport
            // Every control reached by Tab must come later in that order than the one reached
            // before it.
            if (at < last)
                QFAIL(qPrintable(QStringLiteral("tab order goes back to %1")
                                     .arg(QString::fromLatin1(widget->metaObject()->className()))));
            last = at;
        }
        // Both controls used to load and to start reading must be reachable by Tab.
        QVERIFY(order.contains(w->ChooseSource));
        QVERIFY(order.contains(w->StartLine));
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test, with the data
// functions feeding the tests of the same name.
QTEST_MAIN(TestWindow1)
#include "tst_window1.moc"
