#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace platform {

// The window edges a control keeps its distance to when the window is resized.
enum Lock { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

// A window whose controls sit at fixed places in its content area (below the menu
// bar), each kept by its locks when the size changes. Its resize handlers run after
// the locks have been applied: Resizing while the size changes, Resized once it has
// settled. Return or Enter presses the window's default button wherever the focus is, also
// on another button.
class Window : public QMainWindow
{
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

    // Places a control of the content area in content coordinates and remembers the
    // place it was designed for, which its locks measure from.
    void place(QWidget *control, int left, int top, int width, int height, int locks);

    // The content area's size, which is what the window's size means to its handlers.
    int contentWidth() const;
    int contentHeight() const;
    void setContentSize(int width, int height);
    void setContentWidth(int width);
    void setContentMinimumSize(int width, int height);
    void setContentMaximumSize(int width, int height);
    // A window the user cannot resize.
    void setFixedContentSize(int width, int height);

    // Zooms to the largest size that fits the screen's available area; the resize
    // handlers may then narrow it. A window manager's own maximised state would fight
    // handlers that set the size, so it is not used.
    void maximise();

    // Runs the Resized handler now if a resize has not settled yet.
    void settleResize();

protected:
    virtual void Event_Resizing() {}
    virtual void Event_Resized() {}
    // Runs when the window closes, by its close box or from code.
    virtual void Event_Close() {}

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A window without a menu bar of its own takes the default menus' shortcuts here.
    void showEvent(QShowEvent *event) override;

private:
    friend class ContentArea;
    struct Placed
    {
        QPointer<QWidget> control;
        QRect design;
        int locks;
    };
    void contentResized();
    void applyLocks();
    void layOutNow();

    QWidget *m_content;
    std::vector<Placed> m_placed;
    QSize m_designSize;
    QTimer m_settle;
    bool m_inHandler = false;
};

namespace detail {
template <class W> QPointer<W> &instanceOf()
{
    static QPointer<W> instance;
    return instance;
}
// A closed window lives on until the event loop deletes it; Qt clears its delete-on-close
// flag when it schedules that, which tells it from a hidden one.
template <class W> bool isLive(const QPointer<W> &window)
{
    return window && window->testAttribute(Qt::WA_DeleteOnClose);
}
} // namespace detail

// One shared instance per window class: made on first use, made anew once the last
// one was closed.
template <class W> W *shared()
{
    QPointer<W> &instance = detail::instanceOf<W>();
    if (!detail::isLive(instance))
        instance = new W;
    return instance;
}

// The shared instance of that class if there is one, without making it.
template <class W> W *existing()
{
    const QPointer<W> &instance = detail::instanceOf<W>();
    return detail::isLive(instance) ? instance.data() : nullptr;
}

// Shows the window of that class, making it when there is none, and brings it to the front.
template <class W> W *showShared()
{
    W *window = shared<W>();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace platform
