#include "windows/waitwindow.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

QLabel *makeLabel(QWidget *parent, QRect geometry, const QString &text, bool bold,
                  const char *family = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    if (family)
        font.setFamily(QString::fromLatin1(family));
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

WaitWindow::WaitWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(294, 106);
    StaticText1 =
        makeLabel(this, {20, 12, 254, 36},
                  tr("Text is being prepared.") + u'\n' + tr("This will not take long."), false);
    StaticText1->setWordWrap(true);
    FeedbackMsg = makeLabel(this, {27, 61, 179, 25}, {}, true, "Helvetica Neue");
    RowNo = makeLabel(this, {207, 61, 57, 25}, {}, true, "Helvetica Neue");
    Event_Open();
}

void WaitWindow::Event_Open()
{
    FeedbackMsg->clear();
    RowNo->clear();
}

void WaitWindow::showRowNumber(qint32 row)
{
    // Setting a label's text costs more than laying out the rows between two calls, and
    // nobody sees a text that is not drawn.
    if (m_sinceRedraw.isValid() && m_sinceRedraw.elapsed() < 33)
        return;
    RowNo->setText(QString::number(row));
    redrawNow();
}

void WaitWindow::stillWorking()
{
    if (!m_sinceRedraw.isValid() || m_sinceRedraw.elapsed() >= 33)
        redrawNow();
}

void WaitWindow::redrawNow()
{
    m_sinceRedraw.start();
    if (!isVisible())
        return;
    repaint();
    // Without this the window system would neither map nor draw the window until the
    // preparation is over; user input still waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
