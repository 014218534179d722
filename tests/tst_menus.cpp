// Menu bars built from tables, and what choosing their items does: the router's
// handlers, standard editing of the focused text control, quitting, and keys that act
// only in their own window.
#include "platform/router.h"
#include "widgets/menus.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace platform;

namespace {

// Fills a MenuItemSpec in the field order name, caption, shortcut, kind, standard action, from
// Latin-1 literals. When left out, the shortcut is empty, the kind is Ordinary and the standard
// action is None, so most rows give only a name and a caption.
MenuItemSpec item(const char *name, const char *caption, QKeySequence shortcut = {},
                  MenuItemKind kind = MenuItemKind::Ordinary,
                  StandardAction standard = StandardAction::None)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), shortcut, kind, standard};
}

// Shaped like the program's own bars, with one item of every kind.
QList<MenuSpec> table()
{
    // Every Form is built from these four menus unless it is given another table. The Edit items
    // sit at positions 0 to 5, with the separator counted as one action, which items_followTable
    // relies on. The last menu has no caption but still gets an action in the bar; that action is
    // only hidden.
    return {
        {QStringLiteral("FileMenu"),
         QStringLiteral("&File"),
         {item("FilePrintHelp", "Print Help", QKeySequence(Qt::CTRL | Qt::Key_P)),
          item("FileQuit", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), MenuItemKind::Quit)}},
        {QStringLiteral("EditMenu"),
         QStringLiteral("&Edit"),
         {item("EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), MenuItemKind::Ordinary,
               StandardAction::Undo),
          item("UntitledMenu0", "-", {}, MenuItemKind::Separator),
          item("EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), MenuItemKind::Ordinary,
               StandardAction::Cut),
          item("EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), MenuItemKind::Ordinary,
               StandardAction::Copy),
          item("EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), MenuItemKind::Ordinary,
               StandardAction::Paste),
          item("EditClear", "Clear", {}, MenuItemKind::Ordinary, StandardAction::Clear)}},
        {QStringLiteral("CheckforUpdateMenu"),
         QStringLiteral("Check for Update"),
         {item("CheckforUpdateCheckNow", "Check Now"),
          item("CheckforUpdateAbout", "About...", {}, MenuItemKind::ApplicationMenu),
          item("CheckforUpdateSettings", "Settings...", {}, MenuItemKind::ApplicationMenu)}},
        {QStringLiteral("Menu"),
         QString(),
         {item("untitledAboutBox", "About Quickleaf", {}, MenuItemKind::ApplicationMenu)}},
    };
}

// A menu with one item that is on or off.
QList<MenuSpec> checkableTable()
{
    // ViewOption's checked state is set and read by name through setMenuItemChecked and
    // isMenuItemChecked, not through this table, so every bar built from it shows whatever state
    // is current.
    return {
        {QStringLiteral("ViewMenu"),
         QStringLiteral("&View"),
         {item("ViewOption", "Option", {}, MenuItemKind::Checkable), item("ViewOther", "Other")}}};
}

// A plain main window with the text controls that standard editing acts on.
struct Form : QMainWindow
{
    // The controls are created without a parent. The layout in the constructor moves them under
    // the central widget, so the window deletes them along with itself.
    QLineEdit *line = new QLineEdit;
    QPlainTextEdit *plain = new QPlainTextEdit;
    QTextEdit *rich = new QTextEdit;
    QPushButton *button = new QPushButton(QStringLiteral("Start"));
    // Set once in the constructor. Later buildMenuBar calls on the same window are expected to
    // return this same bar, which the rebuilding test checks.
    QMenuBar *bar = nullptr;

    // Takes table() unless a test passes its own, such as checkableTable() or a submenu table.
    explicit Form(const QList<MenuSpec> &menus = table())
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(line);
        layout->addWidget(plain);
        layout->addWidget(rich);
        layout->addWidget(button);
        setCentralWidget(content);
        bar = buildMenuBar(this, menus);
    }

    // Key clicks, window shortcuts and focus only reach an active window, so tests that type or
    // press keys call this under QVERIFY. It returns false when the window does not become active
    // within QTest's default wait.
    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
};

