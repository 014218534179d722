// The menu bar of the main window and where its commands go.
#include "appfixture.h"
#include "windows/menubars.h"
#include "windows/savefile.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace platform;

class TestCommands : public QObject
{
    Q_OBJECT

private:
    AppFixture f;

private slots:
    void init()
    {
        f.prepare();
        f.start();
    }

    void cleanup() { f.finish(); }

    void mainMenuBar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items"); // name|caption|shortcut, "-" for a separator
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
    }

    void mainMenuBar()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        const QList<QAction *> menus = f.w->menuBar()->actions();
        QStringList order;
        for (QAction *m : menus)
            order << m->menu()->objectName();
        QCOMPARE(order, (QStringList{"FileMenu", "EditMenu", "eBooksMenu", "CheckforUpdateMenu",
                                     "HelpMenu"}));
        QMenu *found = f.w->menuBar()->findChild<QMenu *>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), title);
        QStringList shown;
        for (QAction *a : found->actions())
            shown << (a->isSeparator() ? QStringLiteral("-")
                                       : a->objectName() + u'|' + a->text() + u'|' +
                                             a->shortcut().toString(QKeySequence::PortableText));
        QCOMPARE(shown, items);
        for (QAction *a : found->actions())
            QVERIFY(a->isEnabled());
    }

    void routing_data()
    {
        QTest::addColumn<QString>("frontmost");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("get, main window") << "main"
                                          << "eBooksGetBookfromeBookshelf"
                                          << "open dialog";
        QTest::newRow("save, main window") << "main"
                                           << "eBooksSaveBookoneBookshelf"
                                           << "save window";
        QTest::newRow("get, save window in front") << "save"
                                                   << "eBooksGetBookfromeBookshelf"
                                                   << "nothing";
        QTest::newRow("save, save window in front") << "save"
                                                    << "eBooksSaveBookoneBookshelf"
                                                    << "nothing";
        QTest::newRow("help, main window") << "main"
                                           << "HelpShow"
                                           << "message";
        QTest::newRow("help, save window in front") << "save"
                                                    << "HelpShow"
                                                    << "message";
        QTest::newRow("print, main window") << "main"
                                            << "FilePrintHelp"
                                            << "message";
        QTest::newRow("about, main window") << "main"
                                            << "CheckforUpdateAbout"
                                            << "message";
        QTest::newRow("check now, main window") << "main"
                                                << "CheckforUpdateCheckNow"
                                                << "message";
        QTest::newRow("free eBooks, save window in front") << "save"
                                                           << "freeeBooksShowURL"
                                                           << "message";
        QTest::newRow("edit item, nothing to edit") << "main"
                                                    << "EditCopy"
                                                    << "nothing";
    }

    void routing()
    {
        QFETCH(QString, frontmost);
        QFETCH(QString, item);
        QFETCH(QString, outcome);
        QWidget *front = f.w;
        if (frontmost == QLatin1String("save")) {
            chooseMenuItem(f.w, QStringLiteral("eBooksSaveBookoneBookshelf"));
            front = shared<SaveFile>();
        }
        if (outcome == QLatin1String("open dialog"))
            script::queueFile(QString());
        chooseMenuItem(front, item);
        QCOMPARE(script::pending(), 0);
        QCOMPARE(script::openDialogs().size(), outcome == QLatin1String("open dialog") ? 1 : 0);
        QCOMPARE(script::messages().size(), outcome == QLatin1String("message") ? 1 : 0);
        if (frontmost == QLatin1String("main"))
            QCOMPARE(shared<SaveFile>()->isVisible(), outcome == QLatin1String("save window"));
    }

    void editItemsActOnTheFocusedField()
    {
        f.w->activateWindow();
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
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
