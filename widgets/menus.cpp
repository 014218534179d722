/*
 * Builds window menu bars from tables and sends each chosen item, whether clicked or pressed by
 * its key, through choose(). choose() lets the CommandRouter handle it first, then falls back to
 * closing all windows for Quit, or to a standard edit on the focus widget. Two process-wide maps
 * hold checked states and submenu entries. Each build reads them, and their setters also update
 * every bar already built. setDefaultMenus must run before a window first shows, because
 * carryDefaultMenuKeys copies the default shortcuts into each window only once.
 */
#include "widgets/menus.h"

#include "platform/router.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

namespace {

// With create false this never makes a bar. A QMainWindow yields null when its menu widget is
// absent or is not a QMenuBar. Another widget gets a new child bar, which is put in its layout's
// menu-bar slot only if it has a layout.
QMenuBar *menuBarOf(QWidget *window, bool create)
{
    if (auto *main = qobject_cast<QMainWindow *>(window))
        return create ? main->menuBar() : qobject_cast<QMenuBar *>(main->menuWidget());
    auto *bar = window->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar && create) {
        bar = new QMenuBar(window);
        if (window->layout())
            window->layout()->setMenuBar(bar);
    }
    return bar;
}

// Only Quit items and ApplicationMenu items get a platform role. An ApplicationMenu item named,
// say, "HelpAbout" becomes AboutRole, since the match ignores case.
QAction::MenuRole roleOf(const MenuItemSpec &item)
{
    switch (item.kind) {
    case MenuItemKind::Quit:
        return QAction::QuitRole;
    case MenuItemKind::ApplicationMenu:
        return item.name.contains(QLatin1String("About"), Qt::CaseInsensitive)
                   ? QAction::AboutRole
                   : QAction::ApplicationSpecificRole;
    case MenuItemKind::Ordinary:
    case MenuItemKind::Separator:
    case MenuItemKind::Checkable:
    case MenuItemKind::Submenu:
        break;
    }
    // Not the default heuristic role, which would move an ordinary "About..." or "Quit"
    // into the application menu on its own.
    return QAction::NoRole;
}

// Missing names read as unchecked, because value() returns false for them.
QHash<QString, bool> &checkedItems()
{
    static QHash<QString, bool> items;
    return items;
}

// Kept so that a bar built after setSubmenuItems still gets the entries.
QHash<QString, QList<MenuItemSpec>> &submenuItems()
{
    static QHash<QString, QList<MenuItemSpec>> items;
    return items;
}

// Declared ahead because fillSubmenu's lambdas call it.
void choose(QWidget *window, const MenuItemSpec &item);

// Each entry copies the window and the entry into its lambda, so choosing it runs the same path as
// a top-level item. An entry with an empty name is added but disabled.
void fillSubmenu(QWidget *window, QMenu *submenu, const QList<MenuItemSpec> &entries)
{
    // Deleted later, as the bar's menus are: an entry's own handler may fill the list anew.
    for (QAction *old : submenu->actions()) {
        submenu->removeAction(old);
        old->deleteLater();
    }
    for (const MenuItemSpec &entry : entries) {
        QAction *action = submenu->addAction(entry.caption);
        action->setObjectName(entry.name);
        action->setMenuRole(QAction::NoRole);
        action->setEnabled(!entry.name.isEmpty());
        QObject::connect(action, &QAction::triggered, window,
                         [window, entry] { choose(window, entry); });
    }
}

// The order matters: first the checked state is re-synced, then the router decides, and only an
// unhandled item reaches the Quit or standard-action fallback.
void choose(QWidget *window, const MenuItemSpec &item)
{
    if (item.kind == MenuItemKind::Checkable) {
        // Qt has turned the item already; it shows what the handler decides instead.
        setMenuItemChecked(item.name, isMenuItemChecked(item.name));
    }
    // Any route other than Unhandled ends here, so a handler can take over even a Quit item.
    if (CommandRouter::instance().dispatch(window, item.name) != CommandRouter::Route::Unhandled)
        return;
    if (item.kind == MenuItemKind::Quit) {
        QApplication::closeAllWindows();
        return;
    }
    // The window's own focus widget: the one the user sees in the window whose menu was
    // used, even while another window (or none) is active.
    performStandardAction(window->window()->focusWidget(), item.standard);
}