// The rows of the standard-editing tests: which of Form's three text controls is typed into.
enum Control { LineEdit, PlainTextEdit, TextEdit };

// LineEdit breaks out of the switch and falls through to the line edit, which is also what any
// value outside the enum gets.
QWidget *control(Form &form, Control which)
{
    switch (which) {
    case PlainTextEdit:
        return form.plain;
    case TextEdit:
        return form.rich;
    case LineEdit:
        break;
    }
    return form.line;
}

// Reads the whole content as plain text, so a QTextEdit's formatting plays no part in the
// comparisons.
QString textOf(QWidget *control)
{
    if (auto *line = qobject_cast<QLineEdit *>(control))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        return plain->toPlainText();
    return qobject_cast<QTextEdit *>(control)->toPlainText();
}

// Each Shift+Left extends the selection from the cursor by one character towards the start. After
// typing "quick leaf", four steps select "leaf".
void selectLeft(QWidget *control, int characters)
{
    for (int i = 0; i < characters; ++i)
        QTest::keyClick(control, Qt::Key_Left, Qt::ShiftModifier);
}

// Handlers that log who ran, on the application's router.
struct Log
{
    // Holds the names of the handlers in the order they ran. Tests compare the whole list, so both
    // order and repeats count.
    QStringList ran;

    // The returned handler captures this, so the Log must outlive every call to it; each test's
    // Log is local, and cleanup clears the router after the test. The answer goes back to the
    // router: false lets an app handler run next, as the routing rows show.
    MenuHandler handler(const QString &who, bool answer = true)
    {
        return [this, who, answer] {
            ran << who;
            return answer;
        };
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the rows of the test with
// the same name minus that suffix, and cleanup runs after each test.
class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void menus_inTableOrder();
    void items_followTable_data();
    void items_followTable();
    void rebuilding_replacesMenus();
    void widgetWithoutMainWindow_getsItsOwnBar();

    void chosenItem_routes_data();
    void chosenItem_routes();
    void checkableItem_showsWhatItsHandlerDecides_data();
    void checkableItem_showsWhatItsHandlerDecides();
    void checkableItem_builtLaterShowsItsState();
    void submenu_showsItsEntriesAndRoutesThem();
    void chosenWithMouse_routes();
    void shortcut_routesInItsOwnWindow();
    void chooseMenuItem_withoutBar_routesName();

    void standardEditing_data();
    void standardEditing();
    void standardEditing_readOnlyOnlyCopies_data();
    void standardEditing_readOnlyOnlyCopies();
    void standardEditing_noTextControl();
    void standardEditing_actsInItsOwnWindow();

    void quit_closesEveryWindow();
};

// The router's handlers, ViewOption's checked state, ViewRecent's entries and the clipboard belong
// to the process, not to any Form, so they outlive a test's windows. Resetting them here stops one
// test, or one data row, from changing what the next one sees.
void TestMenus::cleanup()
{
    CommandRouter::instance().clear();
    setMenuItemChecked(QStringLiteral("ViewOption"), false);
    setSubmenuItems(QStringLiteral("ViewRecent"), {});
    QApplication::clipboard()->clear();
}

void TestMenus::menus_inTableOrder()
{
    Form form;
    const QList<QAction *> shown = form.bar->actions();
    // One action per menu in the table, including the menu without a caption.
    QCOMPARE(shown.size(), 4);

    const QStringList names{QStringLiteral("FileMenu"), QStringLiteral("EditMenu"),
                            QStringLiteral("CheckforUpdateMenu"), QStringLiteral("Menu")};
    const QStringList titles{QStringLiteral("&File"), QStringLiteral("&Edit"),
                             QStringLiteral("Check for Update"), QString()};
    // Each bar action carries its menu, named and titled as in the table, with mnemonic ampersands
    // kept.
    for (int i = 0; i < shown.size(); ++i) {
        QMenu *menu = shown[i]->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), names[i]);
        QCOMPARE(menu->title(), titles[i]);
        QVERIFY(menu->isEnabled());
        // A menu without a caption has no place in the bar.
        QCOMPARE(shown[i]->isVisible(), !titles[i].isEmpty());
    }
}

