#pragma once

#include "widgets/window.h"

class QPlainTextEdit;

// The help text in an editable text area, with its own menu bar. Made hidden; "Show Help"
// shows it, printing only uses it.
class Help : public platform::Window
{
    Q_OBJECT
public:
    Help();

    QPlainTextEdit *TextArea1;

    void AddMenuHandlers();
    bool _FilePrintHelp_Action();

    // What both "Print Help" handlers do: print the help window's text (making the window,
    // hidden, when there is none), then close the help window.
    static void printHelp(QWidget *parent);

private:
    // Underlines misspelt words in red as the text changes.
    void checkSpelling();
};
