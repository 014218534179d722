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

// Builds the menus in order into `window`'s menu bar (a QMainWindow's own), replacing what
// was there. Returns the menu bar.
QMenuBar *buildMenuBar(QWidget *window, const QList<MenuSpec> &menus);

// Chooses `item` as the user would while `window` is frontmost: triggers that item of the
// window's menu bar when it has one, otherwise routes the name with `window` as the
// frontmost window (a window without a menu bar of its own). For tests and the program's
// own keys.
void chooseMenuItem(QWidget *window, const QString &item);

// Performs a standard editing action on the application's focused QLineEdit, QTextEdit or
// QPlainTextEdit; false when no such control has the focus.
bool performStandardAction(StandardAction action);

} // namespace platform
