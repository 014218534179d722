#include "windows/help.h"

#include "platform/router.h"
#include "platform/translations.h"
#include "spelling/spellchecker.h"
#include "widgets/dialogs.h"
#include "widgets/menus.h"
#include "widgets/spellhighlighter.h"
#include "windowlogic/helptext.h"
#include "windows/helpprint.h"
#include "windows/menubars.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>

using namespace platform;

namespace {

// Tab and Shift+Tab move the focus and are never typed. QPlainTextEdit moves the focus on
// Tab, but types it when there is no other control to move to, as in this window.
class HelpTextArea : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
        if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

Help::Help()
{
    setWindowTitle(tr("Help"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The menu bar first: the content's size is measured below it.
    AddMenuHandlers();
    setFixedContentSize(500, 537);

    TextArea1 = new HelpTextArea(content());
    TextArea1->setAccessibleName(tr("Help text"));
    TextArea1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TextArea1->setTabChangesFocus(true);
    // The selection shows only while the text area has the focus.
    QPalette palette = TextArea1->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     palette.brush(QPalette::Inactive, QPalette::Text));
    TextArea1->setPalette(palette);
    TextArea1->setPlainText(help::helpText());
    checkSpelling();
    place(TextArea1, 20, 17, 460, 500, LockLeft | LockTop);
}

void Help::checkSpelling()
{
    // In the language the help text is in, the program's, the reader's own variant of it
    // where there is a dictionary of that; with no dictionary of the language, nothing is
    // marked.
    std::shared_ptr<spelling::SpellChecker> checker =
        spelling::SpellChecker::forText(platform::spokenLanguage(), QLocale::system().name());
    for (const QString &word : help::ownWords())
        checker->addWord(word);
    new SpellHighlighter(TextArea1->document(), std::move(checker));
}

void Help::AddMenuHandlers()
{
    buildMenuBar(this, menubars::MenuBar2());
    CommandRouter::instance().addWindowHandler(this, QStringLiteral("FilePrintHelp"),
                                               [this] { return _FilePrintHelp_Action(); });
}

bool Help::_FilePrintHelp_Action()
{
    printHelp(this);
    return true;
}

void Help::printHelp(QWidget *parent)
{
    // Every page carries the time the command started, however long the dialog stays open.
    const QString stamp = help::pageStamp(QDateTime::currentDateTime());
    if (const std::unique_ptr<QPrinter> printer = choosePrinter(parent)) {
        // The raw text keeps the no-break spaces, which the plain text turns into spaces.
        const QString text = shared<Help>()->TextArea1->document()->toRawText();
        help::printHelpText(*printer, text, stamp);
    }
    if (Help *window = existing<Help>())
        window->close();
}
