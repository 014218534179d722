#include "windows/help.h"

#include "platform/dialogs.h"

#include <QPlainTextEdit>
#include <QPrinter>

// A first cut: the window and its text area; the text, the menu bar and printing follow.
Help::Help()
{
    setWindowTitle(tr("Help"));
    TextArea1 = new QPlainTextEdit(content());
    place(TextArea1, 20, 17, 460, 500, platform::LockLeft | platform::LockTop);
}

void Help::AddMenuHandlers() {}

bool Help::_FilePrintHelp_Action()
{
    printHelp(this);
    return true;
}

void Help::printHelp(QWidget *parent)
{
    platform::choosePrinter(parent);
    platform::shared<Help>()->close();
}
