/*
 * Checks the reading practice logic that needs no window: which keys drive the reader and which a
 * focused control keeps for itself, how arrows move among radio buttons by their places on screen,
 * and how cells and lines are stepped within a book. It also checks how a slider value becomes a
 * pace and how speed steps cross from one mode's range into the next. The last groups check the
 * meter that measures the pace reached from timed ticks and the number of words a cell's text is
 * worth, including scripts written without spaces. Each test but one takes its cases from a data
 * table and compares one call's result with the row's expectation.
 */
#include "reading/practice.h"
#include "reading/speedmodes.h"
#include "windowlogic/controlkeys.h"

#include <QHash>
#include <QTest>

using reading::ReaderKey;
using reading::ReaderPosition;

// These declarations let the optional reader key and the control kind be columns of a data table.
Q_DECLARE_METATYPE(std::optional<ReaderKey>)
Q_DECLARE_METATYPE(controlkeys::Control)

class TestPractice : public QObject
{
    Q_OBJECT

private slots:
    void readerKeys_data();
    void readerKeys();
    void controlsKeepTheirOwnKeys_data();
    void controlsKeepTheirOwnKeys();
    void arrowsAmongRadioButtons_data();
    void arrowsAmongRadioButtons();
    void readerKeysInRightToLeftBook_data();
    void readerKeysInRightToLeftBook();
    void moves_data();
    void moves();
    void paceAtModeBoundaries_data();
    void paceAtModeBoundaries();
    void speedSteps_data();
    void speedSteps();
    void speedStepsCoverEveryPace();
    void paceMeter_data();
    void paceMeter();
    void wordsInCells_data();
    void wordsInCells();
};

void TestPractice::readerKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<std::optional<ReaderKey>>("expected");

    // Beside the key only the modifiers matter: Shift and the keypad flag still let plus or minus
    // act for the reader, while Ctrl, Alt or Meta, even together with Shift, leave the key to the
    // system.
    const int none = Qt::NoModifier;
    QTest::newRow("space") << int(Qt::Key_Space) << none << std::optional(ReaderKey::PauseContinue);
    QTest::newRow("left") << int(Qt::Key_Left) << none << std::optional(ReaderKey::BackCell);
    QTest::newRow("right") << int(Qt::Key_Right) << none << std::optional(ReaderKey::ForwardCell);
    QTest::newRow("up") << int(Qt::Key_Up) << none << std::optional(ReaderKey::BackLine);
    QTest::newRow("down") << int(Qt::Key_Down) << none << std::optional(ReaderKey::ForwardLine);
    QTest::newRow("home") << int(Qt::Key_Home) << none << std::optional(ReaderKey::Beginning);
    QTest::newRow("plus with shift")
        << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << std::optional(ReaderKey::Faster);
    QTest::newRow("plus on the keypad")
        << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << std::optional(ReaderKey::Faster);
    QTest::newRow("equals, plus unshifted")
        << int(Qt::Key_Equal) << none << std::optional(ReaderKey::Faster);
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << std::optional(ReaderKey::Slower);
    QTest::newRow("minus on the keypad")
        << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << std::optional(ReaderKey::Slower);
    QTest::newRow("ctrl+left is the system's")
        << int(Qt::Key_Left) << int(Qt::ControlModifier) << std::optional<ReaderKey>();
    QTest::newRow("alt+space is the system's")
        << int(Qt::Key_Space) << int(Qt::AltModifier) << std::optional<ReaderKey>();
    QTest::newRow("meta+right is the system's")
        << int(Qt::Key_Right) << int(Qt::MetaModifier) << std::optional<ReaderKey>();
    QTest::newRow("shift+meta+plus is the system's")
        << int(Qt::Key_Plus) << int(Qt::ShiftModifier | Qt::MetaModifier)
        << std::optional<ReaderKey>();
    // Return, Enter, Tab, End and letters give no reader key, so their usual jobs in the window
    // stay; Enter gives none even with the keypad flag that plus and minus accept.
    QTest::newRow("return presses the default button")
        << int(Qt::Key_Return) << none << std::optional<ReaderKey>();
    QTest::newRow("enter presses the default button")
        << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << std::optional<ReaderKey>();
    QTest::newRow("tab moves the focus") << int(Qt::Key_Tab) << none << std::optional<ReaderKey>();
    QTest::newRow("end") << int(Qt::Key_End) << none << std::optional<ReaderKey>();
    QTest::newRow("a letter") << int(Qt::Key_A) << none << std::optional<ReaderKey>();
}