// A table can mark a separator by its kind or by the caption "-" alone.
bool isSeparator(const MenuItemSpec &item)
{
    return item.kind == MenuItemKind::Separator || item.caption == QLatin1String("-");
}

// This is a plain function, so for a QLineEdit it wins over the template below.
void removeSelection(QLineEdit *edit)
{
    // del() would take the character after the cursor when nothing is selected.
    if (edit->hasSelectedText())
        edit->del();
}

// The cursor copy still refers to the edit's document, so removing its selection edits the text
// itself.
template <class Edit> void removeSelection(Edit *edit)
{
    edit->textCursor().removeSelectedText();
}

// None does nothing, so an item without a standard action falls through silently.
template <class Edit> void performOn(Edit *edit, StandardAction action)
{
    switch (action) {
    case StandardAction::Undo:
        edit->undo();
        break;
    case StandardAction::Cut:
        edit->cut();
        break;
    case StandardAction::Copy:
        edit->copy();
        break;
    case StandardAction::Paste:
        edit->paste();
        break;
    case StandardAction::Clear:
        removeSelection(edit);
        break;
    case StandardAction::None:
        break;
    }
}

} // namespace

// Every menu is parented to the bar, and each submenu to its menu. Because of this, the recursive
// findChildren calls in chooseMenuItem, setMenuItemChecked and setSubmenuItems reach every item by
// name.
QMenuBar *buildMenuBar(QWidget *window, const QList<MenuSpec> &menus)
{
    QMenuBar *bar = menuBarOf(window, true);
    // Deleted later: this may run from one of the old actions' own handlers. Taken out of
    // the bar now, so their names and shortcuts are gone at once.
    const auto old = bar->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    // clear() only takes the actions out of the bar, and the old QMenu children are still found by
    // the lookup above, so they are detached and deleted separately.
    bar->clear();
    for (QMenu *menu : old) {
        menu->setParent(nullptr);
        menu->deleteLater();
    }

    for (const MenuSpec &table : menus) {
        auto *menu = new QMenu(table.caption, bar);
        menu->setObjectName(table.name);
        bar->addMenu(menu);
        menu->menuAction()->setVisible(!table.caption.isEmpty());

        for (const MenuItemSpec &item : table.items) {
            // The name goes on both the QMenu and its menu action: setSubmenuItems looks for the
            // QMenu, and chooseMenuItem looks for an action.
            if (item.kind == MenuItemKind::Submenu) {
                QMenu *submenu = menu->addMenu(item.caption);
                submenu->setObjectName(item.name);
                submenu->menuAction()->setObjectName(item.name);
                submenu->menuAction()->setMenuRole(QAction::NoRole);
                // If setSubmenuItems has not run for this name yet, value() gives an empty list
                // and the submenu starts empty.
                fillSubmenu(window, submenu, submenuItems().value(item.name));
                continue;
            }
            // A separator keeps its name, so chooseMenuItem finds it and then deliberately does
            // nothing.
            if (isSeparator(item)) {
                QAction *separator = menu->addSeparator();
                separator->setObjectName(item.name);
                separator->setMenuRole(QAction::NoRole);
                continue;
            }
            QAction *action = menu->addAction(item.caption);
            action->setObjectName(item.name);
            action->setShortcut(item.shortcut);
            // Each window's bar routes with that window as the frontmost one, so its keys
            // must only act while it is the active window.
            action->setShortcutContext(Qt::WindowShortcut);
            action->setMenuRole(roleOf(item));
            if (item.kind == MenuItemKind::Checkable) {
                action->setCheckable(true);
                // The state comes from the shared map, so a rebuilt bar shows what
                // setMenuItemChecked last stored.
                action->setChecked(isMenuItemChecked(item.name));
            }
            // The window is the context object, so the connection ends when the window is
            // destroyed.
            QObject::connect(action, &QAction::triggered, window,
                             [window, item] { choose(window, item); });
        }
    }
    return bar;
}

