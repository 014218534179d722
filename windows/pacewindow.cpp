#include "windows/pacewindow.h"

#include "reading/practice.h"
#include "widgets/accessibility.h"
#include "widgets/controls.h"

#include <QLabel>

using namespace platform;

PaceWindow::PaceWindow()
{
    setWindowTitle(tr("Pace"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedContentSize(330, 96);
    QWidget *area = content();
    const int fixed = LockLeft | LockTop;

    SetCaption = makeLabel(area, tr("Pace set:"), Qt::AlignLeft, Face::SystemBold);
    place(SetCaption, 16, 16, 120, 20, fixed);
    SetPace = makeLabel(area, QString(), Qt::AlignLeft, Face::System);
    place(SetPace, 140, 16, 180, 20, fixed);
    AchievedCaption =
        makeLabel(area, tr("Achieved over the last minute:"), Qt::AlignLeft, Face::SystemBold);
    AchievedCaption->setWordWrap(true);
    place(AchievedCaption, 16, 44, 120, 40, fixed);
    AchievedPace = makeLabel(area, QString(), Qt::AlignLeft, Face::System);
    place(AchievedPace, 140, 44, 180, 20, fixed);
    makeReadOut(SetPace, tr("Pace set"));
    makeReadOut(AchievedPace, tr("Pace achieved over the last minute"));

    // Often enough to follow the reader, seldom enough to read the figure.
    m_refresh.setInterval(500);
    connect(&m_refresh, &QTimer::timeout, this, &PaceWindow::refresh);
}

void PaceWindow::refresh()
{
    SetPace->setText(PaceSet ? reading::paceText(PaceSet()) : QString());
    const std::optional<double> achieved = PaceAchieved ? PaceAchieved() : std::nullopt;
    AchievedPace->setText(achieved ? reading::paceText(*achieved) : tr("not reading"));
}

void PaceWindow::showEvent(QShowEvent *event)
{
    refresh();
    m_refresh.start();
    Window::showEvent(event);
}

void PaceWindow::hideEvent(QHideEvent *event)
{
    m_refresh.stop();
    Window::hideEvent(event);
}