void TestPractice::readerKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(std::optional<ReaderKey>, expected);
    QCOMPARE(reading::readerKeyFor(key, Qt::KeyboardModifiers(modifiers)), expected);
}

void TestPractice::controlsKeepTheirOwnKeys_data()
{
    using controlkeys::Control;
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keeps");

    // For each kind of control, the keys it keeps for itself and the keys it passes to the reader;
    // a key in neither list, such as up for the menu bar, is not tested for that control.
    const struct
    {
        const char *name;
        Control control;
        QList<int> kept;
        QList<int> passed; // to the reader
    } controls[] = {
        {"reading view",
         Control::ReadingView,
         {},
         {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
          Qt::Key_Plus, Qt::Key_BracketRight}},
        {"push button",
         Control::PushButton,
         {},
         {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
          Qt::Key_Minus}},
        {"slider",
         Control::Slider,
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
          Qt::Key_PageUp, Qt::Key_PageDown},
         {Qt::Key_Space, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Equal, Qt::Key_BracketLeft}},
        {"radio button",
         Control::RadioButton,
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down},
         {Qt::Key_Space, Qt::Key_Home, Qt::Key_Plus, Qt::Key_BracketRight}},
        {"text field",
         Control::TextField,
         {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
          Qt::Key_Plus, Qt::Key_Minus, Qt::Key_BracketLeft},
         {}},
        {"menu bar",
         Control::MenuBar,
         {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_Home},
         {}},
        {"another control", Control::Other, {}, {Qt::Key_Space, Qt::Key_Left, Qt::Key_Home}},
    };
    // Names the keys in the row tags; every key used in the table above has an entry here.
    const QHash<int, const char *> names = {
        {Qt::Key_Space, "space"},   {Qt::Key_Left, "left"},      {Qt::Key_Right, "right"},
        {Qt::Key_Up, "up"},         {Qt::Key_Down, "down"},      {Qt::Key_Home, "home"},
        {Qt::Key_End, "end"},       {Qt::Key_PageUp, "page up"}, {Qt::Key_PageDown, "page down"},
        {Qt::Key_Plus, "plus"},     {Qt::Key_Minus, "minus"},    {Qt::Key_Equal, "equals"},
        {Qt::Key_BracketLeft, "["}, {Qt::Key_BracketRight, "]"},
    };
    // Each kept key becomes a row expecting true and each passed key a row expecting false.
    for (const auto &c : controls) {
        for (const int key : c.kept)
            QTest::addRow("%s keeps %s", c.name, names.value(key)) << c.control << key << true;
        for (const int key : c.passed)
            QTest::addRow("%s passes %s on", c.name, names.value(key)) << c.control << key << false;
    }
}

void TestPractice::controlsKeepTheirOwnKeys()
{
    QFETCH(controlkeys::Control, control);
    QFETCH(int, key);
    QFETCH(bool, keeps);
    QCOMPARE(controlkeys::keepsKey(control, key), keeps);
}

void TestPractice::arrowsAmongRadioButtons_data()
{
    QTest::addColumn<QList<QRect>>("places");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to"); // -1 for none

    // The speed modes as the window places them: Very Slow, Slow above Medium, Fast.
    const QList<QRect> speeds = {QRect(451, 34, 86, 20), QRect(542, 34, 80, 20),
                                 QRect(451, 58, 73, 20), QRect(539, 58, 59, 20)};
    // Three buttons stacked 24 pixels apart, for moves along a single column.
    const QList<QRect> column = {QRect(448, 378, 100, 20), QRect(448, 402, 100, 20),
                                 QRect(448, 426, 100, 20)};
    // clang-format off
    QTest::newRow("right to the next in the row")  << speeds << 0 << int(Qt::Key_Right) << 1;
    QTest::newRow("left to the one before")        << speeds << 1 << int(Qt::Key_Left)  << 0;
    QTest::newRow("down in the first column")      << speeds << 0 << int(Qt::Key_Down)  << 2;
    // Button 1 spans x 542–622 and button 3 spans 539–598, so they are not aligned, yet down from
    // 1 still reaches 3.
    QTest::newRow("down in a column a little off") << speeds << 1 << int(Qt::Key_Down)  << 3;
    QTest::newRow("up to the row above")           << speeds << 3 << int(Qt::Key_Up)    << 1;
    QTest::newRow("right at the row's end")        << speeds << 1 << int(Qt::Key_Right) << -1;
    QTest::newRow("left at the row's start")       << speeds << 2 << int(Qt::Key_Left)  << -1;
    QTest::newRow("up at the top")                 << speeds << 0 << int(Qt::Key_Up)    << -1;
    // From the top of the column, down picks the nearest button below, 1, and not 2.
    QTest::newRow("down the column, the nearest")  << column << 0 << int(Qt::Key_Down)  << 1;
    QTest::newRow("up the column, the nearest")    << column << 2 << int(Qt::Key_Up)    << 1;
    QTest::newRow("right in a column: none")       << column << 1 << int(Qt::Key_Right) << -1;
    QTest::newRow("not an arrow")                  << speeds << 0 << int(Qt::Key_Space) << -1;
    // A start of -1 means no button has focus, and nothing is chosen.
    QTest::newRow("from no button")                << speeds << -1 << int(Qt::Key_Down) << -1;
    // clang-format on
}

