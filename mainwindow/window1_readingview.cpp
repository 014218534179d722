// The main window as the practice aids know it: a ReadingView. Moving the reader by hand
// is beside the timer's tick, in window1_reading.cpp.
#include "mainwindow/window1.h"

#include "reading/module1.h"
#include "reading/numbers.h"
#include "reading/pacing.h"
#include "reading/speedmodes.h"

#include <QCursor>
#include <QLabel>
#include <QToolTip>

using namespace platform;

namespace {

bool pressIfEnabled(PushButton *button)
{
    if (!button->isEnabled())
        return false;
    button->press();
    return true;
}

} // namespace

reading::ReaderPosition Window1::readerPosition() const
{
    return {Module1::M, Module1::ColZeroFlag};
}

const reading::RowStore &Window1::rows() const
{
    return Book1->rows();
}

quint64 Window1::rowsRevision() const
{
    return Book1->revision();
}

QWidget *Window1::bookView() const
{
    return Book1;
}

reading::SpeedSetting Window1::speed() const
{
    reading::SpeedSetting setting{{}, Slider1->value()};
    for (const reading::SpeedMode &mode : reading::speedModes()) {
        if (speedModeButton(mode)->value())
            setting.mode = mode.name;
    }
    return setting;
}

void Window1::selectSpeedMode(const reading::SpeedMode &mode)
{
    speedModeButton(mode)->select();
}

void Window1::setSpeedValue(int value)
{
    Slider1->setValue(value);
}

void Window1::setSpeedTip(const QString &text, bool now)
{
    Slider1->setToolTip(text);
    if (now)
        QToolTip::showText(QCursor::pos(), text, Slider1);
}

bool Window1::isTimerRunning() const
{
    return Timer1->mode() != Timer::Off;
}

void Window1::setTimerPeriod(int milliseconds)
{
    Timer1->setPeriod(milliseconds);
}

bool Window1::pressPauseContinue()
{
    return pressIfEnabled(PauseContinue);
}

bool Window1::pressStartAtBeginning()
{
    return pressIfEnabled(Start);
}

QString Window1::lineShown() const
{
    return MLine->text();
}

void Window1::offerStartLine(const QString &line)
{
    // Right after start-up the button that resumes is still disabled.
    StartHere->setEnabled(true);
    StartLine->setText(line);
    LastTime->setText(line);
    if (const double number = reading::textToNumber(line); number >= 1 && number <= Book1->rowCount())
        Book1->setScrollPosition(reading::scrollTopShowing(qint32(number) - 1));
}

void Window1::revealRow(int row)
{
    if (row < 0 || row >= Book1->rowCount())
        return;
    // The scroll position first, which makes sure the view knows of every row.
    Book1->setScrollPosition(row);
    Book1->scrollTo(Book1->model()->index(row, 0), QAbstractItemView::PositionAtCenter);
}
