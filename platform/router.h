#pragma once

#include <QHash>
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
    // The application's router, which the menus use.
    static CommandRouter &instance();

    void addAppHandler(const QString &item, MenuHandler handler);
    // A handler of `window` under `item`; forgotten when the window is destroyed.
    void addWindowHandler(QObject *window, const QString &item, MenuHandler handler);

    // What ran for a chosen item.
    enum class Route {
        Window,        // the frontmost window's handler, which answered true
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
};

} // namespace platform