void TestPractice::arrowsAmongRadioButtons()
{
    QFETCH(QList<QRect>, places);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    const std::optional<qsizetype> moved = controlkeys::buttonInDirection(places, from, key);
    // An empty result compares as -1, the table's value for no button.
    QCOMPARE(moved.value_or(-1), qsizetype(to));
}

void TestPractice::readerKeysInRightToLeftBook_data()
{
    QTest::addColumn<ReaderKey>("key");
    QTest::addColumn<ReaderKey>("expected");

    // In a right-to-left book only the two cell keys swap; the line keys and all the others stay
    // as they are.
    QTest::newRow("left goes on") << ReaderKey::BackCell << ReaderKey::ForwardCell;
    QTest::newRow("right goes back") << ReaderKey::ForwardCell << ReaderKey::BackCell;
    QTest::newRow("up stays") << ReaderKey::BackLine << ReaderKey::BackLine;
    QTest::newRow("down stays") << ReaderKey::ForwardLine << ReaderKey::ForwardLine;
    QTest::newRow("space stays") << ReaderKey::PauseContinue << ReaderKey::PauseContinue;
    QTest::newRow("home stays") << ReaderKey::Beginning << ReaderKey::Beginning;
    QTest::newRow("faster stays") << ReaderKey::Faster << ReaderKey::Faster;
}

void TestPractice::readerKeysInRightToLeftBook()
{
    QFETCH(ReaderKey, key);
    QFETCH(ReaderKey, expected);
    QCOMPARE(reading::inRightToLeftBook(key), expected);
}

void TestPractice::moves_data()
{
    QTest::addColumn<QString>("move"); // "cell" or "line"
    QTest::addColumn<int>("by");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<bool>("fromColumnZero");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<bool>("toColumnZero");

    // clang-format off
    QTest::newRow("cell on, left to right")      << "cell" <<  1 << 10 << 3 << true  << 3 << false;
    // A cell step goes from a row's left cell to its right one and on to the next row's left, and
    // back the same way; at the first and the last cell it stops.
    QTest::newRow("cell on, right to next row")  << "cell" <<  1 << 10 << 3 << false << 4 << true;
    QTest::newRow("cell back, right to left")    << "cell" << -1 << 10 << 3 << false << 3 << true;
    QTest::newRow("cell back, left to last row") << "cell" << -1 << 10 << 3 << true  << 2 << false;
    QTest::newRow("cell back at the first")      << "cell" << -1 << 10 << 0 << true  << 0 << true;
    QTest::newRow("cell on at the last")         << "cell" <<  1 << 10 << 9 << false << 9 << false;
    // Row -1 is before the start and a row equal to rows is after the end: on from before reaches
    // row 0's left cell, back from after reaches the last row's right cell, and an empty book
    // keeps -1.
    QTest::newRow("cell on before the start")    << "cell" <<  1 << 10 << -1 << true << 0 << true;
    QTest::newRow("cell back before the start")  << "cell" << -1 << 10 << -1 << true << -1 << true;
    QTest::newRow("cell back after the end")     << "cell" << -1 << 10 << 10 << true << 9 << false;
    QTest::newRow("cell on in an empty book")    << "cell" <<  1 <<  0 << -1 << true << -1 << true;
    // A line step keeps the column and stops at the first and last rows; back from after the end
    // it lands on the last row's right cell, as a cell step does.
    QTest::newRow("line on keeps the column")    << "line" <<  1 << 10 << 3 << false << 4 << false;
    QTest::newRow("line back keeps the column")  << "line" << -1 << 10 << 3 << true  << 2 << true;
    QTest::newRow("line back at the first row")  << "line" << -1 << 10 << 0 << false << 0 << false;
    QTest::newRow("line on at the last row")     << "line" <<  1 << 10 << 9 << true  << 9 << true;
    QTest::newRow("line on before the start")    << "line" <<  1 << 10 << -1 << true << 0 << true;
    QTest::newRow("line back before the start")  << "line" << -1 << 10 << -1 << true << -1 << true;
    QTest::newRow("line back after the end")     << "line" << -1 << 10 << 10 << true << 9 << false;
    QTest::newRow("line on, one row")            << "line" <<  1 <<  1 << 0 << true  << 0 << true;
    // With 2147483647 rows the last row is 2147483646, and stepping on must neither pass it nor
    // overflow.
    QTest::newRow("line on at the 32-bit end")   << "line" <<  1 << 2147483647 << 2147483646
                                                 << false << 2147483646 << false;
    // clang-format on
}