void TestMenus::items_followTable_data()
{
    // position indexes the menu's actions, in which a separator takes a place of its own.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    // The rows expect QuitRole for the Quit kind, AboutRole for both about captions and
    // ApplicationSpecificRole for Settings. Ordinary and standard-action items have NoRole.
    QTest::addColumn<QAction::MenuRole>("role");
    QTest::addColumn<bool>("separator");

    const QString file = QStringLiteral("FileMenu");
    const QString edit = QStringLiteral("EditMenu");
    const QString check = QStringLiteral("CheckforUpdateMenu");
    // Built the same way as the table's shortcuts, so comparing QKeySequence values matches.
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

    QTest::newRow("ordinary item with shortcut")
        << file << 0 << QStringLiteral("FilePrintHelp") << QStringLiteral("Print Help")
        << ctrl(Qt::Key_P) << QAction::NoRole << false;
    QTest::newRow("quit item") << file << 1 << QStringLiteral("FileQuit") << QStringLiteral("Quit")
                               << ctrl(Qt::Key_Q) << QAction::QuitRole << false;
    QTest::newRow("mnemonic kept in the text")
        << edit << 0 << QStringLiteral("EditUndo") << QStringLiteral("&Undo") << ctrl(Qt::Key_Z)
        << QAction::NoRole << false;
    // The text given here is never compared, because items_followTable checks text only for items
    // that are not separators.
    QTest::newRow("separator keeps its name")
        << edit << 1 << QStringLiteral("UntitledMenu0") << QString() << QKeySequence()
        << QAction::NoRole << true;
    QTest::newRow("item after the separator")
        << edit << 2 << QStringLiteral("EditCut") << QStringLiteral("Cu&t") << ctrl(Qt::Key_X)
        << QAction::NoRole << false;
    // Clear is at position 5: Undo is 0, the separator 1, Cut 2, Copy 3 and Paste 4.
    QTest::newRow("item without shortcut")
        << edit << 5 << QStringLiteral("EditClear") << QStringLiteral("Clear") << QKeySequence()
        << QAction::NoRole << false;
    QTest::newRow("ordinary item stays where it is")
        << check << 0 << QStringLiteral("CheckforUpdateCheckNow") << QStringLiteral("Check Now")
        << QKeySequence() << QAction::NoRole << false;
    QTest::newRow("application-menu about item")
        << check << 1 << QStringLiteral("CheckforUpdateAbout") << QStringLiteral("About...")
        << QKeySequence() << QAction::AboutRole << false;
    QTest::newRow("other application-menu item")
        << check << 2 << QStringLiteral("CheckforUpdateSettings") << QStringLiteral("Settings...")
        << QKeySequence() << QAction::ApplicationSpecificRole << false;
    QTest::newRow("item of a menu without caption")
        << QStringLiteral("Menu") << 0 << QStringLiteral("untitledAboutBox")
        << QStringLiteral("About Quickleaf") << QKeySequence() << QAction::AboutRole << false;
}

void TestMenus::items_followTable()
{
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QAction::MenuRole, role);
    QFETCH(bool, separator);

    Form form;
    // findChild searches all descendants, so the menu is found by its object name even though the
    // bar holds it through an action.
    auto *built = form.bar->findChild<QMenu *>(menu);
    QVERIFY(built);
    const QList<QAction *> items = built->actions();
    // A failed QVERIFY returns from the test before items[position] could be read out of range.
    QVERIFY(position < items.size());
    QAction *action = items[position];
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->isSeparator(), separator);
    if (!separator)
        QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    // WindowShortcut keeps each shortcut to the window whose bar holds it.
    // shortcut_routesInItsOwnWindow relies on this, with two bars that both carry Ctrl+P.
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    QCOMPARE(action->menuRole(), role);
    QVERIFY(action->isEnabled());
}

