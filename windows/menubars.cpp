/*
 * Builds the program's two menu bars as lists of MenuSpec values: each menu has a name, a
 * translated title and a list of MenuItemSpec items, and buildMenuBar turns such a list into real
 * menus. Every item comes from one helper that defaults to an ordinary item with no shortcut and
 * no standard action. A separator is an item of kind Separator captioned "-". Both bars take their
 * Edit menu and their print item from shared helpers, so the two bars carry them under the same
 * names and keys. The Practice items show their reading keys in the caption rather than as
 * shortcuts.
 */
#include "windows/menubars.h"

#include <QCoreApplication>

using platform::MenuItemKind;
using platform::MenuItemSpec;
using platform::MenuSpec;
using platform::StandardAction;

namespace menubars {

namespace {

// This file's words, kept under the context their translations are found by.
struct MenuBar
{
    // Gives MenuBar a static tr() with "MenuBar" as its context, so every caption below is looked
    // up under that one context, whichever function builds it.
    Q_DECLARE_TR_FUNCTIONS(MenuBar)
};

// Packs the fields in the order MenuItemSpec declares them; an empty shortcut leaves the item
// without a key.
MenuItemSpec item(const char *name, const QString &caption, QKeySequence shortcut = {},
                  MenuItemKind kind = MenuItemKind::Ordinary,
                  StandardAction standard = StandardAction::None)
{
    // The name is read as Latin-1, so names stay plain ASCII such as "EditUndo".
    return {QString::fromLatin1(name), caption, shortcut, kind, standard};
}

// The Edit menu is shared by both bars, so a change here shows in each. Every item but the
// separator carries a StandardAction besides its name, and Clear has no shortcut.
MenuSpec editMenu()
{
    return {QStringLiteral("EditMenu"),
            MenuBar::tr("&Edit"),
            {item("EditUndo", MenuBar::tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                  MenuItemKind::Ordinary, StandardAction::Undo),
             item("UntitledMenu0", QStringLiteral("-"), {}, MenuItemKind::Separator),
             item("EditCut", MenuBar::tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                  MenuItemKind::Ordinary, StandardAction::Cut),
             item("EditCopy", MenuBar::tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                  MenuItemKind::Ordinary, StandardAction::Copy),
             item("EditPaste", MenuBar::tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                  MenuItemKind::Ordinary, StandardAction::Paste),
             item("EditClear", MenuBar::tr("Clear"), {}, MenuItemKind::Ordinary,
                  StandardAction::Clear)}};
}

// The same item in both File menus: the name "FilePrintHelp" is what the help window's handler is
// registered under with the command router, and Ctrl+P is the key in either bar.
MenuItemSpec printHelp()
{
    return item("FilePrintHelp", MenuBar::tr("Print Help"), QKeySequence(Qt::CTRL | Qt::Key_P));
}

// The reading keys are shown beside their items but are not the items' shortcuts: they
// belong to the reading view, and elsewhere keep their usual meaning.
QString withKey(const QString &caption, const QString &key)
{
    // The tab puts the key after the caption, as Qt draws shortcut text in a menu: "Faster" and
    // "+" make "Faster\t+".
    return caption + u'\t' + key;
}

MenuSpec practiceMenu()
{
    // Only the two chapter commands and Find have real shortcuts here; the reading commands above
    // them show keys through withKey alone. Three items are checkable, and Recent Books is a
    // Submenu item with no entries of its own in this list.
    return {
        QStringLiteral("PracticeMenu"),
        MenuBar::tr("&Practice"),
        {item("PracticePauseContinue",
              withKey(MenuBar::tr("Pause/Continue"), MenuBar::tr("Space"))),
         item("PracticeBackCell", withKey(MenuBar::tr("Back One Cell"), MenuBar::tr("Left"))),
         item("PracticeForwardCell",
              withKey(MenuBar::tr("Forward One Cell"), MenuBar::tr("Right"))),
         item("PracticeBackLine", withKey(MenuBar::tr("Back One Line"), MenuBar::tr("Up"))),
         item("PracticeForwardLine", withKey(MenuBar::tr("Forward One Line"), MenuBar::tr("Down"))),
         item("PracticeBeginning", withKey(MenuBar::tr("Start at Beginning"), MenuBar::tr("Home"))),
         item("PracticeFaster", withKey(MenuBar::tr("Faster"), QStringLiteral("+"))),
         item("PracticeSlower", withKey(MenuBar::tr("Slower"), QStringLiteral("-"))),
         item("PracticeNextChapter", MenuBar::tr("Next Chapter"),
              QKeySequence(Qt::CTRL | Qt::Key_BracketRight)),
         item("PracticePreviousChapter", MenuBar::tr("Previous Chapter"),
              QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)),
         item("UntitledMenu1", QStringLiteral("-"), {}, MenuItemKind::Separator),
         item("PracticePace", MenuBar::tr("Pace...")),
         item("PracticeReadingLog", MenuBar::tr("Reading Log...")),
         item("PracticeChapters", MenuBar::tr("Chapters...")),
         item("PracticeFind", MenuBar::tr("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F)),
         item("PracticeAppearance", MenuBar::tr("Appearance...")),
         item("UntitledMenu2", QStringLiteral("-"), {}, MenuItemKind::Separator),
         item("PracticeRememberPlaces", MenuBar::tr("Remember Each Book's Place"), {},
              MenuItemKind::Checkable),
         item("PracticeSkipGutenberg", MenuBar::tr("Skip Gutenberg Header and Footer"), {},
              MenuItemKind::Checkable),
         item("PracticeNaturalRhythm", MenuBar::tr("Natural Rhythm"), {}, MenuItemKind::Checkable),
         item("UntitledMenu3", QStringLiteral("-"), {}, MenuItemKind::Separator),
         item("PracticeRecentBooks", MenuBar::tr("Recent Books"), {}, MenuItemKind::Submenu)}};
}

} // namespace

// The main bar. Quit is of kind Quit and About of kind ApplicationMenu, so the platform layer can
// treat them apart from ordinary items.
QList<MenuSpec> MenuBar1()
{
    return {
        {QStringLiteral("FileMenu"),
         MenuBar::tr("&File"),
         {printHelp(), item("FileQuit", MenuBar::tr("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                            MenuItemKind::Quit)}},
        editMenu(),
        {QStringLiteral("eBooksMenu"),
         MenuBar::tr("eBooks"),
         {item("freeeBooksShowURL", MenuBar::tr("Free eBooks")),
          item("eBooksGetBookfromeBookshelf", MenuBar::tr("Get eBook from eBookshelf")),
          item("eBooksSaveBookoneBookshelf", MenuBar::tr("Save eBook on eBookshelf"))}},
        {QStringLiteral("CheckforUpdateMenu"),
         MenuBar::tr("Check for Update"),
         {item("CheckforUpdateCheckNow", MenuBar::tr("Check Now")),
          item("CheckforUpdateAbout", MenuBar::tr("About..."), {}, MenuItemKind::ApplicationMenu)}},
        {QStringLiteral("HelpMenu"),
         MenuBar::tr("Quickleaf Help"),
         {item("HelpShow", MenuBar::tr("Show Help"))}},
        practiceMenu(),
    };
}

// The help window's bar: File holds only Print Help, then the shared Edit menu, and a menu with an
// empty title whose one item, About, is of kind ApplicationMenu.
QList<MenuSpec> MenuBar2()
{
    return {
        {QStringLiteral("FileMenu"), MenuBar::tr("&File"), {printHelp()}},
        editMenu(),
        {QStringLiteral("Menu"),
         QString(),
         {item("untitledAboutBox", MenuBar::tr("About Quickleaf"), {},
               MenuItemKind::ApplicationMenu)}},
    };
}

} // namespace menubars
