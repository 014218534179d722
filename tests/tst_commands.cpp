// The menu bar of the main window and where its commands go.
#include "appfixture.h"
#include "windows/help.h"
#include "windows/menubars.h"
#include "windows/savefile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

// Checks the menu bar found under f.w: which menus it has and in what order, the items of each,
// and where choosing an item leads depending on which window is in front.
class TestCommands : public AppTest
{
    Q_OBJECT

public:
    TestCommands() : AppTest(Start::BeforeEachTest) {}

private slots:
    // Each row gives a menu's object name, its title (an ampersand marks the mnemonic letter, so
    // "eBooks" has none), and its items in order, encoded the way mainMenuBar encodes them. For
    // example "EditUndo|&Undo|Ctrl+Z" is object name, text and shortcut, while "EditClear|Clear|"
    // ends with an empty field because the item has no shortcut.
    void mainMenuBar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        // name|caption|shortcut, and |checkable for an item that is on or off; "-" for a
        // separator
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << "FileMenu"
                              << "&File"
                              << QStringList{"FilePrintHelp|Print Help|Ctrl+P",
                                             "FileQuit|Quit|Ctrl+Q"};
        QTest::newRow("Edit") << "EditMenu"
                              << "&Edit"
                              << QStringList{"EditUndo|&Undo|Ctrl+Z",   "-",
                                             "EditCut|Cu&t|Ctrl+X",     "EditCopy|&Copy|Ctrl+C",
                                             "EditPaste|&Paste|Ctrl+V", "EditClear|Clear|"};
        QTest::newRow("eBooks") << "eBooksMenu"
                                << "eBooks"
                                << QStringList{
                                       "freeeBooksShowURL|Free eBooks|",
                                       "eBooksGetBookfromeBookshelf|Get eBook from eBookshelf|",
                                       "eBooksSaveBookoneBookshelf|Save eBook on eBookshelf|"};
        QTest::newRow("Check for Update")
            << "CheckforUpdateMenu"
            << "Check for Update"
            << QStringList{"CheckforUpdateCheckNow|Check Now|", "CheckforUpdateAbout|About...|"};
        QTest::newRow("Help") << "HelpMenu"
                              << "Quickleaf Help" << QStringList{"HelpShow|Show Help|"};
        // The reading keys are shown, not taken as shortcuts: they belong to the reading view.
        QTest::newRow("Practice")
            << "PracticeMenu"
            << "&Practice"
            << QStringList{"PracticePauseContinue|Pause/Continue\tSpace|",
                           "PracticeBackCell|Back One Cell\tLeft|",
                           "PracticeForwardCell|Forward One Cell\tRight|",
                           "PracticeBackLine|Back One Line\tUp|",
                           "PracticeForwardLine|Forward One Line\tDown|",
                           "PracticeBeginning|Start at Beginning\tHome|",
                           "PracticeFaster|Faster\t+|",
                           "PracticeSlower|Slower\t-|",
                           "PracticeNextChapter|Next Chapter|Ctrl+]",
                           "PracticePreviousChapter|Previous Chapter|Ctrl+[",
                           "-",
                           "PracticePace|Pace...|",
                           "PracticeReadingLog|Reading Log...|",
                           "PracticeChapters|Chapters...|",
                           "PracticeFind|Find...|Ctrl+F",
                           "PracticeAppearance|Appearance...|",
                           "-",
                           "PracticeRememberPlaces|Remember Each Book's Place||checkable",
                           "PracticeSkipGutenberg|Skip Gutenberg Header and Footer||checkable",
                           "PracticeNaturalRhythm|Natural Rhythm||checkable",
                           "-",
                           "PracticeRecentBooks|Recent Books|"};
    }

    // Turns the live menu back into the same encoded strings and compares whole lists, so one
    // QCOMPARE checks item order, separators, captions, shortcuts and the checkable flag together.
    // A key written after a tab in the caption, such as "Pause/Continue\tSpace", is only text, so
    // its shortcut field stays empty.
    void mainMenuBar()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        // Every top-level action on the bar is taken to carry a menu. The object names of those
        // menus give the order, which every row checks, not only the first.
        const QList<QAction *> menus = f.w->menuBar()->actions();
        QStringList order;
        for (QAction *m : menus)
            order << m->menu()->objectName();
        QCOMPARE(order, (QStringList{"FileMenu", "EditMenu", "eBooksMenu", "CheckforUpdateMenu",
                                     "HelpMenu", "PracticeMenu"}));
        // findChild searches the bar's descendants recursively by object name, and QVERIFY stops
        // the row if no menu has that name.
        QMenu *found = f.w->menuBar()->findChild<QMenu *>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), title);
        QStringList shown;
        // PortableText writes the shortcut as "Ctrl+Q" on every platform, matching the table. A
        // checkable item with no shortcut comes out with two bars in a row, e.g.
        // "PracticeNaturalRhythm|Natural Rhythm||checkable".
        for (QAction *a : found->actions())
            shown << (a->isSeparator()
                          ? QStringLiteral("-")
                          : a->objectName() + u'|' + a->text() + u'|' +
                                a->shortcut().toString(QKeySequence::PortableText) +
                                (a->isCheckable() ? QStringLiteral("|checkable") : QString()));
        QCOMPARE(shown, items);
        for (QAction *a : found->actions())
            QVERIFY(a->isEnabled());
    }

    // The outcome column holds one of three kinds of value, which routing tells apart: a window
    // class name with no space ("Help", "SaveFile"), a dialog phrase with a space ("open dialog",
    // "print dialog"), or "nothing". frontmost is "main", "save" or "help".
    void routing_data()
    {
        QTest::addColumn<QString>("frontmost");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("outcome"); // what the user sees next
        QTest::newRow("get, main window") << "main"
                                          << "eBooksGetBookfromeBookshelf"
                                          << "open dialog";
        QTest::newRow("save, main window") << "main"
                                           << "eBooksSaveBookoneBookshelf"
                                           << "SaveFile";
        // With SaveFile in front, the eBook items are expected to do nothing: no dialog and no new
        // window. The Help, print and free eBooks rows show that other items still act there.
        QTest::newRow("get, save window in front") << "save"
                                                   << "eBooksGetBookfromeBookshelf"
                                                   << "nothing";
        QTest::newRow("save, save window in front") << "save"
                                                    << "eBooksSaveBookoneBookshelf"
                                                    << "nothing";
        QTest::newRow("help, main window") << "main"
                                           << "HelpShow"
                                           << "Help";
        QTest::newRow("help, save window in front") << "save"
                                                    << "HelpShow"
                                                    << "Help";
        QTest::newRow("print, main window") << "main"
                                            << "FilePrintHelp"
                                            << "print dialog";
        QTest::newRow("print, save window in front") << "save"
                                                     << "FilePrintHelp"
                                                     << "print dialog";
        QTest::newRow("print, help window in front") << "help"
                                                     << "FilePrintHelp"
                                                     << "print dialog";
        QTest::newRow("about, main window") << "main"
                                            << "CheckforUpdateAbout"
                                            << "AboutBox";
        QTest::newRow("check now, main window") << "main"
                                                << "CheckforUpdateCheckNow"
                                                << "selfTest";
        QTest::newRow("free eBooks, save window in front") << "save"
                                                           << "freeeBooksShowURL"
                                                           << "EbookURL";
        QTest::newRow("edit item, nothing to edit") << "main"
                                                    << "EditCopy"
                                                    << "nothing";
        QTest::newRow("help window's about item") << "help"
                                                  << "untitledAboutBox"
                                                  << "nothing";
    }

    // Brings the chosen window to the front, queues an answer for the one dialog the row expects,
    // and chooses the item. It then checks that every queued answer was used, the dialog counts,
    // that no message was shown, and which other top-level windows became visible.
    void routing()
    {
        QFETCH(QString, frontmost);
        QFETCH(QString, item);
        QFETCH(QString, outcome);
        QWidget *front = f.w;
        if (frontmost == QLatin1String("save"))
            front = showShared<SaveFile>();
        else if (frontmost == QLatin1String("help"))
            front = showShared<Help>();
        // Answers are queued before the item is chosen, because the dialog must find its answer
        // waiting; pending() being 0 afterwards shows the item really opened it.
        if (outcome == QLatin1String("open dialog"))
            script::queueFile(QString());
        if (outcome == QLatin1String("print dialog"))
            script::queuePrinter(QString());
        // The class name and a QPointer are taken before choosing, since the item may hide or
        // delete the front window. A deleted window turns the QPointer null, so the loop below
        // still compares against the right widget.
        const QString frontClass = QString::fromLatin1(front->metaObject()->className());
        const QPointer<QWidget> frontWindow = front;
        chooseMenuItem(front, item);
        // qWait(0) runs posted events, so a window the item opens through a queued call is visible
        // before the checks.
        QTest::qWait(0);
        QCOMPARE(script::pending(), 0);
        QCOMPARE(script::openDialogs().size(), outcome == QLatin1String("open dialog") ? 1 : 0);
        QCOMPARE(script::printDialogs(), outcome == QLatin1String("print dialog") ? 1 : 0);
        QCOMPARE(script::messages(), QStringList());
        // Which windows are up: the one in front before, and the one the item opened.
        QStringList shown;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != f.w && window != frontWindow)
                shown << QString::fromLatin1(window->metaObject()->className());
        // An outcome counts as a window only if it has no space and is not "nothing". A window
        // that was already in front is excluded from shown, so nothing new is expected then; e.g.
        // front SaveFile with outcome "Help" expects {"Help"}, but front SaveFile with outcome
        // "SaveFile" would expect an empty list.
        const bool opensWindow = !outcome.contains(u' ') && outcome != QLatin1String("nothing");
        const bool alreadyInFront = frontClass == outcome;
        QCOMPARE(shown, opensWindow && !alreadyInFront ? QStringList{outcome} : QStringList());
        // Printing closes the help window, whichever menu it came from.
        if (outcome == QLatin1String("print dialog"))
            QVERIFY(!shared<Help>()->isVisible());
    }

    // Chooses each item twice, the second time after f.w is made active again, and requires the
    // number of top-level widgets not to grow. A second choice must therefore bring back the
    // window the first one made instead of building another. The count is taken after the first
    // choice, so that first window itself is allowed.
    void windowsOpenOnce()
    {
        for (const QString &item :
             {QStringLiteral("HelpShow"), QStringLiteral("CheckforUpdateAbout"),
              QStringLiteral("freeeBooksShowURL"), QStringLiteral("CheckforUpdateCheckNow")}) {
            chooseMenuItem(f.w, item);
            const int before = int(QApplication::topLevelWidgets().size());
            f.w->activateWindow();
            chooseMenuItem(f.w, item);
            QCOMPARE(int(QApplication::topLevelWidgets().size()), before);
        }
    }

    // Works the edit items on StartLine through the menu. It types 123, then selects all and cuts
    // (empty). It pastes twice (123123), then undoes once, which takes back only the last paste
    // (123). Finally it selects all and clears (empty).
    void editItemsActOnTheFocusedField()
    {
        f.w->activateWindow();
        // Waiting for activation before setFocus makes the focus land in StartLine, the widget the
        // keys and the edit items act on.
        QVERIFY(QTest::qWaitForWindowActive(f.w));
        f.w->StartLine->setFocus();
        QTest::keyClicks(f.w->StartLine, QStringLiteral("123"));
        f.w->StartLine->selectAll();
        chooseMenuItem(f.w, QStringLiteral("EditCut"));
        QVERIFY(f.w->StartLine->text().isEmpty());
        chooseMenuItem(f.w, QStringLiteral("EditPaste"));
        chooseMenuItem(f.w, QStringLiteral("EditPaste"));
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("123123"));
        chooseMenuItem(f.w, QStringLiteral("EditUndo"));
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("123"));
        f.w->StartLine->selectAll();
        chooseMenuItem(f.w, QStringLiteral("EditClear"));
        QVERIFY(f.w->StartLine->text().isEmpty());
        // Typing a line number by way of the menu leads to the same button as typing it.
        QVERIFY(f.w->StartHere->isDefault());
    }

    // The main window's menu bar is in force while a window without one is frontmost: its
    // shortcuts act there too.
    void mainShortcutsInWindowsWithoutAMenuBar_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("save book file") << "eBooksSaveBookoneBookshelf";
        QTest::newRow("about") << "CheckforUpdateAbout";
        QTest::newRow("free eBooks") << "freeeBooksShowURL";
        QTest::newRow("version") << "CheckforUpdateCheckNow";
    }

    // Opens a window with the row's item, finds a visible window with no menu bar of its own, and
    // sends it Ctrl+P and then Ctrl+Q. Printing must write a non-empty file, and quitting must
    // hide or delete f.w and hide that window too.
    void mainShortcutsInWindowsWithoutAMenuBar()
    {
        QFETCH(QString, item);
        chooseMenuItem(f.w, item);
        // The loop keeps the last visible top-level widget without a QMenuBar child. If none
        // qualifies, front stays the active window, and the QVERIFY below fails when that is f.w.
        QWidget *front = QApplication::activeWindow();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != f.w && window->isVisible() && !window->findChild<QMenuBar *>())
                front = window;
        }
        QVERIFY(front && front != f.w);
        front->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(front));

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("help.pdf"));
        // The file path is queued before the key so the print dialog that Ctrl+P brings up finds
        // it; a non-zero file size then shows that output was written there.
        script::queuePrinter(pdf);
        QTest::keyClick(front, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(script::pending(), 0);
        QVERIFY(QFileInfo(pdf).size() > 0);

        // Quitting may delete f.w, so it is watched through a QPointer: !main covers deletion and
        // !isVisible covers hiding.
        QPointer<QWidget> main = f.w;
        // front is activated and waited for again so Ctrl+Q reaches it rather than whichever
        // window the print step left active.
        front->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(front));
        QTest::keyClick(front, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!main || !main->isVisible());
        QVERIFY(!front->isVisible());
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
