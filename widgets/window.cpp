#include "widgets/window.h"

#include "widgets/fonts.h"

#include "widgets/controls.h"
#include "widgets/menus.h"

#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

namespace platform {

class ContentArea : public QWidget
{
public:
    ContentArea(Window *window) : QWidget(window), m_window(window) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_window->contentResized();
    }

private:
    Window *m_window;
};

Window::Window(QWidget *parent) : QMainWindow(parent), m_content(new ContentArea(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_content);
    // A drag sends a stream of resize events; the size has settled once they pause.
    m_settle.setSingleShot(true);
    m_settle.setInterval(150);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_inHandler = true;
        Event_Resized();
        m_inHandler = false;
    });
}

void Window::place(QWidget *control, int left, int top, int width, int height, int locks)
{
    if (m_placed.empty()) {
        layOutNow();
        m_designSize = m_content->size();
    }
    control->setGeometry(left, top, width, height);
    m_placed.push_back({control, QRect(left, top, width, height), locks});
}

void Window::layOutNow()
{
    // activate() alone does nothing on a layout that was activated before.
    layout()->invalidate();
    layout()->activate();
}

int Window::contentWidth() const
{
    return m_content->width();
}

int Window::contentHeight() const
{
    return m_content->height();
}

void Window::setContentSize(int width, int height)
{
    if (m_inHandler) {
        // Resizing from inside a resize would be overridden by the layout pass still
        // under way; ask again once it has finished.
        QMetaObject::invokeMethod(
            this, [this, width, height] { setContentSize(width, height); }, Qt::QueuedConnection);
        return;
    }
    // A hidden window lays its content out only when shown; do it now so the content
    // area, and so the handlers, see the new size at once.
    layOutNow();
    // Only a menu bar stands above the content. Measuring the difference of the sizes
    // instead would go wrong while the content is held at its maximum size.
    resize(width, height + m_content->y());
    layOutNow();
}

void Window::setContentWidth(int width)
{
    setContentSize(width, contentHeight());
}

void Window::setContentMinimumSize(int width, int height)
{
    m_content->setMinimumSize(width, height);
}

void Window::setContentMaximumSize(int width, int height)
{
    m_content->setMaximumSize(width, height);
}

void Window::setFixedContentSize(int width, int height)
{
    setContentMinimumSize(width, height);
    setContentMaximumSize(width, height);
    setContentSize(width, height);
    // The window itself too, or the window manager would offer to resize it.
    setFixedSize(size());
}

void Window::maximise()
{
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect available = where->availableGeometry();
    // Before the window is shown its frame is unknown; the frame's size then only
    // shows in a second pass, which the resize rules absorb.
    const QMargins frame = frameGeometry().size() == size()
                               ? QMargins()
                               : QMargins(geometry().left() - frameGeometry().left(),
                                          geometry().top() - frameGeometry().top(),
                                          frameGeometry().right() - geometry().right(),
                                          frameGeometry().bottom() - geometry().bottom());
    const QRect inner = available.marginsRemoved(frame);
    setGeometry(inner);
    settleResize();
}

void Window::settleResize()
{
    if (!m_settle.isActive())
        return;
    m_settle.stop();
    m_inHandler = true;
    Event_Resized();
    m_inHandler = false;
}

void Window::contentResized()
{
    applyLocks();
    if (m_inHandler)
        return; // a handler that sets the size is finishing that size's layout itself
    m_inHandler = true;
    Event_Resizing();
    m_inHandler = false;
    m_settle.start();
}

void Window::applyLocks()
{
    if (m_designSize.isEmpty())
        return;
    const int dx = m_content->width() - m_designSize.width();
    const int dy = m_content->height() - m_designSize.height();
    for (const Placed &p : m_placed) {
        if (!p.control)
            continue;
        QRect r = p.design;
        if (p.locks & LockRight) {
            if (p.locks & LockLeft)
                r.setWidth(r.width() + dx);
            else
                r.translate(dx, 0);
        }
        if (p.locks & LockBottom) {
            if (p.locks & LockTop)
                r.setHeight(r.height() + dy);
            else
                r.translate(0, dy);
        }
        if (r != p.design || p.control->geometry() != r)
            p.control->setGeometry(r);
    }
}

void Window::closeEvent(QCloseEvent *event)
{
    Event_Close();
    QMainWindow::closeEvent(event);
}

void Window::showEvent(QShowEvent *event)
{
    carryDefaultMenuKeys(this);
    fitCaptions(this);
    QMainWindow::showEvent(event);
}

void Window::keyPressEvent(QKeyEvent *event)
{
    // The default button, wherever the focus is: a button reached with Tab is pressed with
    // Space, and Return goes on leading the reader where the window's handlers point.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (auto *button : findChildren<PushButton *>()) {
            if (button->isDefault() && button->isEnabled() && button->isVisible()) {
                button->click();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace platform