void TestPractice::moves()
{
    QFETCH(QString, move);
    QFETCH(int, by);
    QFETCH(int, rows);
    QFETCH(int, fromRow);
    QFETCH(bool, fromColumnZero);
    QFETCH(int, toRow);
    QFETCH(bool, toColumnZero);
    const ReaderPosition from{fromRow, fromColumnZero};
    const ReaderPosition to = move == QLatin1String("cell") ? reading::stepCell(from, by, rows)
                                                            : reading::stepLine(from, by, rows);
    QCOMPARE(to.row, toRow);
    QCOMPARE(to.columnZero, toColumnZero);
}

void TestPractice::paceAtModeBoundaries_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("text");

    // Each slider value here is where one mode's range ends and the next begins, the same values
    // speedSteps uses: 3735, 4395 and 4689, with 0 and 4843 the two ends.
    QTest::newRow("slowest") << 0 << "50.0 words per minute";
    QTest::newRow("very slow to slow") << 3735 << "197.6 words per minute";
    QTest::newRow("slow to medium") << 4395 << "413.2 words per minute";
    QTest::newRow("medium to fast") << 4689 << "803.8 words per minute";
    QTest::newRow("fastest") << 4843 << "1592.3 words per minute";
}

void TestPractice::paceAtModeBoundaries()
{
    QFETCH(int, slider);
    QFETCH(QString, text);
    QCOMPARE(reading::paceText(reading::paceForSlider(slider)), text);
}

void TestPractice::speedSteps_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("toMode");
    QTest::addColumn<int>("toValue");

    // 10 words faster than 50 (period 5000 ms) is 60 (4166.6 ms).
    QTest::newRow("faster from the slowest") << "VSlo" << 0 << 1 << "VSlo" << 833;
    QTest::newRow("slower at the slowest") << "VSlo" << 0 << -1 << "VSlo" << 0;
    // 803.8 + 10 = 813.8 words: 307.2 ms.
    QTest::newRow("faster within fast") << "Fast" << 4689 << 1 << "Fast" << 4693;
    // At the fastest a step on, like a step back at the slowest, gives the setting back unchanged.
    QTest::newRow("faster at the fastest") << "Fast" << 4843 << 1 << "Fast" << 4843;
    // Near the top of Fast ten words are about a millisecond: still a step each time.
    QTest::newRow("faster a step below the fastest") << "Fast" << 4842 << 1 << "Fast" << 4843;
    QTest::newRow("faster two steps below the fastest") << "Fast" << 4841 << 1 << "Fast" << 4842;
    QTest::newRow("slower from the fastest") << "Fast" << 4843 << -1 << "Fast" << 4842;
    // A step that lands exactly on the end of a range stays in its mode.
    QTest::newRow("faster onto very slow's end") << "VSlo" << 3668 << 1 << "VSlo" << 3735;
    QTest::newRow("faster onto slow's end") << "Slow" << 4380 << 1 << "Slow" << 4395;
    QTest::newRow("faster onto medium's end") << "Medium" << 4685 << 1 << "Medium" << 4689;
    // Going slower and landing exactly on a mode's start, such as 3735 for Slow, also keeps the
    // mode.
    QTest::newRow("slower onto slow's start") << "Slow" << 3796 << -1 << "Slow" << 3735;
    QTest::newRow("slower onto medium's start") << "Medium" << 4409 << -1 << "Medium" << 4395;
    QTest::newRow("slower onto fast's start") << "Fast" << 4693 << -1 << "Fast" << 4689;
    // 197.6 + 10 = 207.6 words: 1204 ms, past Very Slow's end.
    QTest::newRow("faster past very slow's end") << "VSlo" << 3735 << 1 << "Slow" << 3796;
    // Slow's start, 3735, is also Very Slow's end, so a step below it goes into Very Slow at 3668.
    QTest::newRow("slower past slow's start") << "Slow" << 3735 << -1 << "VSlo" << 3668;
    // 409.8 + 10 words: 595.5 ms, past Slow's end.
    QTest::newRow("faster past slow's end") << "Slow" << 4390 << 1 << "Medium" << 4405;
    QTest::newRow("slower past fast's start") << "Fast" << 4689 << -1 << "Medium" << 4685;
    QTest::newRow("slower within medium") << "Medium" << 4600 << -1 << "Medium" << 4593;
    // The mode's name is matched without regard to case and handed back in its own spelling; a
    // name that matches no mode leaves the setting as it was.
    QTest::newRow("mode named in other case") << "medium" << 4600 << -1 << "Medium" << 4593;
    QTest::newRow("unknown mode stays") << "Turbo" << 4600 << 1 << "Turbo" << 4600;
}

