#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QMenuBar;
class QWidget;

// Menu bars built from tables. Choosing an item, by mouse or by its shortcut, routes its
// name through the CommandRouter with the window that carries the menu bar as the
// frontmost window; an item no handler takes falls back to its standard action.
namespace platform {

enum class MenuItemKind {
    Ordinary,
    Separator,
    Quit,            // closes every window; the main window's close handler quits
    ApplicationMenu, // placed in the application's own menu where the platform has one
    Checkable,       // on or off; see setMenuItemChecked
    Submenu,         // a menu of its own, whose items setSubmenuItems gives
};

// What an item with no handler on either level does.
enum class StandardAction { None, Undo, Cut, Copy, Paste, Clear };

struct MenuItemSpec
{
    QString name;    // routing key, unique within its menu bar; the QAction's objectName
    QString caption; // "&" marks the mnemonic; unused for a separator
    QKeySequence shortcut;
    MenuItemKind kind = MenuItemKind::Ordinary;
    StandardAction standard = StandardAction::None;
};

struct MenuSpec
{
    QString name;    // the QMenu's objectName
    QString caption; // may be empty
    QList<MenuItemSpec> items;
};

// Builds the menus in order into `window`'s menu bar (a QMainWindow's own; another widget
// gets a QMenuBar child), replacing what was there. Returns the menu bar. A menu with an
// empty caption is built but not shown in the bar, which has no place for an unnamed menu.
QMenuBar *buildMenuBar(QWidget *window, const QList<MenuSpec> &menus);

// The menus in force in any window without a menu bar of its own: their shortcuts act
// there as in the window that carries the bar, routed with that window as the frontmost.
void setDefaultMenus(const QList<MenuSpec> &menus);
// Gives `window` the default menus' shortcuts, once, unless it has a menu bar of its own.
void carryDefaultMenuKeys(QWidget *window);

// Chooses `item` as the user would while `window` is frontmost: triggers that item of the
// window's menu bar when it has one, otherwise routes the name with `window` as the
// frontmost window (a window without a menu bar of its own, or whose bar lacks the item).
// For tests and the program's own keys.
void chooseMenuItem(QWidget *window, const QString &item);

// Puts a checkable item on or off in every menu bar, now and in those built later. A
// chosen checkable item is not turned by itself: its handler says what it has become.
void setMenuItemChecked(const QString &item, bool checked);
bool isMenuItemChecked(const QString &item);

// Fills the submenu `item` with `entries` in every menu bar, now and in those built later.
// An entry is chosen as any item is, routed by its name; one without a name is shown
// disabled, such as a note that the list is empty.
void setSubmenuItems(const QString &item, const QList<MenuItemSpec> &entries);

// Performs a standard editing action on the application's focused QLineEdit, QTextEdit or
// QPlainTextEdit; false when no such control has the focus. A read-only control only
// copies; Clear removes the selected text and nothing else.
bool performStandardAction(StandardAction action);
// The same on `control`; false when it is not one of those controls.
bool performStandardAction(QWidget *control, StandardAction action);

} // namespace platform
