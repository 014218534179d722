// Which handlers run for a chosen menu item: the frontmost window's, then the
// application's, and what the router reports back to the menus. Plain QObjects stand in
// for windows.
#include "platform/router.h"

#include <QtTest>

#include <memory>

using namespace platform;
using Route = CommandRouter::Route;

namespace {

// Picks which object dispatch is given as the frontmost window in a data row; NoWindow maps to a
// null pointer.
enum Frontmost { NoWindow, WindowA, WindowB, WindowWithoutHandlers };

// Two windows and the application with handlers that log who ran; every case of the
// routing table runs against the same registrations.
struct Routes
{
    CommandRouter router;
    QObject a;
    QObject b;
    QObject bare;
    // Each handler call appends its name here, so the entries come in the order the handlers ran.
    QStringList ran;

    // Makes a handler that logs who and returns answer; by the routing cases, true ends routing at
    // the window and false lets the app's handler run. It captures this, so it writes into the
    // Routes that made it.
    MenuHandler logs(const QString &who, bool answer)
    {
        return [this, who, answer] {
            ran << who;
            return answer;
        };
    }

    // AppOnly has only an app handler; WindowTrue has A, B and the app; WindowFalse has A
    // answering false plus the app; WindowFalseNoApp has only A, answering false; OnlyB has only
    // B; bare gets none.
    Routes()
    {
        router.addAppHandler(QStringLiteral("AppOnly"), logs(QStringLiteral("app"), false));
        router.addAppHandler(QStringLiteral("WindowTrue"), logs(QStringLiteral("app"), false));
        router.addAppHandler(QStringLiteral("WindowFalse"), logs(QStringLiteral("app"), true));
        router.addWindowHandler(&a, QStringLiteral("WindowTrue"), logs(QStringLiteral("A"), true));
        router.addWindowHandler(&a, QStringLiteral("WindowFalse"),
                                logs(QStringLiteral("A"), false));
        router.addWindowHandler(&a, QStringLiteral("WindowFalseNoApp"),
                                logs(QStringLiteral("A"), false));
        router.addWindowHandler(&b, QStringLiteral("WindowTrue"), logs(QStringLiteral("B"), true));
        router.addWindowHandler(&b, QStringLiteral("OnlyB"), logs(QStringLiteral("B"), true));
    }

    // Maps the enum to one of the three objects; NoWindow breaks out to the null return.
    const QObject *window(Frontmost which) const
    {
        switch (which) {
        case WindowA:
            return &a;
        case WindowB:
            return &b;
        case WindowWithoutHandlers:
            return &bare;
        case NoWindow:
            break;
        }
        return nullptr;
    }
};

} // namespace

class TestRouter : public QObject
{
    Q_OBJECT
private slots:
    void dispatch_data();
    void dispatch();
    void destroyedWindow_handlersForgotten();
    void registeringAgain_replacesHandler();
    void emptyHandler_removesRegistration();
    void handlerChangingRegistrations_finishesRouting();
    void handlerDestroyingItsWindow_fallsThroughToApp();
    void windowOutlivingItsRouter_isSafe();
    void clear_forgetsEveryHandler();
};