void TestPractice::speedSteps()
{
    QFETCH(QString, mode);
    QFETCH(int, value);
    QFETCH(int, direction);
    QFETCH(QString, toMode);
    QFETCH(int, toValue);
    const reading::SpeedSetting to = reading::stepSpeed({mode, value}, direction);
    QCOMPARE(to.mode.toString(), toMode);
    QCOMPARE(to.value, toValue);
}

// From the slowest pace up to the fastest and back down, every step moves about ten words
// and lands inside its mode's range.
void TestPractice::speedStepsCoverEveryPace()
{
    // Runs once upward from VSlo 0 and once downward from Fast 4843, stopping when a step gives
    // the setting back unchanged.
    for (int direction : {1, -1}) {
        reading::SpeedSetting at = direction > 0 ? reading::SpeedSetting{u"VSlo", 0}
                                                 : reading::SpeedSetting{u"Fast", 4843};
        for (int step = 0;; ++step) {
            // Bounds the loop, so steps that never reach the end fail the test instead of looping
            // forever.
            QVERIFY2(step < 1000, "the steps never reach the end");
            const reading::SpeedSetting next = reading::stepSpeed(at, direction);
            if (next == at)
                break;
            const reading::SpeedMode *mode = reading::speedModeNamed(next.mode);
            QVERIFY(mode);
            // Each landing must lie within the named mode's minimum and maximum, both included.
            QVERIFY(next.value >= mode->minimum && next.value <= mode->maximum);
            // The change is signed by the direction, so either way it must be positive and under
            // 15 words per minute.
            const double change =
                direction * (reading::paceForSlider(next.value) - reading::paceForSlider(at.value));
            QVERIFY2(change > 0 && change < 15, qPrintable(QString::number(change)));
            at = next;
        }
        // The loop may end only at the far end of the scale.
        QCOMPARE(at.value, direction > 0 ? 4843 : 0);
    }
}

void TestPractice::paceMeter_data()
{
    QTest::addColumn<QList<qint64>>("ticks"); // -1 stands for a pause
    QTest::addColumn<qint64>("now");
    QTest::addColumn<double>("expected"); // words per minute to one decimal; 0: none

    // 311 ms a cell is 803.8 words per minute.
    QTest::newRow("steady") << QList<qint64>{0, 311, 622, 933} << qint64(1000) << 803.8;
    // An interval needs two ticks, so one tick, or none, gives no pace.
    QTest::newRow("one tick is no pace") << QList<qint64>{500} << qint64(1000) << 0.0;
    QTest::newRow("nothing yet") << QList<qint64>{} << qint64(1000) << 0.0;
    // The gap across breakRun, from 622 to 30000, is no interval; the three that remain are all
    // 311 ms.
    QTest::newRow("a pause does not count")
        << QList<qint64>{0, 311, 622, -1, 30000, 30311} << qint64(30400) << 803.8;
    // The pace rests on the mean interval: 311, 311 and 933 average 518.3 ms and give 803.8 × 311
    // / 518.3 ≈ 482.3.
    QTest::newRow("a slow tick counts")
        << QList<qint64>{0, 311, 622, 1555} << qint64(1600) << 482.3;
    // At 61400 the interval that ended at 1000 is more than a minute old and drops out, leaving
    // 61000–61311.
    QTest::newRow("older than a minute drops out")
        << QList<qint64>{0, 1000, -1, 61000, 61311} << qint64(61400) << 803.8;
    // With the last tick at 622 and now at 70000, every interval is more than a minute old.
    QTest::newRow("a minute without ticks") << QList<qint64>{0, 311, 622} << qint64(70000) << 0.0;
    // A tick in the same millisecond as the one before shows no time passing: no interval.
    QTest::newRow("ticks at the same millisecond count one interval")
        << QList<qint64>{0, 311, 311, 622} << qint64(700) << 803.8;
    QTest::newRow("two ticks at the same millisecond are no pace")
        << QList<qint64>{500, 500} << qint64(1000) << 0.0;
    // Intervals that end after the time asked for are not yet part of the pace.
    QTest::newRow("asked for a time before the last tick")
        << QList<qint64>{0, 311, 622, 1555} << qint64(700) << 803.8;
    // At 200 not even the first interval, which ends at 311, is over.
    QTest::newRow("asked for a time before any interval ended")
        << QList<qint64>{0, 311, 622} << qint64(200) << 0.0;
}

