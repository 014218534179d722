/*
 * Builds the main reading window and keeps it in step with its settings and its size. The
 * constructor fixes the window's title, flags and size bounds, then creates and places every
 * control, names them for assistive technology, wires their handlers, runs the group and book open
 * hooks, adds the menu handlers, makes the practice aids and finally opens the window. Event_Open
 * loads the settings file into Module1 and applies the saved speed mode, speed and dim level, and
 * Event_Close saves them before it signals closing and quits. While the window is resized, layOut
 * derives the width from the height and moves the right-hand controls to the lefts that
 * resizelayout::compute gives.
 */
#include "mainwindow/window1.h"

#include "mainwindow/practice.h"
#include "reading/module1.h"
#include "reading/numbers.h"
#include "reading/speedmodes.h"
#include "widgets/accessibility.h"
#include "widgets/fonts.h"
#include "windowlogic/resizelayout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

#include <limits>

using namespace platform;

Window1::Window1()
{
    setWindowTitle(tr("Quickleaf"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setContentMinimumSize(resizelayout::DesignWidth, resizelayout::DesignHeight);
    setContentMaximumSize(32000, 32000);
    setContentSize(resizelayout::DesignWidth, resizelayout::DesignHeight);
    // The order matters: connectHandlers and nameControls use the members that createControls
    // assigns, so both must come after it.
    createControls();
    nameControls();
    connectHandlers();
    GroupBox1_Open();
    Book1_Open();
    AddMenuHandlers();
    // Made before the window opens, so that they hear of all it does from then on.
    new Practice(*this, this);
    Event_Open();
}

void Window1::createControls()
{
    QWidget *area = content();
    // TR controls are locked to the top and right edges, LB controls to the left and bottom, and
    // LT controls to the left and top; place() receives these as the locks for each control.
    const int TR = LockTop | LockRight;
    const int LB = LockLeft | LockBottom;
    const int LT = LockLeft | LockTop;
    // The template lambda applies the face and the place, then returns the pointer with its own
    // type, so each member keeps its exact control type without a cast.
    const auto put = [this]<class Control>(Control *control, int left, int top, int width,
                                           int height, int locks, Face face) {
        setFace(control, face);
        place(control, left, top, width, height, locks);
        return control;
    };
    const auto text = [area](const QString &caption, Qt::Alignment alignment) {
        auto *l = new QLabel(caption, area);
        l->setAlignment(alignment | Qt::AlignVCenter);
        return l;
    };
    // Every slider moves by 1 per step and by 20 per page; only the range differs between the
    // speed and dim sliders.
    const auto slider = [area](int minimum, int maximum) {
        auto *s = new Slider(area);
        s->setRange(minimum, maximum);
        s->setSingleStep(1);
        s->setPageStep(20);
        return s;
    };
    const Qt::Alignment centred = Qt::AlignHCenter;

    // Low, Hi and Med get captions here, but Event_Open replaces them with 200 and 400 and hides
    // Med.
    Low = put(text(QStringLiteral("50"), centred), 431, 179, 26, 20, TR, Face::System);
    Slider1 = put(slider(0, 5000), 435, 161, 192, 16, TR, Face::System);
    Start =
        put(new PushButton(tr("Start at Beginning"), area), 28, 359, 150, 22, LB, Face::SystemBold);

    // The timer is created off, with a 100 ms period.
    Timer1 = new Timer(this);
    Timer1->setMode(Timer::Off);
    Timer1->setPeriod(100);

    GroupBox1 = put(new QGroupBox(tr("Speed"), area), 435, 14, 191, 71, TR, Face::SystemBold);
    Slow = put(new RadioButton(tr("Slow"), area), 542, 34, 80, 20, TR, Face::System);
    Medium = put(new RadioButton(tr("Medium"), area), 451, 58, 73, 20, TR, Face::System);
    Fast = put(new RadioButton(tr("Fast"), area), 539, 58, 59, 20, TR, Face::System);
    VSlo = put(new RadioButton(tr("Very Slow"), area), 451, 34, 86, 20, TR, Face::System);
    // Grouping makes the four speed buttons exclusive, with Slow checked until Event_Open selects
    // the saved mode.
    RadioButton::makeGroup({Slow, Medium, Fast, VSlo});
    Slow->setChecked(true);

    Book1 = put(new ListBox(area), 20, 14, 400, 325, LT, Face::Arial);
    Hi = put(text(QStringLiteral("200"), centred), 596, 179, 35, 20, TR, Face::System);
    PauseContinue =
        put(new PushButton(tr("Pause/Continue"), area), 247, 359, 150, 20, LB, Face::SystemBold);
    PauseContinue->setDefault(true);
    PauseStatus = put(text(tr("Paused"), centred), 272, 384, 100, 20, LB, Face::SystemBold);
    PauseStatus->setStyleSheet(QStringLiteral("color: rgb(255, 2, 20);"));
    PauseStatus->hide();
    LineNo = put(text(tr("Line:"), Qt::AlignLeft), 435, 433, 34, 20, LB, Face::SystemBold);
    MLine = put(text({}, Qt::AlignLeft), 478, 433, 100, 20, LB, Face::SystemBold);
    ChooseSource =
        put(new PushButton(tr("Choose New Source"), area), 28, 396, 150, 22, LB, Face::SystemBold);
    StaticText12 =
        put(text(tr("Number of Lines:"), Qt::AlignLeft), 435, 471, 120, 20, LB, Face::SystemBold);
    TotalLines = put(text({}, Qt::AlignLeft), 556, 471, 63, 20, LB, Face::HelveticaNeueBold);
    StartHere = put(new PushButton(tr("Start with this line:"), area), 180, 433, 150, 22, LB,
                    Face::SystemBold);
    StartLine = put(new TextField(area), 337, 433, 60, 22, LB, Face::HelveticaNeueBold);
    StartLine->setAlignment(Qt::AlignCenter);

    GroupBox2 = put(new QGroupBox(tr("Scrolling"), area), 435, 357, 159, 72, LB, Face::SystemBold);
    Auto = put(new RadioButton(tr("Automatic"), area), 448, 378, 100, 20, LB, Face::System);
    Man = put(new RadioButton(tr("Manual"), area), 448, 402, 100, 20, LB, Face::System);
    RadioButton::makeGroup({Auto, Man});
    Auto->setChecked(true);

    StaticText13 = put(text(tr("Last session you stopped on line:"), Qt::AlignRight), 100, 471, 230,
                       20, LB, Face::SystemBold);
    LastTime = put(text({}, centred), 339, 471, 60, 20, LB, Face::HelveticaNeueBold);
    UseLastSource =
        put(new PushButton(tr("Use Last Source"), area), 35, 433, 130, 22, LB, Face::SystemBold);
    StaticText14 =
        put(text(tr("Words per Minute"), centred), 434, 139, 192, 20, TR, Face::SystemBold);
    Med = put(text(QStringLiteral("100"), centred), 542, 179, 32, 20, TR, Face::System);
    StaticText15 = put(text(tr("Dim Text"), centred), 434, 92, 192, 20, TR, Face::SystemBold);

    // Book2 and ComboBox1 are placed but hidden; Book2 holds the rows that addRows prepares.
    Book2 = put(new ListBox(area), 672, 14, 400, 325, LT, Face::Arial);
    Book2->hide();
    ComboBox1 = put(new QComboBox(area), 678, 363, 80, 20, 0, Face::System);
    ComboBox1->hide();

    // The starting level of 245 lasts only until Event_Open sets the slider from Module1::Z.
    DimSlider = put(slider(0, 255), 435, 114, 191, 16, TR, Face::System);
    DimSlider->setValue(245);
    StaticText16 =
        put(text(tr("Estimated Time To Finish"), centred), 434, 213, 192, 20, TR, Face::SystemBold);
    EditField1 = put(new TextField(area), 469, 256, 49, 22, TR, Face::HelveticaNeueBold);
    EditField2 = put(new TextField(area), 536, 256, 49, 22, TR, Face::HelveticaNeueBold);
    // The two estimate fields are read-only because TimeLeft fills them.
    for (TextField *field : {EditField1, EditField2}) {
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignCenter);
    }
    StaticText1 = put(text(tr("Hr"), centred), 469, 235, 49, 20, TR, Face::SystemBold);
    StaticText2 = put(text(tr("Min"), centred), 536, 235, 49, 20, TR, Face::SystemBold);
}

void Window1::nameControls()
{
    // Controls whose caption is elsewhere, or that show only a number, are named for the
    // assistive technology of readers who cannot see the window.
    Slider1->setAccessibleName(tr("Words per minute"));
    DimSlider->setAccessibleName(tr("Dim text"));
    Book1->setAccessibleName(tr("Book"));
    Book2->setAccessibleName(tr("Prepared rows"));
    ComboBox1->setAccessibleName(tr("Unused"));
    StartLine->setAccessibleName(tr("Line to start with"));
    EditField1->setAccessibleName(tr("Estimated hours to finish"));
    EditField2->setAccessibleName(tr("Estimated minutes to finish"));
    makeReadOut(MLine, tr("Current line"));
    makeReadOut(TotalLines, tr("Number of lines"));
    makeReadOut(LastTime, tr("Line where the last session stopped"));
}

void Window1::connectHandlers()
{
    // The slider runs its own handler and also re-emits its signals to the practice aids.
    // QSlider's valueChanged fires for changes made in code as well as by hand, while sliderMoved
    // fires only during a drag.
    Slider1->ValueChanged = [this] { Slider1_ValueChanged(); };
    connect(Slider1, &QSlider::valueChanged, this, &Window1::speedChanged);
    connect(Slider1, &QSlider::sliderMoved, this, &Window1::speedDragged);
    Start->Action = [this] { Start_Action(); };
    // The window's own tick handler runs first, so that receivers of ticked see the state after
    // the tick and can still change the period of the next interval.
    Timer1->Action = [this] {
        Timer1_Action();
        emit ticked();
    };
    Timer1->RunningChanged = [this](bool running) { emit timerRunningChanged(running); };
    Slow->Action = [this] { Slow_Action(); };
    Medium->Action = [this] { Medium_Action(); };
    Fast->Action = [this] { Fast_Action(); };
    VSlo->Action = [this] { VSlo_Action(); };
    Book1->CellTextPaint = [this](CellGraphics &g, int row, int column, int x, int y) {
        return Book1_CellTextPaint(g, row, column, x, y);
    };
    Book1->CellBackgroundPaint = [this](CellGraphics &g, int row, int column) {
        return Book1_CellBackgroundPaint(g, row, column);
    };
    PauseContinue->Action = [this] { PauseContinue_Action(); };
    StartHere->Action = [this] { StartHere_Action(); };
    StartLine->TextChange = [this] { StartLine_TextChange(); };
    Auto->Action = [this] { Auto_Action(); };
    Man->Action = [this] { Man_Action(); };
    DimSlider->ValueChanged = [this] { DimSlider_ValueChanged(); };
    ChooseSource->Action = [this] { ChooseSource_Action(); };
    UseLastSource->Action = [this] { UseLastSource_Action(); };
}
// ---- Opening ---------------------------------------------------------------------

void Window1::Event_Open()
{
    maximise();
    Module1::M = -1;
    Slow->select();
    // The defaults set here are overwritten below once getPlistSimple has read the saved values.
    Slider1->setValue(0);
    DimSlider->setValue(Module1::Z);
    Low->setText(QStringLiteral("200"));
    Hi->setText(QStringLiteral("400"));
    Med->hide();
    TotalLines->clear();
    Start->setEnabled(false);
    ChooseSource->setDefault(true);
    Module1::ScrollFlag = true;
    // Loads the settings file into the Module1 fields that the following lines apply.
    getPlistSimple();

    // If the saved name matches no speed mode, the button selected above stays selected.
    if (const reading::SpeedMode *mode = reading::speedModeNamed(Module1::RadioButtonSelected))
        speedModeButton(*mode)->select();
    // The saved speed is text and is parsed to a double, which is held to the int range before it
    // is converted so that the conversion cannot overflow. For example, "1e12" becomes the largest
    // int, and the slider then holds it to its maximum of 5000.
    Slider1->setValue(int(qBound<double>(std::numeric_limits<int>::min(),
                                         reading::textToNumber(Module1::SetSpeed),
                                         std::numeric_limits<int>::max())));
    // The slider is set again because getPlistSimple may have changed Module1::Z.
    DimSlider->setValue(Module1::Z);
    // A saved level outside the slider's range is held to it; the grey follows the slider.
    Module1::Z = DimSlider->value();
    // The estimate is refreshed once the speed is final.
    TimeLeft();
}

void Window1::Event_Close()
{
    // Settings are saved before closing is emitted, and receivers run before the application
    // quits.
    savePlistSimple();
    emit closing();
    QCoreApplication::quit();
}

RadioButton *Window1::speedModeButton(const reading::SpeedMode &mode) const
{
    // Buttons are matched by the mode's name; an unknown name gives nullptr.
    const std::pair<QStringView, RadioButton *> buttons[] = {
        {u"VSlo", VSlo}, {u"Slow", Slow}, {u"Medium", Medium}, {u"Fast", Fast}};
    for (const auto &[name, button] : buttons)
        if (name == mode.name)
            return button;
    return nullptr;
}
// ---- Resizing --------------------------------------------------------------------

void Window1::Event_Resizing()
{
    // A layout during a drag is not settled; Event_Resized repeats it as settled once the resize
    // ends.
    layOut(false);
}

void Window1::Event_Resized()
{
    layOut(true);
}

void Window1::layOut(bool settled)
{
    // The width follows the height and is kept between the design width and the 32000 maximum that
    // the constructor set. For example, if widthForHeight returns less than DesignWidth, the
    // content takes DesignWidth.
    const int width =
        qBound(resizelayout::DesignWidth, resizelayout::widthForHeight(contentHeight()), 32000);
    if (width != contentWidth())
        setContentWidth(width);
    // Start's current top is the vertical measure that the layout is computed from.
    const resizelayout::Layout l = resizelayout::compute(width, Start->y(), settled);

    Book1->resize(l.bookWidth, l.bookHeight);
    Book1->setTextSize(bookTextSize(l.textSize));
    // Only the left edge moves; each control keeps the top it was given in createControls.
    auto moveTo = [](QWidget *control, int left) { control->move(left, control->y()); };
    moveTo(GroupBox1, l.groupBox1Left);
    moveTo(VSlo, l.vsloLeft);
    moveTo(Slow, l.slowLeft);
    moveTo(Medium, l.mediumLeft);
    moveTo(Fast, l.fastLeft);
    moveTo(Slider1, l.slider1Left);
    moveTo(StaticText14, l.staticText14Left);
    moveTo(DimSlider, l.dimSliderLeft);
    moveTo(StaticText15, l.staticText15Left);
    moveTo(StaticText16, l.staticText16Left);
    moveTo(StaticText1, l.staticText1Left);
    moveTo(StaticText2, l.staticText2Left);
    moveTo(EditField1, l.editField1Left);
    moveTo(EditField2, l.editField2Left);
    moveTo(Low, l.lowLeft);
    moveTo(Med, l.medLeft);
    moveTo(Hi, l.hiLeft);

    // repaint() paints at once instead of queueing an update, so the moved controls show up while
    // a live resize is still under way.
    for (QWidget *control : {static_cast<QWidget *>(Book1), static_cast<QWidget *>(Slider1),
                             static_cast<QWidget *>(StaticText14), static_cast<QWidget *>(Low),
                             static_cast<QWidget *>(Med), static_cast<QWidget *>(Hi)})
        control->repaint();
    repaint();
}