void TestMenus::rebuilding_replacesMenus()
{
    Form form;
    Log log;
    CommandRouter::instance().addWindowHandler(&form, QStringLiteral("FilePrintHelp"),
                                               log.handler(QStringLiteral("window")));
    // Building again on a window that already has a bar reuses that bar and replaces its contents
    // instead of adding a second bar.
    QCOMPARE(buildMenuBar(&form, table()), form.bar);
    QCOMPARE(
        buildMenuBar(&form,
                     {{QStringLiteral("FileMenu"),
                       QStringLiteral("&File"),
                       {item("FilePrintHelp", "Print Help", QKeySequence(Qt::CTRL | Qt::Key_P))}}}),
        form.bar);

    // Only the single File menu is left, with exactly one FilePrintHelp action.
    QCOMPARE(form.bar->actions().size(), 1);
    QVERIFY(!form.bar->findChild<QAction *>(QStringLiteral("EditCut")));
    QCOMPARE(form.bar->findChildren<QAction *>(QStringLiteral("FilePrintHelp")).size(), 1);

    // Old actions still holding Ctrl+P would make the key ambiguous, and it would do
    // nothing at all; old connections would run the handler more than once.
    QVERIFY(form.showActive());
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    chooseMenuItem(&form, QStringLiteral("FilePrintHelp"));
    // One entry comes from Ctrl+P and one from chooseMenuItem. A third entry would come from a
    // surviving connection, and a single entry would mean the key matched more than one action.
    QCOMPARE(log.ran, (QStringList{QStringLiteral("window"), QStringLiteral("window")}));
}

// A plain QWidget has no menu bar of its own, so buildMenuBar gives it a QMenuBar child and sets
// that as its layout's menu bar. Routing to the widget's window handler then works as it does for
// a main window.
void TestMenus::widgetWithoutMainWindow_getsItsOwnBar()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit);
    Log log;
    CommandRouter::instance().addWindowHandler(&window, QStringLiteral("CheckforUpdateCheckNow"),
                                               log.handler(QStringLiteral("window")));

    QMenuBar *bar = buildMenuBar(&window, table());
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), &window);
    QCOMPARE(layout->menuBar(), bar);
    // A second build finds this bar again; the count below shows that no second bar was made.
    QCOMPARE(buildMenuBar(&window, table()), bar);
    QCOMPARE(window.findChildren<QMenuBar *>().size(), 1);
    QCOMPARE(bar->actions().size(), 4);

    chooseMenuItem(&window, QStringLiteral("CheckforUpdateCheckNow"));
    QCOMPARE(log.ran, QStringList{QStringLiteral("window")});
}

// Columns: the item; whether a window handler exists and what it answers; whether an app handler
// exists; the handlers expected to run, in order; and whether the clipboard text should end up in
// the focused line edit.
void TestMenus::chosenItem_routes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("windowHandler");
    QTest::addColumn<bool>("windowAnswer");
    QTest::addColumn<bool>("appHandler");
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<bool>("standardPaste");

    const QString check = QStringLiteral("CheckforUpdateCheckNow");
    const QString paste = QStringLiteral("EditPaste");
    const QString window = QStringLiteral("window");
    const QString app = QStringLiteral("app");
    // The rule these rows follow: the window's handler runs first; the app's handler runs only
    // when the window has none or its handler answers false; the standard action runs only when
    // neither handler exists.
    QTest::newRow("window handler answers true")
        << check << true << true << true << QStringList{window} << false;
    QTest::newRow("window handler answers false: then the app's")
        << check << true << false << true << QStringList{window, app} << false;
    QTest::newRow("only the app's") << check << false << false << true << QStringList{app} << false;
    QTest::newRow("no handler: nothing")
        << check << false << false << false << QStringList{} << false;
    // A handler of the window takes an edit item over: it runs once, and the standard
    // action does not run after it.
    QTest::newRow("edit item, window handler answers true")
        << paste << true << true << false << QStringList{window} << false;
    // Here the window handler answers false and no app handler exists, yet the paste still does
    // not happen: any handler for the item replaces the standard action.
    QTest::newRow("edit item, window handler answers false, no app handler")
        << paste << true << false << false << QStringList{window} << false;
    QTest::newRow("edit item, window handler answers false: then the app's")
        << paste << true << false << true << QStringList{window, app} << false;
    QTest::newRow("edit item, no handler: standard editing")
        << paste << false << false << false << QStringList{} << true;
}

