// Controls and windows as the handlers rely on them: which user and code actions run
// Action, ValueChanged and TextChange, the default button that Return presses, the
// locks that keep controls in place while a window is resized, and the shared
// instance of a window class.
#include "widgets/controls.h"
#include "widgets/fonts.h"
#include "widgets/window.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QStyleOptionSlider>
#include <QtTest>

#include <functional>

using namespace platform;

namespace {

// Long enough for a settle timer that should not run any more to have run.
constexpr int QuietMs = 400;
// Upper bound for the QTRY waits on a settle that is expected to arrive. QTRY stops as soon as the
// value matches, so this only costs time on failure.
constexpr int ArrivalTimeoutMs = 5000;

// What the rows of the tables below do.
enum DefaultSetup {
    UsableDefault,
    DisabledDefault,
    HiddenDefault,
    NoDefault,
    // The OK button is made default and then set back to not default, leaving the window with
    // none.
    DefaultGivenUp,
    // OK is made default first, and then a button inside a group box of the same window takes the
    // role from it.
    DefaultMovedIntoBox
};
// The rows store these values as int and the test casts them back, e.g. SliderChange(change) in
// the switch.
enum SliderChange {
    DragByCode,
    DragBackToStart,
    DragWithMouse,
    ArrowKey,
    HeldArrowKey,
    ArrowKeyTappedThrice,
    KeyHeldAsTheFocusLeaves,
    KeyTheSliderDoesNotUse,
    SetValue,
    SetSameValue,
    SetBeyondMaximum,
    RaiseRange,
    LowerRange,
    LowerMaximum,
    RangeAroundValue
};
enum TextEdit { SetText, SetSameText, TypeLetters, Backspace, Clear, TypeOverSelection };

// A Window that counts calls of its two resize handlers and then runs an optional hook, so a test
// can act from inside a handler. The hook sees a count that already includes the current call.
class Form : public Window
{
public:
    int resizing = 0;
    int resized = 0;
    std::function<void(Form &)> onResizing;
    std::function<void(Form &)> onResized;

protected:
    void Event_Resizing() override
    {
        ++resizing;
        if (onResizing)
            onResizing(*this);
    }
    void Event_Resized() override
    {
        ++resized;
        if (onResized)
            onResized(*this);
    }
};

// An empty subclass, so shared<SharedForm>() hands out an instance of a type no other test asks
// for.
class SharedForm : public Window
{
};

// A Slider that can report where its handle is drawn, so the mouse test presses on the handle
// itself instead of at a guessed position.
class DraggableSlider : public Slider
{
public:
    using Slider::Slider;

    // The style maps the slider's option, filled from its current value and geometry, to the
    // handle rectangle; its centre comes back in slider coordinates.
    QPoint handleCentre() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
            .center();
    }
};

// Sets the content size before showing, waits until the window is exposed, and checks that showing
// kept the size. A failing QCOMPARE here returns from this helper only; the test is already marked
// failed, but the caller carries on.
void showForm(Window &form, int width = 400, int height = 300)
{
    form.setContentSize(width, height);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.contentWidth(), width);
    QCOMPARE(form.contentHeight(), height);
}

// A radio button reacts to clicks on its indicator and caption only, not its whole width.
void clickRadio(QRadioButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The indicator rectangle is in the button's own coordinates, which is what mouseClick expects
    // for its position.
    const QRect indicator =
        button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, indicator.center());
}

