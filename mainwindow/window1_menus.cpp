// The main window's menu bar and the menu commands it handles itself.
#include "mainwindow/window1.h"

#include "platform/router.h"
#include "windows/menubars.h"

using namespace platform;

void Window1::AddMenuHandlers()
{
    buildMenuBar(this, menubars::MenuBar1());
    CommandRouter &router = CommandRouter::instance();
    router.addWindowHandler(this, QStringLiteral("eBooksSaveBookoneBookshelf"),
                            [this] { return _eBooksSaveBookoneBookshelf_Action(); });
    router.addWindowHandler(this, QStringLiteral("eBooksGetBookfromeBookshelf"),
                            [this] { return _eBooksGetBookfromeBookshelf_Action(); });
}
