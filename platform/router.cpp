/*
 * Keeps menu handlers in two tables, one for the application and one for each window keyed by its
 * address, and runs them for a chosen item in dispatch(). A window's table is dropped by a
 * connection to its destroyed signal, made once for each window and kept in m_watches. clear()
 * cuts these connections before emptying the tables, so that none fires into a router that has
 * already forgotten the window.
 */
#include "platform/router.h"

namespace platform {

CommandRouter::~CommandRouter()
{
    clear();
}

CommandRouter &CommandRouter::instance()
{
    // A function-local static is built on first use and destroyed at exit; its destructor's
    // clear() disconnects every watch that is still connected.
    static CommandRouter router;
    return router;
}

void CommandRouter::addAppHandler(const QString &item, MenuHandler handler)
{
    if (handler)
        m_app.insert(item, std::move(handler));
    else
        m_app.remove(item);
}

void CommandRouter::addWindowHandler(QObject *window, const QString &item, MenuHandler handler)
{
    if (!window)
        return;
    if (!handler) {
        // Removing a window's last handler leaves its empty table and its watch in place until the
        // window is destroyed.
        if (const auto found = m_windows.find(window); found != m_windows.end())
            found->remove(item);
        return;
    }
    m_windows[window].insert(item, std::move(handler));
    if (!m_watches.contains(window)) {
        // A later window may be given the same address; it must not inherit these.
        m_watches.insert(window, QObject::connect(window, &QObject::destroyed, [this, window] {
                             m_windows.remove(window);
                             m_watches.remove(window);
                         }));
    }
}

CommandRouter::Route CommandRouter::dispatch(const QObject *frontmost, const QString &item)
{
    // Handlers are copied before they run: one may register or clear handlers, or
    // destroy its own window, while it runs.
    bool windowHandled = false;
    bool windowRan = false;
    if (frontmost) {
        const auto window = m_windows.constFind(frontmost);
        if (window != m_windows.cend()) {
            const auto found = window->constFind(item);
            if (found != window->cend()) {
                const MenuHandler handler = *found;
                windowRan = true;
                windowHandled = handler();
            }
        }
    }
    if (windowHandled)
        return Route::Window;

    const auto found = m_app.constFind(item);
    if (found != m_app.cend()) {
        const MenuHandler handler = *found;
        handler();
        // The application handler's own answer is ignored; for example, a window handler that
        // answered false followed by an application handler gives WindowThenApp.
        return windowRan ? Route::WindowThenApp : Route::App;
    }
    return windowRan ? Route::Window : Route::Unhandled;
}

bool CommandRouter::hasWindowHandler(const QObject *window, const QString &item) const
{
    const auto found = m_windows.constFind(window);
    return found != m_windows.cend() && found->contains(item);
}

bool CommandRouter::hasAppHandler(const QString &item) const
{
    return m_app.contains(item);
}

void CommandRouter::clear()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        QObject::disconnect(watch);
    m_watches.clear();
    m_windows.clear();
    m_app.clear();
}

} // namespace platform