void TestPractice::paceMeter()
{
    QFETCH(QList<qint64>, ticks);
    QFETCH(qint64, now);
    QFETCH(double, expected);
    // Negative entries become breakRun calls and the rest become ticks at those milliseconds, in
    // the table's order.
    reading::PaceMeter meter;
    for (qint64 tick : ticks) {
        if (tick < 0)
            meter.breakRun();
        else
            meter.tick(tick);
    }
    const std::optional<double> pace = meter.achieved(now);
    if (expected == 0) {
        QVERIFY(!pace);
    } else {
        QVERIFY(pace);
        // The pace is compared to one decimal by rounding ten times its value.
        QCOMPARE(qRound(*pace * 10), qRound(expected * 10));
    }
}

void TestPractice::wordsInCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<double>("words");

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("spaces only") << "   \t " << 0.0;
    QTest::newRow("one word") << "Genesis" << 1.0;
    QTest::newRow("words between spaces") << "In the beginning" << 3.0;
    // Words are runs between white space, a no-break space included, and punctuation belongs to
    // the word it touches.
    QTest::newRow("spaces around and between") << "  God  created\u00a0the " << 3.0;
    QTest::newRow("punctuation is part of a word") << "heaven, and the earth." << 4.0;
    // A run of punctuation alone, such as a dash, a full stop or an ellipsis, is no word, while
    // 1:1 still counts as one.
    QTest::newRow("punctuation alone is no word") << "1:1 \u2014 . \u2026" << 1.0;
    QTest::newRow("a hyphenated word is one") << "well-known" << 1.0;
    QTest::newRow("numbers are words") << "chapter 12" << 2.0;
    QTest::newRow("accents and other scripts") << "\u00e9l\u00e8ve \u03bb\u03cc\u03b3\u03bf\u03c2 "
                                                  "\u0441\u043b\u043e\u0432\u043e"
                                               << 3.0;
    // Korean separates its words by spaces, so Hangul is counted by runs as Latin text is.
    QTest::newRow("Korean has spaces") << "\uc548\ub155\ud558\uc138\uc694 \uc138\uacc4" << 2.0;
    // Japanese: five characters are two words; its punctuation is none.
    QTest::newRow("kana and kanji") << "\u3053\u308c\u306f\u672c\u3067" << 2.0;
    // Without spaces Chinese and Japanese are counted by characters, 2.5 to a word: the six
    // Chinese characters give 2.4, and the single kanji beside three punctuation marks gives 0.4.
    QTest::newRow("Japanese punctuation") << "\u672c\u3002\u300c\u3001" << 0.4;
    QTest::newRow("Chinese") << "\u4e2d\u6587\u4e66\u7c4d\u9605\u8bfb" << 6 / 2.5;
    // A mixed run adds both counts: Qt6 is one word and the two characters after it are 0.8, so
    // 1.8 in all.
    QTest::newRow("Latin beside kanji") << "Qt6\u306e\u672c" << 1.8;
    // Each of the two ideographs beyond 16 bits is one character although each takes two UTF-16
    // units, so they count 0.8, plus 1 for x.
    QTest::newRow("a character beyond 16 bits") << "\U00020000\U00020001 x" << 1.8;
}

void TestPractice::wordsInCells()
{
    QFETCH(QString, cell);
    QFETCH(double, words);
    // QCOMPARE on doubles allows for rounding, so a value such as 6 / 2.5 need not match bit for
    // bit.
    QCOMPARE(reading::wordsIn(cell), words);
}

QTEST_GUILESS_MAIN(TestPractice)
#include "tst_practice.moc"