void TestMenus::chosenItem_routes()
{
    QFETCH(QString, name);
    QFETCH(bool, windowHandler);
    QFETCH(bool, windowAnswer);
    QFETCH(bool, appHandler);
    QFETCH(QStringList, ran);
    QFETCH(bool, standardPaste);

    // The line edit starts empty and holds focus, so after the choice it holds either "pasted" or
    // nothing.
    Form form;
    QVERIFY(form.showActive());
    form.line->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Log log;
    if (windowHandler)
        CommandRouter::instance().addWindowHandler(
            &form, name, log.handler(QStringLiteral("window"), windowAnswer));
    if (appHandler)
        CommandRouter::instance().addAppHandler(name, log.handler(QStringLiteral("app")));

    chooseMenuItem(&form, name);
    QCOMPARE(log.ran, ran);
    QCOMPARE(form.line->text(), standardPaste ? QStringLiteral("pasted") : QString());
}

void TestMenus::checkableItem_showsWhatItsHandlerDecides_data()
{
    QTest::addColumn<int>("handler"); // 0 none, 1 leaves the state alone, 2 turns it over
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<bool>("checkedAfter");

    QTest::newRow("handler leaves it off") << 1 << false << false;
    QTest::newRow("handler leaves it on") << 1 << true << true;
    QTest::newRow("handler turns it on") << 2 << false << true;
    QTest::newRow("handler turns it off") << 2 << true << false;
    // Without a handler, only the off case is run: choosing the item by itself must not turn it
    // on.
    QTest::newRow("no handler: stays off") << 0 << false << false;
}

void TestMenus::checkableItem_showsWhatItsHandlerDecides()
{
    QFETCH(int, handler);
    QFETCH(bool, checkedBefore);
    QFETCH(bool, checkedAfter);

    const QString name = QStringLiteral("ViewOption");
    // The state is set before the Form is built, so the new action must take it from the shared
    // setting.
    setMenuItemChecked(name, checkedBefore);
    Form form(checkableTable());
    auto *action = form.bar->findChild<QAction *>(name);
    QVERIFY(action && action->isCheckable());
    QCOMPARE(action->isChecked(), checkedBefore);
    int ran = 0;
    if (handler != 0) {
        // The lambda captures the locals by reference. That works because it is only called from
        // chooseMenuItem inside this function, and cleanup clears the router afterwards.
        CommandRouter::instance().addAppHandler(name, [&] {
            ++ran;
            if (handler == 2)
                setMenuItemChecked(name, !isMenuItemChecked(name));
            return true;
        });
    }

    chooseMenuItem(&form, name);
    QCOMPARE(ran, handler != 0 ? 1 : 0);
    QCOMPARE(isMenuItemChecked(name), checkedAfter);
    // After the handler's change, the action in the bar shows the shared state.
    QCOMPARE(action->isChecked(), checkedAfter);
}

// The state lives outside the bars, keyed by item name. Setting it updates every existing bar at
// once, and bars that are built later or rebuilt start from it.
void TestMenus::checkableItem_builtLaterShowsItsState()
{
    const QString name = QStringLiteral("ViewOption");
    Form first(checkableTable());
    setMenuItemChecked(name, true);
    QVERIFY(first.bar->findChild<QAction *>(name)->isChecked());

    // Bars built afterwards, and one built again, show the item as it is now.
    Form second(checkableTable());
    QVERIFY(second.bar->findChild<QAction *>(name)->isChecked());
    buildMenuBar(&first, checkableTable());
    QVERIFY(first.bar->findChild<QAction *>(name)->isChecked());

    // Turning it off reaches both existing bars and a bar built afterwards.
    setMenuItemChecked(name, false);
    QVERIFY(!first.bar->findChild<QAction *>(name)->isChecked());
    QVERIFY(!second.bar->findChild<QAction *>(name)->isChecked());
    Form third(checkableTable());
    QVERIFY(!third.bar->findChild<QAction *>(name)->isChecked());
}