namespace {

QList<MenuSpec> &defaultMenus()
{
    static QList<MenuSpec> menus;
    return menus;
}

} // namespace

// Windows that have already carried the default keys keep the old actions, because
// carryDefaultMenuKeys skips any window that has the property set.
void setDefaultMenus(const QList<MenuSpec> &menus)
{
    defaultMenus() = menus;
}

void carryDefaultMenuKeys(QWidget *window)
{
    // showEvent calls this on every show, and the property limits the work to the first show.
    static const char *const Carried = "quickleafDefaultMenuKeys";
    // This is called with create false, so checking a window never gives it a bar.
    if (menuBarOf(window, false) || window->property(Carried).toBool())
        return;
    window->setProperty(Carried, true);
    for (const MenuSpec &menu : std::as_const(defaultMenus())) {
        for (const MenuItemSpec &item : menu.items) {
            // Only items with a key are carried, since an action with no shortcut and no bar could
            // never be triggered.
            if (item.shortcut.isEmpty() || isSeparator(item))
                continue;
            // Not in a bar: the action exists only for its key.
            auto *action = new QAction(window);
            action->setObjectName(item.name);
            action->setShortcut(item.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            window->addAction(action);
            QObject::connect(action, &QAction::triggered, window,
                             [window, item] { choose(window, item); });
        }
    }
}

// A found item is triggered, so it goes through choose() and its fallbacks. With no window, no bar
// or no such item, the name only goes to the router, with no Quit or standard-action fallback.
void chooseMenuItem(QWidget *window, const QString &item)
{
    if (QMenuBar *bar = window ? menuBarOf(window, false) : nullptr) {
        if (auto *action = bar->findChild<QAction *>(item)) {
            if (!action->isSeparator())
                action->trigger();
            return;
        }
    }
    CommandRouter::instance().dispatch(window, item);
}

// setChecked emits toggled, not triggered, so this does not re-enter choose().
void setMenuItemChecked(const QString &item, bool checked)
{
    checkedItems().insert(item, checked);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (QMenuBar *bar = menuBarOf(window, false)) {
            for (QAction *action : bar->findChildren<QAction *>(item))
                action->setChecked(checked);
        }
    }
}

bool isMenuItemChecked(const QString &item)
{
    return checkedItems().value(item);
}

// Refilling runs fillSubmenu on every matching submenu in every top-level window's bar.
void setSubmenuItems(const QString &item, const QList<MenuItemSpec> &entries)
{
    submenuItems().insert(item, entries);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (QMenuBar *bar = menuBarOf(window, false)) {
            for (QMenu *submenu : bar->findChildren<QMenu *>(item))
                fillSubmenu(window, submenu, entries);
        }
    }
}

bool performStandardAction(StandardAction action)
{
    return performStandardAction(QApplication::focusWidget(), action);
}

// A null control fails all three casts and returns false. A read-only control returns true for
// anything but Copy without acting, so callers treat the action as handled.
bool performStandardAction(QWidget *control, StandardAction action)
{
    auto *line = qobject_cast<QLineEdit *>(control);
    auto *text = qobject_cast<QTextEdit *>(control);
    auto *plain = qobject_cast<QPlainTextEdit *>(control);
    if (!line && !text && !plain)
        return false;

    const bool readOnly = line   ? line->isReadOnly()
                          : text ? text->isReadOnly()
                                 : plain->isReadOnly();
    // The controls' own functions edit even a read-only control when called from code.
    if (readOnly && action != StandardAction::Copy)
        return true;

    if (line)
        performOn(line, action);
    else if (text)
        performOn(text, action);
    else
        performOn(plain, action);
    return true;
}

} // namespace platform
