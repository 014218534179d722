#include "windows/menubars.h"

#include <QCoreApplication>

using platform::MenuItemKind;
using platform::MenuItemSpec;
using platform::MenuSpec;
using platform::StandardAction;

namespace menubars {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MenuBar", text);
}

MenuItemSpec item(const char *name, const QString &caption, QKeySequence shortcut = {},
                  MenuItemKind kind = MenuItemKind::Ordinary,
                  StandardAction standard = StandardAction::None)
{
    return {QString::fromLatin1(name), caption, shortcut, kind, standard};
}

MenuSpec editMenu()
{
    return {QStringLiteral("EditMenu"),
            tr("&Edit"),
            {item("EditUndo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                  MenuItemKind::Ordinary, StandardAction::Undo),
             item("UntitledMenu0", QStringLiteral("-"), {}, MenuItemKind::Separator),
             item("EditCut", tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), MenuItemKind::Ordinary,
                  StandardAction::Cut),
             item("EditCopy", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                  MenuItemKind::Ordinary, StandardAction::Copy),
             item("EditPaste", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                  MenuItemKind::Ordinary, StandardAction::Paste),
             item("EditClear", tr("Clear"), {}, MenuItemKind::Ordinary, StandardAction::Clear)}};
}

MenuItemSpec printHelp()
{
    return item("FilePrintHelp", tr("Print Help"), QKeySequence(Qt::CTRL | Qt::Key_P));
}

// The reading keys are shown beside their items but are not the items' shortcuts: they
// belong to the reading view, and elsewhere keep their usual meaning.
QString withKey(const QString &caption, const QString &key)
{
    return caption + u'\t' + key;
}

MenuSpec practiceMenu()
{
    return {QStringLiteral("PracticeMenu"),
            tr("&Practice"),
            {item("PracticePauseContinue", withKey(tr("Pause/Continue"), tr("Space"))),
             item("PracticeBackCell", withKey(tr("Back One Cell"), tr("Left"))),
             item("PracticeForwardCell", withKey(tr("Forward One Cell"), tr("Right"))),
             item("PracticeBackLine", withKey(tr("Back One Line"), tr("Up"))),
             item("PracticeForwardLine", withKey(tr("Forward One Line"), tr("Down"))),
             item("PracticeBeginning", withKey(tr("Start at Beginning"), tr("Home"))),
             item("PracticeFaster", withKey(tr("Faster"), QStringLiteral("+"))),
             item("PracticeSlower", withKey(tr("Slower"), QStringLiteral("-"))),
             item("PracticeNextChapter", tr("Next Chapter"),
                  QKeySequence(Qt::CTRL | Qt::Key_BracketRight)),
             item("PracticePreviousChapter", tr("Previous Chapter"),
                  QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)),
             item("UntitledMenu1", QStringLiteral("-"), {}, MenuItemKind::Separator),
             item("PracticePace", tr("Pace...")),
             item("PracticeReadingLog", tr("Reading Log...")),
             item("PracticeChapters", tr("Chapters...")),
             item("PracticeFind", tr("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F)),
             item("PracticeAppearance", tr("Appearance...")),
             item("UntitledMenu2", QStringLiteral("-"), {}, MenuItemKind::Separator),
             item("PracticeRememberPlaces", tr("Remember Each Book's Place"), {},
                  MenuItemKind::Checkable),
             item("PracticeSkipGutenberg", tr("Skip Gutenberg Header and Footer"), {},
                  MenuItemKind::Checkable),
             item("PracticeNaturalRhythm", tr("Natural Rhythm"), {}, MenuItemKind::Checkable),
             item("UntitledMenu3", QStringLiteral("-"), {}, MenuItemKind::Separator),
             item("PracticeRecentBooks", tr("Recent Books"), {}, MenuItemKind::Submenu)}};
}

} // namespace

QList<MenuSpec> MenuBar1()
{
    return {
        {QStringLiteral("FileMenu"),
         tr("&File"),
         {printHelp(),
          item("FileQuit", tr("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), MenuItemKind::Quit)}},
        editMenu(),
        {QStringLiteral("eBooksMenu"),
         tr("eBooks"),
         {item("freeeBooksShowURL", tr("Free eBooks")),
          item("eBooksGetBookfromeBookshelf", tr("Get eBook from eBookshelf")),
          item("eBooksSaveBookoneBookshelf", tr("Save eBook on eBookshelf"))}},
        {QStringLiteral("CheckforUpdateMenu"),
         tr("Check for Update"),
         {item("CheckforUpdateCheckNow", tr("Check Now")),
          item("CheckforUpdateAbout", tr("About..."), {}, MenuItemKind::ApplicationMenu)}},
        {QStringLiteral("HelpMenu"), tr("Quickleaf Help"), {item("HelpShow", tr("Show Help"))}},
        practiceMenu(),
    };
}

QList<MenuSpec> MenuBar2()
{
    return {
        {QStringLiteral("FileMenu"), tr("&File"), {printHelp()}},
        editMenu(),
        {QStringLiteral("Menu"),
         QString(),
         {item("untitledAboutBox", tr("About Quickleaf"), {}, MenuItemKind::ApplicationMenu)}},
    };
}

} // namespace menubars