void TestMenus::submenu_showsItsEntriesAndRoutesThem()
{
    const QList<MenuSpec> menus = {
        {QStringLiteral("ViewMenu"),
         QStringLiteral("&View"),
         {item("ViewOther", "Other"), item("ViewRecent", "Recent", {}, MenuItemKind::Submenu)}}};
    // Lists the submenu's captions, adding " (off)" after disabled entries, or returns a single
    // marker when no ViewRecent menu exists, so a failed comparison shows what went wrong.
    const auto captions = [](const Form &form) {
        QStringList shown;
        auto *submenu = form.bar->findChild<QMenu *>(QStringLiteral("ViewRecent"));
        if (!submenu)
            return QStringList{QStringLiteral("(no submenu)")};
        for (const QAction *action : submenu->actions())
            shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return shown;
    };
    Form first(menus);
    // A Submenu item starts with no entries.
    QCOMPARE(captions(first), QStringList());
    auto *view = first.bar->findChild<QMenu *>(QStringLiteral("ViewMenu"));
    // The Submenu item is View's last action; it carries a QMenu named after the item and shows
    // the item's caption as its text.
    QCOMPARE(view->actions().last()->menu()->objectName(), QStringLiteral("ViewRecent"));
    QCOMPARE(view->actions().last()->text(), QStringLiteral("Recent"));

    // Entries are set by submenu name for every bar at once, including bars that already exist.
    setSubmenuItems(QStringLiteral("ViewRecent"), {item("ViewRecent1", "Genesis, 14 %"),
                                                   item("ViewRecent2", "Exodus, 0 %")});
    QCOMPARE(captions(first), QStringList({"Genesis, 14 %", "Exodus, 0 %"}));
    // A bar built later shows them too.
    Form second(menus);
    QCOMPARE(captions(second), captions(first));

    Log log;
    CommandRouter::instance().addAppHandler(QStringLiteral("ViewRecent2"), [&] {
        log.ran << QStringLiteral("chosen");
        // The list changes from the chosen entry's own handler.
        setSubmenuItems(QStringLiteral("ViewRecent"), {item("", "Nothing")});
        return true;
    });
    // Triggers the entry's action in first's bar directly, so the action's own connection does the
    // routing. The list is then replaced while that entry is still being handled.
    first.bar->findChild<QAction *>(QStringLiteral("ViewRecent2"))->trigger();
    QCOMPARE(log.ran, QStringList({"chosen"}));
    QCOMPARE(captions(first), QStringList({"Nothing (off)"}));
    // The replacement also reaches second's bar, although its entry was not the one chosen.
    QCOMPARE(captions(second), QStringList({"Nothing (off)"}));
}

