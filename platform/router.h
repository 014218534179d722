#pragma once

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

// Routing of a chosen menu item by its name: first to a handler that the frontmost window
// registered under that name, then to one of the application's.
namespace platform {

// A menu handler; true when it handled the command and routing should end.
using MenuHandler = std::function<bool()>;

class CommandRouter
{
public:
    CommandRouter() = default;
    ~CommandRouter();
    CommandRouter(const CommandRouter &) = delete;
    CommandRouter &operator=(const CommandRouter &) = delete;

    // The application's router, which the menus use.
    static CommandRouter &instance();

    // A handler registered again under the same name replaces the earlier one; an empty
    // handler removes it.
    void addAppHandler(const QString &item, MenuHandler handler);
    // A handler of `window` under `item`; forgotten when the window is destroyed.
    void addWindowHandler(QObject *window, const QString &item, MenuHandler handler);

    // What ran for a chosen item.
    enum class Route {
        Window,        // the frontmost window's handler, which answered true; or answered
                       // false and the application has no handler under that name
        WindowThenApp, // the window's handler answered false, then the application's ran
        App,           // only the application's handler ran
        Unhandled,     // neither level has a handler: standard editing, quit, or nothing
    };

    // Runs the handlers for `item` chosen while `frontmost` (may be null) is the frontmost
    // window, as described above.
    Route dispatch(const QObject *frontmost, const QString &item);

    bool hasWindowHandler(const QObject *window, const QString &item) const;
    bool hasAppHandler(const QString &item) const;

    // Forgets every handler; for tests.
    void clear();

private:
    QHash<QString, MenuHandler> m_app;
    QHash<const QObject *, QHash<QString, MenuHandler>> m_windows;
    // One per window in m_windows, so a window's handlers go when it does.
    QHash<const QObject *, QMetaObject::Connection> m_watches;
};

} // namespace platform