void TestRouter::dispatch_data()
{
    QTest::addColumn<Frontmost>("frontmost");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("ran");
    // Route reports which levels ran: Window when only the window's handler did, WindowThenApp
    // when both did, App when only the app's did, Unhandled when none did.
    QTest::addColumn<Route>("route");

    const QString app = QStringLiteral("app");
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");

    QTest::newRow("window answers true: routing ends")
        << WindowA << QStringLiteral("WindowTrue") << QStringList{a} << Route::Window;
    QTest::newRow("window answers false: falls through to the app")
        << WindowA << QStringLiteral("WindowFalse") << QStringList{a, app} << Route::WindowThenApp;
    // A window handler answering false with no app handler behind it still reports Window, since
    // only one level ran.
    QTest::newRow("window answers false, no app handler: nothing else")
        << WindowA << QStringLiteral("WindowFalseNoApp") << QStringList{a} << Route::Window;
    QTest::newRow("no window handler: the app's runs")
        << WindowA << QStringLiteral("AppOnly") << QStringList{app} << Route::App;
    QTest::newRow("neither level: unhandled")
        << WindowA << QStringLiteral("EditCopy") << QStringList{} << Route::Unhandled;
    QTest::newRow("each window runs its own handler")
        << WindowB << QStringLiteral("WindowTrue") << QStringList{b} << Route::Window;
    // Handlers are keyed by window: OnlyB is registered on B only, so with A frontmost nothing
    // runs.
    QTest::newRow("another window's handler never runs")
        << WindowA << QStringLiteral("OnlyB") << QStringList{} << Route::Unhandled;
    QTest::newRow("window without handlers: the app's runs")
        << WindowWithoutHandlers << QStringLiteral("WindowTrue") << QStringList{app} << Route::App;
    QTest::newRow("no frontmost window: the app's runs")
        << NoWindow << QStringLiteral("WindowTrue") << QStringList{app} << Route::App;
    QTest::newRow("no frontmost window, only a window handler: unhandled")
        << NoWindow << QStringLiteral("OnlyB") << QStringList{} << Route::Unhandled;
    QTest::newRow("item names match exactly")
        << WindowA << QStringLiteral("windowtrue") << QStringList{} << Route::Unhandled;
}

void TestRouter::dispatch()
{
    QFETCH(Frontmost, frontmost);
    QFETCH(QString, item);
    QFETCH(QStringList, ran);
    QFETCH(Route, route);

    // A fresh Routes for each row, so ran starts empty and no row sees another row's calls.
    Routes routes;
    QCOMPARE(routes.router.dispatch(routes.window(frontmost), item), route);
    QCOMPARE(routes.ran, ran);
}

void TestRouter::destroyedWindow_handlersForgotten()
{
    CommandRouter router;
    QStringList ran;
    router.addAppHandler(QStringLiteral("Item"), [&] {
        ran << QStringLiteral("app");
        return false;
    });
    // Heap-allocated so it can be deleted mid-test; the router has to notice the deletion by
    // itself.
    auto *window = new QObject;
    // gone keeps the dead address, which the test passes to the router only as a key and never
    // dereferences.
    const QObject *gone = window;
    router.addWindowHandler(window, QStringLiteral("Item"), [&] {
        ran << QStringLiteral("window");
        return true;
    });
    delete window;

    QVERIFY(!router.hasWindowHandler(gone, QStringLiteral("Item")));
    // The allocator tends to hand the same address to the next object; a new window
    // there must start without the old one's handlers.
    auto successor = std::make_unique<QObject>();
    QCOMPARE(router.dispatch(successor.get(), QStringLiteral("Item")), Route::App);
    // The dead address finds no window handler and falls to the app's, which answers false and is
    // reported as App.
    QCOMPARE(router.dispatch(gone, QStringLiteral("Item")), Route::App);
    QCOMPARE(ran, (QStringList{QStringLiteral("app"), QStringLiteral("app")}));
}

void TestRouter::registeringAgain_replacesHandler()
{
    CommandRouter router;
    QObject window;
    QStringList ran;
    const auto logs = [&](const char *who) {
        return [&ran, who] {
            ran << QString::fromLatin1(who);
            return false;
        };
    };
    // A second registration under the same window and name replaces the first, at both levels; the
    // window handler answers false, so the app's handler runs too.
    router.addWindowHandler(&window, QStringLiteral("Item"), logs("first window"));
    router.addWindowHandler(&window, QStringLiteral("Item"), logs("second window"));
    router.addAppHandler(QStringLiteral("Item"), logs("first app"));
    router.addAppHandler(QStringLiteral("Item"), logs("second app"));

    QCOMPARE(router.dispatch(&window, QStringLiteral("Item")), Route::WindowThenApp);
    QCOMPARE(ran, (QStringList{QStringLiteral("second window"), QStringLiteral("second app")}));
}