// Opens the menu by clicking its title in the bar, waits until the popup is shown, then clicks the
// item. This checks that a real click reaches the app handler exactly once.
void TestMenus::chosenWithMouse_routes()
{
    Form form;
    Log log;
    CommandRouter::instance().addAppHandler(QStringLiteral("CheckforUpdateCheckNow"),
                                            log.handler(QStringLiteral("app")));
    QVERIFY(form.showActive());

    auto *menu = form.bar->findChild<QMenu *>(QStringLiteral("CheckforUpdateMenu"));
    QVERIFY(menu);
    QTest::mouseClick(form.bar, Qt::LeftButton, {},
                      form.bar->actionGeometry(menu->menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    auto *check = menu->findChild<QAction *>(QStringLiteral("CheckforUpdateCheckNow"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(check).center());

    QCOMPARE(log.ran, QStringList{QStringLiteral("app")});
}

void TestMenus::shortcut_routesInItsOwnWindow()
{
    Form first;
    Form second;
    Log log;
    const QString print = QStringLiteral("FilePrintHelp");
    CommandRouter::instance().addWindowHandler(&first, print, log.handler(QStringLiteral("first")));
    CommandRouter::instance().addWindowHandler(&second, print,
                                               log.handler(QStringLiteral("second")));

    // Each window's bar routes with that window as the frontmost one.
    chooseMenuItem(&second, print);
    chooseMenuItem(&first, print);
    QCOMPARE(log.ran, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));

    // Both bars carry Ctrl+P; only the active window's may take it.
    log.ran.clear();
    QVERIFY(first.showActive());
    QVERIFY(second.showActive());
    // second is active, so only its bar's Ctrl+P fires, and it fires once.
    QTest::keyClick(&second, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(first.showActive());
    // The key goes to a button inside first, not to a text control; a window-wide shortcut still
    // reaches first's bar.
    first.button->setFocus();
    QTest::keyClick(first.button, Qt::Key_P, Qt::ControlModifier);
    // If the inactive window's shortcut had fired too, the list would hold more than two names.
    QCOMPARE(log.ran, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
}

// Routing needs no bar: the about widget has none and gets none, the name need not appear in any
// bar, and a null window still reaches the app handler.
void TestMenus::chooseMenuItem_withoutBar_routesName()
{
    QWidget about;
    Log log;
    CommandRouter::instance().addAppHandler(QStringLiteral("HelpShow"),
                                            log.handler(QStringLiteral("app")));
    CommandRouter::instance().addWindowHandler(&about, QStringLiteral("AboutOnly"),
                                               log.handler(QStringLiteral("about")));
    Form form;
    CommandRouter::instance().addWindowHandler(&form, QStringLiteral("NotInTheBar"),
                                               log.handler(QStringLiteral("form")));

    chooseMenuItem(&about, QStringLiteral("HelpShow"));
    chooseMenuItem(&about, QStringLiteral("AboutOnly"));
    chooseMenuItem(&form, QStringLiteral("NotInTheBar"));
    chooseMenuItem(nullptr, QStringLiteral("HelpShow"));
    QCOMPARE(log.ran, (QStringList{QStringLiteral("app"), QStringLiteral("about"),
                                   QStringLiteral("form"), QStringLiteral("app")}));
    QVERIFY(!about.findChild<QMenuBar *>());
}

void TestMenus::standardEditing_data()
{
    // Also used by standardEditing_readOnlyOnlyCopies, whose _data slot calls this.
    QTest::addColumn<Control>("which");
    QTest::newRow("line edit") << LineEdit;
    QTest::newRow("plain text edit") << PlainTextEdit;
    QTest::newRow("text edit") << TextEdit;
}

void TestMenus::standardEditing()
{
    QFETCH(Control, which);

    Form form;
    QVERIFY(form.showActive());
    QWidget *edit = control(form, which);
    edit->setFocus();
    // Trace: type "quick leaf", then select "leaf" and cut it, which leaves "quick " in the
    // control and "leaf" on the clipboard.
    QTest::keyClicks(edit, QStringLiteral("quick leaf"));

    selectLeft(edit, 4);
    chooseMenuItem(&form, QStringLiteral("EditCut"));
    QCOMPARE(textOf(edit), QStringLiteral("quick "));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("leaf"));

    // With the cursor at the start, pasting gives "leafquick ", and Undo then takes back only the
    // paste.
    QTest::keyClick(edit, Qt::Key_Home);
    chooseMenuItem(&form, QStringLiteral("EditPaste"));
    QCOMPARE(textOf(edit), QStringLiteral("leafquick "));

    chooseMenuItem(&form, QStringLiteral("EditUndo"));
    QCOMPARE(textOf(edit), QStringLiteral("quick "));

    QTest::keyClick(edit, Qt::Key_End);
    // Selecting three characters from the end picks "ck ", which Copy puts on the clipboard
    // without changing the text.
    selectLeft(edit, 3);
    chooseMenuItem(&form, QStringLiteral("EditCopy"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ck "));

    // Clear removes the selection and nothing else.
    chooseMenuItem(&form, QStringLiteral("EditClear"));
    QCOMPARE(textOf(edit), QStringLiteral("qui"));
    QTest::keyClick(edit, Qt::Key_Home);
    // Home drops the selection, so this Clear has nothing to remove. The clipboard still holds "ck
    // ", so Clear did not go through it.
    chooseMenuItem(&form, QStringLiteral("EditClear"));
    QCOMPARE(textOf(edit), QStringLiteral("qui"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ck "));
}

void TestMenus::standardEditing_readOnlyOnlyCopies_data()
{
    standardEditing_data();
}

void TestMenus::standardEditing_readOnlyOnlyCopies()
{
    QFETCH(Control, which);

    Form form;
    QVERIFY(form.showActive());
    QWidget *edit = control(form, which);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("quick leaf"));
    // Selected first: a read-only text area selects by mouse only.
    selectLeft(edit, 4);
    // Made read-only only after typing, since key clicks into a read-only control would not enter
    // the text.
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->setReadOnly(true);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(edit))
        plain->setReadOnly(true);
    else
        qobject_cast<QTextEdit *>(edit)->setReadOnly(true);

    // Cut, Clear, Undo and Paste all leave the read-only text as typed; only Copy below has any
    // effect.
    chooseMenuItem(&form, QStringLiteral("EditCut"));
    chooseMenuItem(&form, QStringLiteral("EditClear"));
    chooseMenuItem(&form, QStringLiteral("EditUndo"));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    chooseMenuItem(&form, QStringLiteral("EditPaste"));
    QCOMPARE(textOf(edit), QStringLiteral("quick leaf"));

    chooseMenuItem(&form, QStringLiteral("EditCopy"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("leaf"));
}

// Standard editing needs a focused text control. With the button focused, Paste and Cut leave the
// line edit's selected text alone.
void TestMenus::standardEditing_noTextControl()
{
    Form form;
    QVERIFY(form.showActive());
    form.line->setText(QStringLiteral("kept"));
    form.line->selectAll();
    form.button->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    chooseMenuItem(&form, QStringLiteral("EditPaste"));
    chooseMenuItem(&form, QStringLiteral("EditCut"));
    QCOMPARE(form.line->text(), QStringLiteral("kept"));
    // Both forms report false: the one-argument form because focus is on the button, and the
    // two-argument form because it is given a null widget.
    QVERIFY(!performStandardAction(StandardAction::Cut));
    QVERIFY(!performStandardAction(nullptr, StandardAction::Cut));

    // A handler for an edit item takes it over from the standard action.
    Log log;
    CommandRouter::instance().addAppHandler(QStringLiteral("EditPaste"),
                                            log.handler(QStringLiteral("app")));
    // Focus is back on a text control, yet the app handler runs instead of the paste.
    form.line->setFocus();
    chooseMenuItem(&form, QStringLiteral("EditPaste"));
    QCOMPARE(form.line->text(), QStringLiteral("kept"));
    QCOMPARE(log.ran, QStringList{QStringLiteral("app")});
}

// Standard actions act on the focused control of the window passed to chooseMenuItem: behind's
// text is cut even though front is the active window.
void TestMenus::standardEditing_actsInItsOwnWindow()
{
    Form behind;
    Form front;
    QVERIFY(behind.showActive());
    behind.line->setFocus();
    QTest::keyClicks(behind.line, QStringLiteral("behind"));
    behind.line->selectAll();
    QVERIFY(front.showActive());
    front.line->setFocus();
    QTest::keyClicks(front.line, QStringLiteral("front"));
    front.line->selectAll();

    chooseMenuItem(&behind, QStringLiteral("EditCut"));
    QCOMPARE(behind.line->text(), QString());
    QCOMPARE(front.line->text(), QStringLiteral("front"));
    // The clipboard holds behind's text, not front's.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("behind"));
}

// When no handler is registered, the Quit kind closes all windows, here triggered by Ctrl+Q from
// the second window. Once an app handler exists, choosing Quit runs that handler instead and the
// window stays open.
void TestMenus::quit_closesEveryWindow()
{
    Form first;
    Form second;
    QVERIFY(first.showActive());
    QVERIFY(second.showActive());

    QTest::keyClick(&second, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!first.isVisible());
    QVERIFY(!second.isVisible());

    // A handler for the quit item decides instead.
    Log log;
    CommandRouter::instance().addAppHandler(QStringLiteral("FileQuit"),
                                            log.handler(QStringLiteral("app")));
    // Shown again because the quit above closed it.
    QVERIFY(first.showActive());
    chooseMenuItem(&first, QStringLiteral("FileQuit"));
    QVERIFY(first.isVisible());
    QCOMPARE(log.ran, QStringList{QStringLiteral("app")});
}

// QTEST_MAIN builds a QApplication, which the widgets, focus and clipboard in these tests need.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