// The lambda captures count by reference, so the int must stay alive for as long as the button can
// run Action.
void countActions(PushButton *button, int &count)
{
    button->Action = [&count] { ++count; };
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function. qWait(0) lets close events finish, and sending
    // DeferredDelete explicitly deletes the objects queued with deleteLater before the next test
    // starts.
    void cleanup()
    {
        // Windows closed by a test are deleted before the next one starts.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- Push buttons and the default button -----------------------------------

    void pushButtonAction_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("actions");

        // A press from code runs Action even while the button is disabled. A mouse click on a
        // disabled button runs nothing, which makes it the only row with 0.
        QTest::newRow("pressed from code") << true << true << 1;
        QTest::newRow("pressed from code while disabled") << true << false << 1;
        QTest::newRow("clicked") << false << true << 1;
        QTest::newRow("clicked while disabled") << false << false << 0;
    }

    void pushButtonAction()
    {
        QFETCH(bool, byCode);
        QFETCH(bool, enabled);
        QFETCH(int, actions);

        Form form;
        auto *button = new PushButton(QStringLiteral("Go"), form.content());
        form.place(button, 10, 10, 80, 24, LockLeft | LockTop);
        int count = 0;
        countActions(button, count);
        showForm(form);
        button->setEnabled(enabled);

        if (byCode)
            button->press();
        else
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(count, actions);
    }

    // The default role is one per window, group boxes included: a, b and c share it within form,
    // while elsewhere, the default in another window, stays default through every step. Trace: a
    // becomes default, then b takes the role, then c inside the box takes it, and then c gives it
    // up and the form has none.
    void setDefaultMovesTheRoleWithinItsWindow()
    {
        Form form;
        auto *a = new PushButton(QStringLiteral("A"), form.content());
        auto *b = new PushButton(QStringLiteral("B"), form.content());
        auto *box = new QGroupBox(form.content());
        auto *c = new PushButton(QStringLiteral("C"), box);
        Form other;
        auto *elsewhere = new PushButton(QStringLiteral("Elsewhere"), other.content());
        elsewhere->setDefault(true);

        const auto defaults = [&] {
            return QList<bool>{a->isDefault(), b->isDefault(), c->isDefault(),
                               elsewhere->isDefault()};
        };
        a->setDefault(true);
        QCOMPARE(defaults(), QList<bool>({true, false, false, true}));
        b->setDefault(true);
        QCOMPARE(defaults(), QList<bool>({false, true, false, true}));
        c->setDefault(true);
        QCOMPARE(defaults(), QList<bool>({false, false, true, true}));
        c->setDefault(false);
        QCOMPARE(defaults(), QList<bool>({false, false, false, true}));
    }

    void returnPressesTheDefaultButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inTextField");

        QTest::newRow("Return in a text field") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter in a text field") << int(Qt::Key_Enter) << true;
        QTest::newRow("Return in a plain line edit") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter in a plain line edit") << int(Qt::Key_Enter) << false;
    }

    // Types 42 and then Return or Enter. Only the default button, Start, runs, and only once, and
    // the key is not added to the text. The plain QLineEdit rows show this holds without TextField
    // too.
    void returnPressesTheDefaultButton()
    {
        QFETCH(int, key);
        QFETCH(bool, inTextField);

        Form form;
        auto *start = new PushButton(QStringLiteral("Start"), form.content());
        auto *other = new PushButton(QStringLiteral("Other"), form.content());
        QLineEdit *field =
            inTextField ? new TextField(form.content()) : new QLineEdit(form.content());
        form.place(start, 10, 10, 80, 24, LockLeft | LockTop);
        form.place(other, 100, 10, 80, 24, LockLeft | LockTop);
        form.place(field, 10, 50, 120, 24, LockLeft | LockTop);
        int starts = 0;
        int others = 0;
        countActions(start, starts);
        countActions(other, others);
        start->setDefault(true);
        showForm(form);
        form.activateWindow();
        field->setFocus();

        QTest::keyClicks(field, QStringLiteral("42"));
        // The keypad's Enter key arrives with KeypadModifier, so it is sent that way; Return
        // carries no modifier.
        QTest::keyClick(field, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(starts, 1);
        QCOMPARE(others, 0);
        QCOMPARE(field->text(), QStringLiteral("42"));
    }

    // A button reached with Tab is pressed with Space; Return and Enter still press the
    // default button.
    void keysOnAButtonReachedWithTab_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("defaultPresses");
        QTest::addColumn<int>("focusedPresses");

        QTest::newRow("Return") << int(Qt::Key_Return) << 1 << 0;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 1 << 0;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << 1;
    }

    // Tab order follows creation order here (field, then Start, then Other), so two Tabs from the
    // field must end on Other. Space then presses Other only, while Return and Enter still press
    // Start, not the focused button.
    void keysOnAButtonReachedWithTab()
    {
        QFETCH(int, key);
        QFETCH(int, defaultPresses);
        QFETCH(int, focusedPresses);
        Form form;
        auto *field = new TextField(form.content());
        auto *start = new PushButton(QStringLiteral("Start"), form.content());
        auto *other = new PushButton(QStringLiteral("Other"), form.content());
        form.place(field, 10, 10, 80, 24, LockLeft | LockTop);
        form.place(start, 100, 10, 80, 24, LockLeft | LockTop);
        form.place(other, 190, 10, 80, 24, LockLeft | LockTop);
        int starts = 0;
        int others = 0;
        countActions(start, starts);
        countActions(other, others);
        start->setDefault(true);
        showForm(form);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(start, Qt::Key_Tab);
        QVERIFY(other->hasFocus());
        QTest::keyClick(other, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(starts, defaultPresses);
        QCOMPARE(others, focusedPresses);
    }

    void returnNeedsAUsableDefault_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("okPresses");
        QTest::addColumn<int>("cancelPresses");

        QTest::newRow("default enabled and shown") << int(UsableDefault) << 1 << 0;
        QTest::newRow("default disabled") << int(DisabledDefault) << 0 << 0;
        QTest::newRow("default hidden") << int(HiddenDefault) << 0 << 0;
        QTest::newRow("no default") << int(NoDefault) << 0 << 0;
        QTest::newRow("default given up") << int(DefaultGivenUp) << 0 << 0;
        QTest::newRow("default moved into a group box") << int(DefaultMovedIntoBox) << 0 << 1;
    }

    // Each row changes the default setup after showing and then presses Return in the field. Only
    // a default that is enabled and visible is pressed. With no default, or a disabled, hidden or
    // given-up one, Return presses nothing at all, not even another button.
    void returnNeedsAUsableDefault()
    {
        QFETCH(int, setup);
        QFETCH(int, okPresses);
        QFETCH(int, cancelPresses);

        Form form;
        auto *ok = new PushButton(QStringLiteral("OK"), form.content());
        auto *box = new QGroupBox(form.content());
        auto *cancel = new PushButton(QStringLiteral("Cancel"), box);
        // cancel is positioned directly in box coordinates; in this test only direct children of
        // form.content() go through form.place.
        cancel->setGeometry(10, 20, 80, 24);
        auto *field = new TextField(form.content());
        form.place(ok, 10, 10, 80, 24, LockLeft | LockTop);
        form.place(box, 10, 40, 200, 60, LockLeft | LockTop);
        form.place(field, 10, 110, 120, 24, LockLeft | LockTop);
        int oks = 0;
        int cancels = 0;
        countActions(ok, oks);
        countActions(cancel, cancels);
        showForm(form);

        // Every row except NoDefault starts with OK as default, and the later ifs then disable,
        // hide, drop or move that role. For example, DefaultMovedIntoBox ends with Cancel as
        // default, so Return counts 0 for OK and 1 for Cancel.
        if (setup != NoDefault)
            ok->setDefault(true);
        if (setup == DisabledDefault)
            ok->setEnabled(false);
        if (setup == HiddenDefault)
            ok->hide();
        if (setup == DefaultGivenUp)
            ok->setDefault(false);
        if (setup == DefaultMovedIntoBox)
            cancel->setDefault(true);

        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(oks, okPresses);
        QCOMPARE(cancels, cancelPresses);
    }

    // ---- Radio buttons ---------------------------------------------------------

    void radioSelectFromCode_data()
    {
        QTest::addColumn<bool>("alreadySelected");

        QTest::newRow("button not yet selected") << false;
        QTest::newRow("button already selected") << true;
    }

    // select() from code runs the button's Action exactly once, even when the button is already
    // selected. The Action already sees value() as true, so the state changes before Action runs.
    // The counters are reset after the initial selection so that only the call under test counts.
    void radioSelectFromCode()
    {
        QFETCH(bool, alreadySelected);

        QWidget parent;
        auto *a = new RadioButton(QStringLiteral("A"), &parent);
        auto *b = new RadioButton(QStringLiteral("B"), &parent);
        RadioButton::makeGroup({a, b});
        int aActions = 0;
        int bActions = 0;
        a->Action = [&] {
            ++aActions;
            QVERIFY(a->value());
        };
        b->Action = [&] { ++bActions; };
        (alreadySelected ? a : b)->select();
        aActions = bActions = 0;

        a->select();
        QCOMPARE(aActions, 1);
        QCOMPARE(bActions, 0);
        QVERIFY(a->value());
        QVERIFY(!b->value());
    }

    // A click on B moves the selection away from A and runs only B's Action. A second click on B
    // keeps the group's single selection.
    void radioUserClick()
    {
        Form form;
        auto *a = new RadioButton(QStringLiteral("A"), form.content());
        auto *b = new RadioButton(QStringLiteral("B"), form.content());
        form.place(a, 10, 10, 100, 24, LockLeft | LockTop);
        form.place(b, 10, 40, 100, 24, LockLeft | LockTop);
        RadioButton::makeGroup({a, b});
        int aActions = 0;
        int bActions = 0;
        a->Action = [&] { ++aActions; };
        b->Action = [&] { ++bActions; };
        a->select();
        showForm(form);
        aActions = bActions = 0;

        clickRadio(b);
        QCOMPARE(bActions, 1);
        QCOMPARE(aActions, 0);
        QVERIFY(b->value());
        QVERIFY(!a->value());

        // Clicking the selected button cannot leave the group without a selection.
        clickRadio(b);
        QVERIFY(b->value());
        QVERIFY(!a->value());
    }

    // Four buttons in a 2 x 2 grid: i % 2 picks the column (x 10 or 120) and i / 2 the row (y 10
    // or 40), so A and B sit on top with C and D below.
    void radioArrowsMoveTheSelection()
    {
        // Two rows of two, as the speed modes stand.
        Form form;
        QList<RadioButton *> buttons;
        QList<int> actions(4, 0);
        for (int i = 0; i < 4; ++i) {
            auto *button = new RadioButton(QString(QChar(u'A' + i)), form.content());
            form.place(button, 10 + 110 * (i % 2), 10 + 30 * (i / 2), 100, 24, LockLeft | LockTop);
            // actions is captured by reference and i by value, so each button bumps its own slot.
            button->Action = [&actions, i] { ++actions[i]; };
            buttons << button;
        }
        RadioButton::makeGroup({buttons[0], buttons[1], buttons[2], buttons[3]});
        buttons[0]->select();
        showForm(form);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Keys a button leaves alone go on to the controls around it.
        int passedOn = 0;
        // Counts key presses that reach the content widget, i.e. ones a radio button did not
        // accept and passed on to its parent. Returning false lets every event through unchanged.
        struct Watch : QObject
        {
            int &count;
            explicit Watch(int &c) : count(c) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::KeyPress;
                return false;
            }
        } watch(passedOn);
        form.content()->installEventFilter(&watch);
        actions.fill(0);
        buttons[0]->setFocus();

        // Sends the key to whatever holds focus, since focus moves with the selection, and returns
        // the index of the selected button, or -1 if none is selected.
        const auto press = [&](int key) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            for (int i = 0; i < 4; ++i) {
                if (buttons[i]->value())
                    return i;
            }
            return -1;
        };
        // Trace: Right moves A to B, and Down moves B to D. Down at the bottom edge and Right at
        // the right edge both leave D. Left gives C and Up gives A. B, D, C and A were each
        // selected once, so each Action ran once, and the edge presses were consumed rather than
        // passed on. W is not an arrow, so it alone reaches the content.
        QCOMPARE(press(Qt::Key_Right), 1);
        QVERIFY(buttons[1]->hasFocus());
        QCOMPARE(press(Qt::Key_Down), 3);
        QCOMPARE(press(Qt::Key_Down), 3); // at the edge: nothing, and the key goes no further
        QCOMPARE(press(Qt::Key_Right), 3);
        QCOMPARE(press(Qt::Key_Left), 2);
        QCOMPARE(press(Qt::Key_Up), 0);
        QCOMPARE(actions, (QList<int>{1, 1, 1, 1}));
        QCOMPARE(passedOn, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W);
        QCOMPARE(passedOn, 1);
    }

    // Groups come from makeGroup, not from parents. speed1, speed2 and scroll1 share a parent, but
    // the speed and scroll buttons form separate groups, while scroll2 in the box belongs with
    // scroll1. Each change, by click or by code, only switches within its own group.
    void radioGroupsStayApart()
    {
        Form form;
        auto *speed1 = new RadioButton(QStringLiteral("Slow"), form.content());
        auto *speed2 = new RadioButton(QStringLiteral("Fast"), form.content());
        auto *scroll1 = new RadioButton(QStringLiteral("Auto"), form.content());
        // A group may span parents: this one sits in a box.
        auto *box = new QGroupBox(form.content());
        auto *scroll2 = new RadioButton(QStringLiteral("Manual"), box);
        scroll2->setGeometry(10, 20, 100, 24);
        form.place(speed1, 10, 10, 100, 24, LockLeft | LockTop);
        form.place(speed2, 10, 40, 100, 24, LockLeft | LockTop);
        form.place(scroll1, 200, 10, 100, 24, LockLeft | LockTop);
        form.place(box, 200, 40, 150, 60, LockLeft | LockTop);
        RadioButton::makeGroup({speed1, speed2});
        RadioButton::makeGroup({scroll1, scroll2});
        showForm(form);

        const auto states = [&] {
            return QList<bool>{speed1->value(), speed2->value(), scroll1->value(),
                               scroll2->value()};
        };
        speed1->select();
        scroll1->select();
        QCOMPARE(states(), QList<bool>({true, false, true, false}));
        clickRadio(speed2);
        QCOMPARE(states(), QList<bool>({false, true, true, false}));
        clickRadio(scroll2);
        QCOMPARE(states(), QList<bool>({false, true, false, true}));
        speed1->select();
        QCOMPARE(states(), QList<bool>({true, false, false, true}));
        scroll1->select();
        QCOMPARE(states(), QList<bool>({true, false, true, false}));
    }

    // ---- Captions that do not fit ---------------------------------------------

    void captionsSetSmallerToFit_data()
    {
        QTest::addColumn<int>("pixels");      // the caption's size
        QTest::addColumn<double>("overflow"); // its width over the label's
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("fits");

        // width is the text's advance divided by overflow, so 1.08 makes the label about 7%
        // narrower than the caption. At 20 px, 0.9 fits as is and 1.08 shrinks and fits. At 24 px,
        // 1.6 would need about 62% of the size, but the size may not drop below 18 px, so it still
        // overflows. At 12 px, 1.1 may not shrink at all because of the cap height floor.
        QTest::newRow("a caption that fits keeps its size") << 20 << 0.9 << false << true;
        QTest::newRow("a little too wide: a little smaller") << 20 << 1.08 << true << true;
        QTest::newRow("far too wide: three quarters at most") << 24 << 1.6 << true << false;
        QTest::newRow("never under the smallest capitals") << 12 << 1.1 << false << false;
    }

    // Checks four things after fitCaptions. First, whether the size went down. Second, that it
    // stays at or above three quarters of the start in integer arithmetic (24 gives 18, 20 gives
    // 15, 12 gives 9). Third, that the cap height is not below SmallestCapHeight. Fourth, whether
    // the text now fits the label width.
    void captionsSetSmallerToFit()
    {
        QFETCH(int, pixels);
        QFETCH(double, overflow);
        QFETCH(bool, smaller);
        QFETCH(bool, fits);
        Form form;
        auto *label = new QLabel(QStringLiteral("Sehr langsam"), form.content());
        QFont font = label->font();
        font.setPixelSize(pixels);
        label->setFont(font);
        // The int cast truncates, so the width can be up to one pixel under the exact quotient.
        const int width = int(label->fontMetrics().horizontalAdvance(label->text()) / overflow);
        form.place(label, 10, 10, width, 40, LockLeft | LockTop);
        fitCaptions(&form);
        const QFont set = label->font();
        QCOMPARE(set.pixelSize() < pixels, smaller);
        QVERIFY(set.pixelSize() >= pixels * 3 / 4);
        QVERIFY(QFontMetricsF(set).capHeight() >= SmallestCapHeight);
        QCOMPARE(label->fontMetrics().horizontalAdvance(label->text()) <= width, fits);
    }

    // ---- Slider ----------------------------------------------------------------

    void sliderValueChanged_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("reports");
        QTest::addColumn<int>("value");

        // The slider starts at 10 in 0..100.
        QTest::newRow("drag by code ends in one report") << int(DragByCode) << 1 << 40;
        // Moving the handle away and back with the slider down ends where it started, so releasing
        // reports nothing.
        QTest::newRow("drag back to the start reports nothing") << int(DragBackToStart) << 0 << 10;
        // The -1 is replaced in the test by the value the mouse actually reached, which depends on
        // the style's geometry.
        QTest::newRow("drag with the mouse ends in one report") << int(DragWithMouse) << 1 << -1;
        QTest::newRow("arrow key") << int(ArrowKey) << 1 << 11;
        // Four presses, the last three marked as repeats, move the value from 10 to 14 and report
        // once, at the final release.
        QTest::newRow("arrow key held ends in one report") << int(HeldArrowKey) << 1 << 14;
        QTest::newRow("arrow key tapped thrice") << int(ArrowKeyTappedThrice) << 3 << 13;
        // Two presses reach 12; moving the focus elsewhere while the key is still down ends the
        // hold and gives the one report.
        QTest::newRow("key held as the focus leaves") << int(KeyHeldAsTheFocusLeaves) << 1 << 12;
        QTest::newRow("a key the slider does not use, then an arrow")
            << int(KeyTheSliderDoesNotUse) << 1 << 11;
        QTest::newRow("value set by code") << int(SetValue) << 1 << 50;
        QTest::newRow("same value set by code") << int(SetSameValue) << 0 << 10;
        QTest::newRow("value beyond the maximum is held at it")
            << int(SetBeyondMaximum) << 1 << 100;
        // A new range that excludes the value pulls it to the nearest bound: 10 becomes 20 for
        // 20..100, 5 for 0..5, and 3 for a maximum of 3. The range 5..50 keeps 10 and reports
        // nothing.
        QTest::newRow("range raised above the value") << int(RaiseRange) << 1 << 20;
        QTest::newRow("range lowered below the value") << int(LowerRange) << 1 << 5;
        QTest::newRow("maximum lowered below the value") << int(LowerMaximum) << 1 << 3;
        QTest::newRow("range still holding the value") << int(RangeAroundValue) << 0 << 10;
    }

    // ValueChanged is assigned only after the slider is set to 10, so the setup itself is not
    // counted. seen holds the value at the last report and must equal the final value whenever
    // there was one.
    void sliderValueChanged()
    {
        QFETCH(int, change);
        QFETCH(int, reports);
        QFETCH(int, value);

        Form form;
        auto *slider = new DraggableSlider(form.content());
        form.place(slider, 10, 10, 300, 24, LockLeft | LockTop);
        slider->setRange(0, 100);
        slider->setValue(10);
        int count = 0;
        int seen = -1;
        slider->ValueChanged = [&] {
            ++count;
            seen = slider->value();
        };
        showForm(form);

        switch (SliderChange(change)) {
        case DragByCode:
        case DragBackToStart:
            // While the slider is down, setSliderPosition moves the handle without a report. The
            // single report comes on release, and only if the value differs from where the drag
            // began.
            slider->setSliderDown(true);
            for (int position : {20, 30, 40})
                slider->setSliderPosition(position);
            if (change == DragBackToStart)
                slider->setSliderPosition(10);
            QCOMPARE(count, 0);
            slider->setSliderDown(false);
            break;
        case DragWithMouse: {
            const QPoint from = slider->handleCentre();
            QTest::mousePress(slider, Qt::LeftButton, {}, from);
            for (int dx : {30, 60, 90, 120}) {
                QTest::mouseMove(slider, from + QPoint(dx, 0));
                QCOMPARE(count, 0);
            }
            QTest::mouseRelease(slider, Qt::LeftButton, {}, from + QPoint(120, 0));
            QVERIFY(slider->value() > 10);
            value = slider->value();
            break;
        }
        case ArrowKey:
            slider->setFocus();
            QTest::keyClick(slider, Qt::Key_Right);
            break;
        case HeldArrowKey:
        case KeyHeldAsTheFocusLeaves: {
            // The window system repeats a held key as presses and releases marked as repeats.
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            slider->setFocus();
            // HeldArrowKey sends 4 presses (value 14) and KeyHeldAsTheFocusLeaves sends 2 (value
            // 12). The first press is an ordinary one; each later one is preceded by a release,
            // and both are marked as auto-repeat.
            const int presses = change == HeldArrowKey ? 4 : 2;
            for (int press = 0; press < presses; ++press) {
                if (press > 0) {
                    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(),
                                 true);
                    QCoreApplication::sendEvent(slider, &up);
                }
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(),
                               press > 0);
                QCoreApplication::sendEvent(slider, &down);
                QCOMPARE(count, 0);
            }
            if (change == HeldArrowKey) {
                QTest::keyRelease(slider, Qt::Key_Right);
            } else {
                // A new field is created, shown and focused while Right is still down, so the
                // slider loses focus without ever seeing a release.
                auto *elsewhere = new TextField(form.content());
                form.place(elsewhere, 10, 50, 100, 24, LockLeft | LockTop);
                elsewhere->show();
                elsewhere->setFocus();
                QVERIFY(elsewhere->hasFocus());
            }
            break;
        }
        case ArrowKeyTappedThrice:
            slider->setFocus();
            for (int tap = 0; tap < 3; ++tap)
                QTest::keyClick(slider, Qt::Key_Right);
            break;
        case KeyTheSliderDoesNotUse:
            slider->setFocus();
            // Its release ends nothing, and holds nothing back.
            QTest::keyPress(slider, Qt::Key_A);
            QTest::keyClick(slider, Qt::Key_Right);
            QCOMPARE(count, 1);
            QTest::keyRelease(slider, Qt::Key_A);
            break;
        case SetValue:
            slider->setValue(50);
            break;
        case SetSameValue:
            slider->setValue(10);
            break;
        case SetBeyondMaximum:
            slider->setValue(500);
            break;
        case RaiseRange:
            slider->setRange(20, 100);
            break;
        case LowerRange:
            slider->setRange(0, 5);
            break;
        case LowerMaximum:
            slider->setMaximum(3);
            break;
        case RangeAroundValue:
            slider->setRange(5, 50);
            break;
        }
        QCOMPARE(count, reports);
        QCOMPARE(slider->value(), value);
        if (reports > 0)
            QCOMPARE(seen, value);
    }

    // ---- Text field ------------------------------------------------------------

    void textFieldTextChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("reports");
        QTest::addColumn<QString>("text");

        // The field starts with "start".
        QTest::newRow("text set by code") << int(SetText) << 1 << QStringLiteral("new");
        QTest::newRow("same text set by code") << int(SetSameText) << 0 << QStringLiteral("start");
        QTest::newRow("three letters typed") << int(TypeLetters) << 3 << QStringLiteral("startabc");
        QTest::newRow("backspace") << int(Backspace) << 1 << QStringLiteral("star");
        QTest::newRow("cleared by code") << int(Clear) << 1 << QString();
        QTest::newRow("selection typed over") << int(TypeOverSelection) << 1 << QStringLiteral("x");
    }

    // TextChange is assigned after the initial text, so "start" is not counted. end(false) puts
    // the cursor after the text without selecting, so typed letters append and Backspace removes
    // the last one. Unlike the slider, typing reports on each keystroke: three letters give three
    // reports.
    void textFieldTextChange()
    {
        QFETCH(int, change);
        QFETCH(int, reports);
        QFETCH(QString, text);

        Form form;
        auto *field = new TextField(form.content());
        form.place(field, 10, 10, 200, 24, LockLeft | LockTop);
        field->setText(QStringLiteral("start"));
        int count = 0;
        QString seen;
        field->TextChange = [&] {
            ++count;
            seen = field->text();
        };
        showForm(form);
        field->setFocus();
        field->end(false);

        switch (TextEdit(change)) {
        case SetText:
            field->setText(QStringLiteral("new"));
            break;
        case SetSameText:
            field->setText(QStringLiteral("start"));
            break;
        case TypeLetters:
            QTest::keyClicks(field, QStringLiteral("abc"));
            break;
        case Backspace:
            QTest::keyClick(field, Qt::Key_Backspace);
            break;
        case Clear:
            field->clear();
            break;
        case TypeOverSelection:
            // Selecting all and then pressing one key replaces the whole text in a single change:
            // one report, with text "x".
            field->selectAll();
            QTest::keyClick(field, Qt::Key_X);
            break;
        }
        QCOMPARE(count, reports);
        QCOMPARE(field->text(), text);
        if (reports > 0)
            QCOMPARE(seen, text);
    }

    // ---- Window ----------------------------------------------------------------

    void locks_data()
    {
        QTest::addColumn<int>("locks");
        QTest::addColumn<QRect>("grown");

        // Designed at (30, 40, 100, 20) in 400 x 300; the content grows by 120 x 80.
        QTest::newRow("no locks stay") << 0 << QRect(30, 40, 100, 20);
        // Trace for the 120 x 80 growth: a right lock alone shifts x from 30 to 150, and left and
        // right together widen it from 100 to 220. A bottom lock alone shifts y from 40 to 120,
        // and top and bottom together raise the height from 20 to 100. No locks behaves like left
        // and top.
        QTest::newRow("left and top stay") << (LockLeft | LockTop) << QRect(30, 40, 100, 20);
        QTest::newRow("right moves with the right edge")
            << int(LockRight) << QRect(150, 40, 100, 20);
        QTest::newRow("top and right move right")
            << (LockTop | LockRight) << QRect(150, 40, 100, 20);
        QTest::newRow("left and right stretch") << (LockLeft | LockRight) << QRect(30, 40, 220, 20);
        QTest::newRow("bottom moves with the bottom edge")
            << int(LockBottom) << QRect(30, 120, 100, 20);
        QTest::newRow("top and bottom stretch")
            << (LockTop | LockBottom) << QRect(30, 40, 100, 100);
        QTest::newRow("right and bottom follow the corner")
            << (LockRight | LockBottom) << QRect(150, 120, 100, 20);
        QTest::newRow("all four stretch both ways")
            << (LockLeft | LockTop | LockRight | LockBottom) << QRect(30, 40, 220, 100);
    }

    // The controls are placed after the window is shown, at the 400 x 300 design size. fixed,
    // locked left and top, must not move. control must match the row after growing and return
    // exactly to its design rectangle when the content goes back to 400 x 300, so repeated resizes
    // do not drift.
    void locks()
    {
        QFETCH(int, locks);
        QFETCH(QRect, grown);

        Form form;
        showForm(form);
        auto *control = new QLabel(QStringLiteral("control"), form.content());
        auto *fixed = new QLabel(QStringLiteral("fixed"), form.content());
        form.place(fixed, 5, 5, 20, 20, LockLeft | LockTop);
        form.place(control, 30, 40, 100, 20, locks);
        QCOMPARE(control->geometry(), QRect(30, 40, 100, 20));

        form.setContentSize(520, 380);
        QCoreApplication::processEvents();
        QCOMPARE(form.contentWidth(), 520);
        QCOMPARE(form.contentHeight(), 380);
        QCOMPARE(control->geometry(), grown);
        QCOMPARE(fixed->geometry(), QRect(5, 5, 20, 20));

        // Back at the design size, everything is where it was designed.
        form.setContentSize(400, 300);
        QCoreApplication::processEvents();
        QCOMPARE(control->geometry(), QRect(30, 40, 100, 20));
    }

    void placedInAHiddenWindow_data()
    {
        QTest::addColumn<int>("sizeRequests");

        QTest::newRow("size set once before placing") << 1;
        QTest::newRow("size set again before showing") << 2;
    }

    // Sizing, placing and showing in that order must keep the designed geometry once the window is
    // shown. The second row asks for the same 400 x 300 again before showing, which must not shift
    // the right- and bottom-locked labels.
    void placedInAHiddenWindow()
    {
        QFETCH(int, sizeRequests);

        // The usual way to build a window: size it, place its controls, show it.
        Form form;
        form.setContentSize(400, 300);
        QCOMPARE(QSize(form.contentWidth(), form.contentHeight()), QSize(400, 300));
        auto *right = new QLabel(QStringLiteral("right"), form.content());
        auto *bottom = new QLabel(QStringLiteral("bottom"), form.content());
        form.place(right, 300, 10, 80, 20, LockTop | LockRight);
        form.place(bottom, 10, 270, 80, 20, LockLeft | LockBottom);
        if (sizeRequests > 1)
            form.setContentSize(400, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(QSize(form.contentWidth(), form.contentHeight()), QSize(400, 300));
        QCOMPARE(right->geometry(), QRect(300, 10, 80, 20));
        QCOMPARE(bottom->geometry(), QRect(10, 270, 80, 20));
    }

    // settleResize and processEvents run first and the counters are reset afterwards, so the
    // resizes from showing are not counted.
    void resizeHandlers()
    {
        Form form;
        showForm(form);
        form.settleResize();
        QCoreApplication::processEvents();
        form.resizing = form.resized = 0;

        // Each size change runs Resizing at once; Resized waits for the size to settle.
        const QList<QSize> sizes = {{450, 300}, {500, 320}, {510, 330}};
        for (int i = 0; i < sizes.size(); ++i) {
            form.setContentSize(sizes[i].width(), sizes[i].height());
            QCOMPARE(form.resizing, i + 1);
            QCOMPARE(form.resized, 0);
        }
        QCoreApplication::processEvents();
        QCOMPARE(form.resizing, sizes.size());

        // settleResize runs Resized once for the three pending changes. A second settleResize with
        // nothing pending does nothing, and waiting QuietMs shows that no timer is left to run it
        // again.
        form.settleResize();
        QCOMPARE(form.resized, 1);
        form.settleResize();
        QCOMPARE(form.resized, 1);
        QTest::qWait(QuietMs);
        QCOMPARE(form.resized, 1);

        // Left alone, the size settles by itself, once.
        form.setContentSize(520, 340);
        QCOMPARE(form.resizing, sizes.size() + 1);
        // QTRY polls the event loop until the settle timer has run Resized, failing after
        // ArrivalTimeoutMs; the quiet wait after it shows Resized ran just once.
        QTRY_COMPARE_WITH_TIMEOUT(form.resized, 2, ArrivalTimeoutMs);
        QTest::qWait(QuietMs);
        QCOMPARE(form.resized, 2);

        // The same size again is no change.
        form.setContentSize(520, 340);
        QCoreApplication::processEvents();
        QCOMPARE(form.resizing, sizes.size() + 1);
    }

    void sizeAskedForInsideAResizeHandler_data()
    {
        QTest::addColumn<bool>("fromResized");

        QTest::newRow("asked from Resizing") << false;
        QTest::newRow("asked from Resized") << true;
    }

    void sizeAskedForInsideAResizeHandler()
    {
        QFETCH(bool, fromResized);

        Form form;
        showForm(form);
        // The row stores narrow in either onResized or onResizing. It acts only above 600, so the
        // resize it causes itself, to 600, does not set it off again. The height of 350 must be
        // left alone, and the width must stay 600 after later settles.
        const auto narrow = [](Form &f) {
            if (f.contentWidth() > 600)
                f.setContentWidth(600);
        };
        (fromResized ? form.onResized : form.onResizing) = narrow;

        form.setContentSize(800, 350);
        form.settleResize();
        QTRY_COMPARE_WITH_TIMEOUT(form.contentWidth(), 600, ArrivalTimeoutMs);
        QCOMPARE(form.contentHeight(), 350);
        form.settleResize();
        QCoreApplication::processEvents();
        QCOMPARE(form.contentWidth(), 600);
    }

    void contentMinimumSizeHolds_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("expected");

        QTest::newRow("both below the minimum") << QSize(100, 100) << QSize(300, 200);
        QTest::newRow("width below the minimum") << QSize(100, 250) << QSize(300, 250);
        QTest::newRow("height below the minimum") << QSize(350, 50) << QSize(350, 200);
        QTest::newRow("above the minimum") << QSize(350, 250) << QSize(350, 250);
    }

    // Each side is held at its minimum on its own: 100 x 250 becomes 300 x 250, and 350 x 50
    // becomes 350 x 200.
    void contentMinimumSizeHolds()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, expected);

        Form form;
        form.setContentMinimumSize(300, 200);
        showForm(form);
        form.setContentSize(asked.width(), asked.height());
        QCoreApplication::processEvents();
        QCOMPARE(QSize(form.contentWidth(), form.contentHeight()), expected);
    }

    // shared<>() gives the same instance while it lives, hidden or not. After close, asking at
    // once gives a new, hidden instance even though the closed one is not deleted yet. Once
    // deferred deletes run, the old pointer is null and shared<>() keeps returning the new one.
    void sharedInstance()
    {
        SharedForm *first = shared<SharedForm>();
        QVERIFY(first);
        QCOMPARE(shared<SharedForm>(), first);
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        first->hide();
        QCOMPARE(shared<SharedForm>(), first);

        const QPointer<SharedForm> closed = first;
        first->show();
        first->close();
        // Asked for at once, before the event loop has deleted the closed one.
        SharedForm *second = shared<SharedForm>();
        QVERIFY(second);
        QVERIFY(second != first);
        QVERIFY(!second->isVisible());
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());
        QCOMPARE(shared<SharedForm>(), second);
        second->close();
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