void TestRouter::emptyHandler_removesRegistration()
{
    CommandRouter router;
    QObject window;
    router.addWindowHandler(&window, QStringLiteral("Item"), [] { return true; });
    router.addAppHandler(QStringLiteral("Item"), [] { return true; });
    // An empty handler removes the registration rather than storing one that cannot be called.
    router.addWindowHandler(&window, QStringLiteral("Item"), {});
    QVERIFY(!router.hasWindowHandler(&window, QStringLiteral("Item")));
    QCOMPARE(router.dispatch(&window, QStringLiteral("Item")), Route::App);

    router.addAppHandler(QStringLiteral("Item"), {});
    QVERIFY(!router.hasAppHandler(QStringLiteral("Item")));
    // With both registrations removed, dispatch reports Unhandled.
    QCOMPARE(router.dispatch(&window, QStringLiteral("Item")), Route::Unhandled);
}

void TestRouter::handlerChangingRegistrations_finishesRouting()
{
    CommandRouter router;
    QObject window;
    QStringList ran;
    const QString who = QStringLiteral("window, after clearing");
    router.addAppHandler(QStringLiteral("Item"), [&] {
        ran << QStringLiteral("app");
        return true;
    });
    // The handler's own captures must outlive its registration while it runs.
    router.addWindowHandler(&window, QStringLiteral("Item"), [&router, &ran, &window, who] {
        router.clear();
        // The handler clears the router and adds 100 registrations from inside the call, before
        // reading who, so dispatch has to finish with its tables changed under it.
        for (int i = 0; i < 100; ++i) // enough to make the tables grow
            router.addWindowHandler(&window, QString::number(i), [] { return true; });
        ran << who;
        return true;
    });

    // The handler answers true, so only who is logged, and the registrations added during the call
    // remain afterwards, as 99 shows.
    QCOMPARE(router.dispatch(&window, QStringLiteral("Item")), Route::Window);
    QCOMPARE(ran, QStringList{who});
    QVERIFY(router.hasWindowHandler(&window, QStringLiteral("99")));
}

void TestRouter::handlerDestroyingItsWindow_fallsThroughToApp()
{
    CommandRouter router;
    auto *window = new QObject;
    QStringList ran;
    router.addWindowHandler(window, QStringLiteral("Item"), [&ran, window] {
        // The handler deletes its own window and answers false; dispatch still goes on to the
        // app's handler and reports WindowThenApp.
        delete window;
        ran << QStringLiteral("window");
        return false;
    });
    router.addAppHandler(QStringLiteral("Item"), [&] {
        ran << QStringLiteral("app");
        return true;
    });

    QCOMPARE(router.dispatch(window, QStringLiteral("Item")), Route::WindowThenApp);
    QCOMPARE(ran, (QStringList{QStringLiteral("window"), QStringLiteral("app")}));
    // window is now only a dangling address used as a key; its handler was dropped when the object
    // was destroyed.
    QVERIFY(!router.hasWindowHandler(window, QStringLiteral("Item")));
}

void TestRouter::windowOutlivingItsRouter_isSafe()
{
    QObject window;
    {
        CommandRouter router;
        // The router dies at the end of this block while window lives on. Disconnecting destroyed
        // with a null receiver returns true only if a connection existed, so false shows the
        // router left none behind.
        router.addWindowHandler(&window, QStringLiteral("Item"), [] { return true; });
    }
    // The window's destroyed() must no longer reach the router that is gone.
    QVERIFY(!QObject::disconnect(&window, &QObject::destroyed, nullptr, nullptr));
}

void TestRouter::clear_forgetsEveryHandler()
{
    CommandRouter router;
    QObject window;
    router.addWindowHandler(&window, QStringLiteral("Item"), [] { return true; });
    router.addAppHandler(QStringLiteral("Item"), [] { return true; });
    router.clear();

    // clear drops the handlers at both levels.
    QVERIFY(!router.hasWindowHandler(&window, QStringLiteral("Item")));
    QVERIFY(!router.hasAppHandler(QStringLiteral("Item")));
    QCOMPARE(router.dispatch(&window, QStringLiteral("Item")), Route::Unhandled);
    // Registering after a clear watches the window afresh.
    auto *later = new QObject;
    // A window registered after clear is still watched: deleting it removes its handler.
    router.addWindowHandler(later, QStringLiteral("Item"), [] { return true; });
    delete later;
    QVERIFY(!router.hasWindowHandler(later, QStringLiteral("Item")));
}

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
