#pragma once

#include <QObject>
#include <QString>

// The application object: its menu handlers, registered at start-up, and its open handler,
// which shows the main window.
class App : public QObject
{
    Q_OBJECT
public:
    App();

    // Starts the program as a user sees it: the menu handlers, the main window and the
    // eBookshelf folder; then opens `book` as "Choose New Source" would, when one is named.
    void start(const QString &book = {});

    void Event_Open();

    bool _HelpShow_Action();
    bool _freeeBooksShowURL_Action();
    bool _CheckforUpdateCheckNow_Action();
    bool _FilePrintHelp_Action();
    bool _CheckforUpdateAbout_Action();

private:
    void registerMenuHandlers();
};
