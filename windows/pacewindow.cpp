/*
 * Shows the pace set, the pace achieved over the last minute and where the reader is, in labels
 * fed from callbacks that the owner sets through setSources and setWhere. A half-second timer runs
 * only while the window is shown: showEvent refreshes at once and starts it, hideEvent stops it,
 * and each tick calls refresh, which asks the callbacks afresh. A callback not yet set shows as
 * empty text, or as "not reading" for the pace achieved.
 */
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
    setFixedContentSize(330, 124);
    QWidget *area = content();
    const int fixed = LockLeft | LockTop;

    m_setCaption = makeLabel(area, tr("Pace set:"), Qt::AlignLeft, Face::SystemBold);
    place(m_setCaption, 16, 16, 120, 20, fixed);
    m_setPace = makeLabel(area, QString(), Qt::AlignLeft, Face::System);
    place(m_setPace, 140, 16, 180, 20, fixed);
    m_achievedCaption =
        makeLabel(area, tr("Achieved over the last minute:"), Qt::AlignLeft, Face::SystemBold);
    // The caption runs to two lines, which is why its box is 40 high and the figure beside it 20.
    m_achievedCaption->setWordWrap(true);
    place(m_achievedCaption, 16, 44, 120, 40, fixed);
    m_achievedPace = makeLabel(area, QString(), Qt::AlignLeft, Face::System);
    place(m_achievedPace, 140, 44, 180, 20, fixed);
    m_whereText = makeLabel(area, QString(), Qt::AlignLeft, Face::System);
    place(m_whereText, 16, 92, 304, 20, fixed);
    makeReadOut(m_setPace, tr("Pace set"));
    makeReadOut(m_whereText, tr("Where in the book"));
    makeReadOut(m_achievedPace, tr("Pace achieved over the last minute"));

    // Often enough to follow the reader, seldom enough to read the figure.
    m_refresh.setInterval(500);
    connect(&m_refresh, &QTimer::timeout, this, &PaceWindow::refresh);
}

void PaceWindow::setSources(std::function<double()> paceSet,
                            std::function<std::optional<double>()> paceAchieved)
{
    m_paceSet = std::move(paceSet);
    m_paceAchieved = std::move(paceAchieved);
}

void PaceWindow::refresh()
{
    // Before setSources the pace set shows empty rather than a figure.
    m_setPace->setText(m_paceSet ? reading::paceText(m_paceSet()) : QString());
    const std::optional<double> achieved = m_paceAchieved ? m_paceAchieved() : std::nullopt;
    m_achievedPace->setText(achieved ? reading::paceText(*achieved) : tr("not reading"));
    const QString where = m_where ? m_where() : QString();
    // A long chapter title is cut short here, and read whole by a screen reader.
    m_whereText->setText(
        m_whereText->fontMetrics().elidedText(where, Qt::ElideMiddle, m_whereText->width()));
    // The label shows the elided text, so the description keeps the whole line for screen readers.
    m_whereText->setAccessibleDescription(where);
}

void PaceWindow::showEvent(QShowEvent *event)
{
    // Refreshing before the timer starts shows current figures when the window appears, not half a
    // second later.
    refresh();
    m_refresh.start();
    Window::showEvent(event);
}

void PaceWindow::hideEvent(QHideEvent *event)
{
    // Stopping the timer keeps a hidden window from calling its sources every half second.
    m_refresh.stop();
    Window::hideEvent(event);
}
