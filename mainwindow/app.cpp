/*
 * Starts the window side of the program and answers its application menu commands. start registers
 * the handlers with the command router, makes the main bar the default bar, creates the Window1
 * that shared<Window1>() gives, and runs Event_Open, which shows that window, prepares the
 * eBookshelf folder and disables PauseContinue and StartHere. Only after that is a named book
 * opened in the window. Each handler shows, or prints from, a window that shared or showShared
 * provides.
 */
#include "mainwindow/app.h"

#include "mainwindow/window1.h"
#include "platform/logging.h"
#include "platform/router.h"
#include "storage/locations.h"
#include "widgets/dialogs.h"
#include "widgets/menus.h"
#include "windows/aboutbox.h"
#include "windows/ebookurl.h"
#include "windows/help.h"
#include "windows/menubars.h"
#include "windows/selftest.h"

#include <QFileInfo>

using namespace platform;

App::App() = default;

void App::start(const QString &book)
{
    registerMenuHandlers();
    // The main window's bar is the application's: in force in every window without one.
    setDefaultMenus(menubars::MenuBar1());
    shared<Window1>();
    Event_Open();
    // The path is made absolute before it is opened, so a relative name resolves against the
    // folder the program started in.
    if (!book.isEmpty())
        shared<Window1>()->openSource(QFileInfo(book).absoluteFilePath());
}

void App::registerMenuHandlers()
{
    CommandRouter &router = CommandRouter::instance();
    // Each handler captures this, so the App must stay alive for as long as the router can call
    // them.
    router.addAppHandler(QStringLiteral("HelpShow"), [this] { return _HelpShow_Action(); });
    router.addAppHandler(QStringLiteral("freeeBooksShowURL"),
                         [this] { return _freeeBooksShowURL_Action(); });
    router.addAppHandler(QStringLiteral("CheckforUpdateCheckNow"),
                         [this] { return _CheckforUpdateCheckNow_Action(); });
    router.addAppHandler(QStringLiteral("FilePrintHelp"),
                         [this] { return _FilePrintHelp_Action(); });
    router.addAppHandler(QStringLiteral("CheckforUpdateAbout"),
                         [this] { return _CheckforUpdateAbout_Action(); });
}

void App::Event_Open()
{
    Window1 *window = shared<Window1>();
    window->show();
    QString error;
    // The shelf is only needed when a book is saved or got; saving says what is wrong then.
    if (!storage::prepareEBookshelf(&error))
        qCWarning(lcStartup).noquote() << error;
    window->PauseContinue->setEnabled(false);
    window->StartHere->setEnabled(false);
}

bool App::_HelpShow_Action()
{
    showShared<Help>();
    return false;
}

bool App::_freeeBooksShowURL_Action()
{
    showShared<EbookURL>();
    return false;
}

bool App::_CheckforUpdateCheckNow_Action()
{
    showShared<selfTest>();
    return false;
}

bool App::_FilePrintHelp_Action()
{
    Help::printHelp(shared<Window1>());
    return true;
}

bool App::_CheckforUpdateAbout_Action()
{
    showShared<AboutBox>();
    return true;
}
