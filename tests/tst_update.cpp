// The version and update windows, opened from the menu as a user does, with the update
// description served by a real HTTP server on 127.0.0.1.
#include "appfixture.h"
#include "hostilesite.h"
#include "testmemory.h"
#include "testserver.h"
#include "widgets/http.h"
#include "windowlogic/addresses.h"
#include "windows/selftest.h"
#include "windows/updatewindow.h"

#include <QNetworkProxy>
#include <QProgressBar>
#include <QtTest>

using namespace platform;

namespace {

// Texts compared against the update window's label and the message list; Checking stays on the
// label while an offer is made.
const QString Checking = QStringLiteral("Checking for updates...");
const QString Current = QStringLiteral("This version is current.");
const QString NoUpdate =
    QStringLiteral("You are using the current version. No update is available.");

// Expected message for a failed check; rows pair it with an HTTP status such as 404 or with 2, 4
// and 1001 for a dropped connection, no answer and an oversize reply.
QString communicationError(int code)
{
    return QStringLiteral("There was a communication error with the website. Please try again "
                          "later. (Code: %1)")
        .arg(code);
}

// Expected text of the offer alert for a version read from the reply, with ours as the running
// program's short version; free picks the upgrade wording over the trial wording, and an empty
// version leaves the gap in "Version  is now available." empty.
QString offer(const QString &version, bool free)
{
    const QString ours = addresses::programVersion().shortText;
    return QStringLiteral("Version ") + version + QStringLiteral(" is now available. ") +
           QStringLiteral("(You are using version ") + ours + QStringLiteral(".) ") +
           (free ? QStringLiteral("This is a free upgrade. Would you like to automatically "
                                  "download this update (using your web browser)?")
                 : QStringLiteral("This is a paid upgrade. Would you like to automatically "
                                  "download the trial version (using your web browser)?"));
}

// Lines "Line 1" to "Line n".
QString numberedLines(int first, int last)
{
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    return lines.join(u'\n');
}

QString currentVersion()
{
    return addresses::programVersion().shortText;
}

QString newerVersion()
{
    // One major version above ours: 3.x.y gives "4.0.0".
    return QString::number(addresses::programVersion().major + 1) + QStringLiteral(".0.0");
}

QString olderVersion()
{
    // One step below ours: 3.2.1 gives 3.2.0, 3.2.0 gives 3.1.99, and 3.0.0 gives 2.99.99.
    const addresses::ProgramVersion v = addresses::programVersion();
    if (v.third > 0)
        return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.third - 1);
    if (v.minor > 0)
        return QStringLiteral("%1.%2.99").arg(v.major).arg(v.minor - 1);
    return QStringLiteral("%1.99.99").arg(v.major - 1);
}

QByteArray description(const QString &version, const QString &free,
                       const QString &text = QStringLiteral("Faster pages."))
{
    // The version, text and free value go in unescaped, so a row can pass markup, newlines or long
    // strings straight through.
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<Update>\n<CurrentVersion>") + version +
            QStringLiteral("</CurrentVersion>\n<Description>") + text +
            QStringLiteral("</Description>\n<Free>") + free +
            QStringLiteral("</Free>\n</Update>\n"))
        .toUtf8();
}

// The update windows not closed yet.
QList<updateWindow *> openUpdateWindows()
{
    // Only visible top-level update windows count, so one that has closed but is not yet deleted
    // is left out.
    QList<updateWindow *> open;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *u = qobject_cast<updateWindow *>(window); u && u->isVisible())
            open << u;
    return open;
}

// What the update window showed as it closed: it is deleted soon after, while a test
// still waits.
class LastLook : public QObject
{
public:
    // Set on the first Hide and never cleared; a fresh LastLook is made for each opened window.
    bool closed = false;
    QString label;
    bool barHidden = false;

protected:
    // Records on Hide, which arrives as the window closes and before it is deleted. The cast holds
    // because checkForUpdates installs the filter only on update windows. Returning false lets the
    // window handle the event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            const auto *u = static_cast<updateWindow *>(watched);
            closed = true;
            label = u->StaticText1->text();
            barHidden = u->ProgressBar1->isHidden();
        }
        return false;
    }
};

} // namespace

class TestUpdate : public AppTest
{
    Q_OBJECT

public:
    TestUpdate() : AppTest(Start::BeforeEachTest) {}

private:
    std::unique_ptr<TestServer> server;
    // TimeoutMs is static and some tests lower it; the value at construction is put back in
    // tearDown and serves as the expected default.
    const int defaultTimeoutMs = updateWindow::TimeoutMs;
    std::unique_ptr<LastLook> look;

    // The program finds the site it checks at the test's server.
    void setUp() override
    {
        // A new server for each test, so paths, connections and hang-ups count from zero.
        server = std::make_unique<TestServer>();
        qputenv("QUICKLEAF_SITE", server->site());
    }

    void tearDown() override
    {
        look.reset();
        server.reset();
        qunsetenv("QUICKLEAF_SITE");
        // Restored so that a lowered time-out does not leak into the next test.
        updateWindow::TimeoutMs = defaultTimeoutMs;
    }

    // "Check Now", then "Check for Updates": the update window that opened.
    void checkForUpdates(QPointer<updateWindow> &opened)
    {
        // QVERIFY and QCOMPARE return from the function on failure, so the window comes back
        // through opened rather than as a return value, and it stays null on a failure.
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateCheckNow"));
        selfTest *version = shared<selfTest>();
        QVERIFY(version->isVisible());
        // The click opens the update window before it returns, and no events run before the filter
        // goes on, so no reply can close the window unseen.
        QTest::mouseClick(version->PushButton1, Qt::LeftButton);
        const QList<updateWindow *> open = openUpdateWindows();
        QCOMPARE(open.size(), 1);
        opened = open.first();
        look = std::make_unique<LastLook>();
        opened->installEventFilter(look.get());
    }

    // Waits until the window has dealt with the reply: it closed or made its offer.
    void waitForTheEnd()
    {
        // While an offer's alert is answered the window may still be open, so a recorded alert
        // ends the wait as well as a close does.
        QTRY_VERIFY_WITH_TIMEOUT(look->closed || !script::alerts().isEmpty(), Patience);
    }

private slots:
    void initTestCase()
    {
        // The server is local; a proxy from the environment must not stand in between.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void versionWindow()
    {
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateCheckNow"));
        selfTest *version = shared<selfTest>();
        QVERIFY(QTest::qWaitForWindowExposed(version));
        QCOMPARE(version->windowTitle(), QStringLiteral("Self Test"));
        QCOMPARE(QSize(version->contentWidth(), version->contentHeight()), QSize(231, 102));
        QCOMPARE(version->minimumSize(), version->maximumSize());
        QVERIFY(version->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(version->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(version->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(version->StaticText1->text(), QStringLiteral("Version:"));
        QVERIFY(version->StaticText1->font().bold());
        QCOMPARE(version->StaticText1->geometry(), QRect(42, 19, 67, 20));
        QCOMPARE(version->StaticText2->text(), addresses::programVersion().longText);
        QVERIFY(version->StaticText2->alignment() & Qt::AlignRight);
        QCOMPARE(version->StaticText2->geometry(), QRect(111, 19, 78, 20));
        QCOMPARE(version->PushButton1->text(), QStringLiteral("Check for Updates"));
        QVERIFY(version->PushButton1->font().bold());
        QCOMPARE(version->PushButton1->geometry(), QRect(37, 61, 157, 21));
        QVERIFY(version->PushButton1->isDefault());
        // Opening the version window asks the server nothing; only the button starts a request.
        QVERIFY(server->paths.isEmpty());

        // Return presses the default button: the check starts.
        server->answer = [](QTcpSocket *, const QByteArray &) {};
        QTest::keyClick(version, Qt::Key_Return);
        QCOMPARE(openUpdateWindows().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(server->paths, QList<QByteArray>{"/Updates/quickleaf.xml"},
                                  Patience);
    }

    void waitingForTheReply()
    {
        // No answer is ever sent, so the window stays in its waiting state throughout.
        server->answer = [](QTcpSocket *, const QByteArray &) {};
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateCheckNow"));
        // Held as a QPointer because the version window may be deleted when the check starts.
        const QPointer<selfTest> version = shared<selfTest>();
        QPointer<updateWindow> u;
        checkForUpdates(u);
        QVERIFY(QTest::qWaitForWindowExposed(u));
        QCOMPARE(u->windowTitle(), QStringLiteral("Update"));
        QCOMPARE(QSize(u->contentWidth(), u->contentHeight()), QSize(300, 120));
        QCOMPARE(u->minimumSize(), u->maximumSize());
        QVERIFY(u->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(u->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(u->windowModality(), Qt::ApplicationModal);
        QCOMPARE(QApplication::activeModalWidget(), u.data());
        QCOMPARE(u->StaticText1->text(), Checking);
        QCOMPARE(u->StaticText1->geometry(), QRect(20, 19, 266, 20));
        QVERIFY(u->ProgressBar1->isVisible());
        QCOMPARE(u->ProgressBar1->geometry(), QRect(20, 46, 260, 12));
        QCOMPARE(u->ProgressBar1->maximum(), 0); // indeterminate
        QCOMPARE(u->ProgressBar1->value(), 0);
        QCOMPARE(u->PushButton1->text(), QStringLiteral("Cancel"));
        QCOMPARE(u->PushButton1->geometry(), QRect(208, 80, 72, 20));
        QVERIFY(u->PushButton1->isDefault());
        QVERIFY(u->hp->isBusy());
        // The request's time-out follows the static TimeoutMs, which is 15000 ms by default.
        QCOMPARE(u->hp->timeoutMs, defaultTimeoutMs);
        QCOMPARE(defaultTimeoutMs, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(server->paths, QList<QByteArray>{"/Updates/quickleaf.xml"},
                                  Patience);
        // The version window went as the check started.
        QVERIFY(!version || !version->isVisible());

        // Pressing the button again from code makes neither a second window nor a second
        // request.
        chooseMenuItem(f.w, QStringLiteral("CheckforUpdateCheckNow"));
        QTest::mouseClick(shared<selfTest>()->PushButton1, Qt::LeftButton);
        QCOMPARE(openUpdateWindows(), QList<updateWindow *>{u.data()});
        // Gives a second connection time to arrive before the count is taken.
        QTest::qWait(50);
        QCOMPARE(server->connections, 1);
    }

    void replies_data()
    {
        // page answers 200, not found page answers 404, close drops the connection, and never
        // answer does nothing.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("timeoutMs");
        // The label's text at the moment the window hid.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("offered"); // the offer's message, empty for none
        QTest::addColumn<QString>("explanation");
        // One beep for each error message shown.
        QTest::addColumn<int>("beeps");

        const int normal = 15000;
        const QString none;
        // Our own version: a message, no offer, and the label turns to Current.
        QTest::newRow("current version") << "page" << description(currentVersion(), "Yes") << normal
                                         << Current << QStringList{NoUpdate} << none << none << 0;
        QTest::newRow("newer version, free")
            << "page" << description(newerVersion(), "Yes") << normal << Checking << QStringList()
            << offer(newerVersion(), true) << "Faster pages." << 0;
        QTest::newRow("newer version, paid")
            << "page" << description(newerVersion(), "No") << normal << Checking << QStringList()
            << offer(newerVersion(), false) << "Faster pages." << 0;
        // Any version other than ours is offered, older ones included; "yes" in lower case still
        // reads as free.
        QTest::newRow("older version offered all the same")
            << "page" << description(olderVersion(), "yes") << normal << Checking << QStringList()
            << offer(olderVersion(), true) << "Faster pages." << 0;
        // Tag names and the Free value match regardless of case, and no Update element or XML
        // header is needed.
        QTest::newRow("tags and Free in capitals")
            << "page"
            << ("<CURRENTVERSION>" + newerVersion().toUtf8() +
                "</CURRENTVERSION><DESCRIPTION>Big.</DESCRIPTION><FREE>YES</FREE>")
            << normal << Checking << QStringList() << offer(newerVersion(), true) << "Big." << 0;
        // Free must match whole: the trailing space makes it paid.
        QTest::newRow("Yes followed by a space is paid")
            << "page" << description(newerVersion(), "Yes ") << normal << Checking << QStringList()
            << offer(newerVersion(), false) << "Faster pages." << 0;
        // Absent tags read as an empty version, which differs from ours, and as not free.
        QTest::newRow("missing tags")
            << "page" << QByteArray("<Update>Nothing we know</Update>") << normal << Checking
            << QStringList() << offer({}, false) << none << 0;
        QTest::newRow("not found page is an error with its status for a code")
            << "not found page" << QByteArray("<html><body>Not Found</body></html>") << normal
            << Checking << QStringList{communicationError(404)} << none << none << 1;
        // An empty body is neither an error nor an offer; the window just closes.
        QTest::newRow("empty reply closes without a word")
            << "page" << QByteArray() << normal << Checking << QStringList() << none << none << 0;
        QTest::newRow("connection closed without an answer")
            << "close" << QByteArray() << normal << Checking << QStringList{communicationError(2)}
            << none << none << 1;
        // The time-out is lowered to 300 ms so the row ends quickly.
        QTest::newRow("server never answers")
            << "never answer" << QByteArray() << 300 << Checking
            << QStringList{communicationError(4)} << none << none << 1;
        // What the offer shows of a reply is bounded, so that the alert fits on the screen.
        const QChar ellipsis(0x2026);
        // Only the first 10 lines of the description are shown, followed by an ellipsis.
        QTest::newRow("description of two hundred short lines")
            << "page" << description(newerVersion(), "Yes", numberedLines(1, 200)) << normal
            << Checking << QStringList() << offer(newerVersion(), true)
            << numberedLines(1, 10) + ellipsis << 0;
        // The 14-character phrase is repeated 65828 times, about 900 KB; the explanation is cut to
        // its first 999 characters plus an ellipsis.
        const QString words = QStringLiteral("Faster pages. ").repeated(900 * 1024 / 14);
        QTest::newRow("description of 900 KB")
            << "page" << description(newerVersion(), "Yes", words) << normal << Checking
            << QStringList() << offer(newerVersion(), true) << words.left(999) + ellipsis << 0;
        // The version is shown as its first 39 characters plus an ellipsis, 40 in all.
        QTest::newRow("version of a thousand characters")
            << "page" << description(QString(1000, u'9'), "Yes") << normal << Checking
            << QStringList() << offer(QString(39, u'9') + ellipsis, true) << "Faster pages." << 0;
        // Each newline in the version shows as a space and the whole is cut at 39 characters: with
        // 4.0.0 newer, that is "4.0.0", 34 spaces and then the ellipsis.
        QTest::newRow("version over many lines")
            << "page" << description(newerVersion() + QString(50, u'\n') + u'1', "Yes") << normal
            << Checking << QStringList()
            << offer(newerVersion() + QString(40 - newerVersion().size() - 1, u' ') + ellipsis,
                     true)
            << "Faster pages." << 0;
        // Current, were it read: the size cap has to be what stops it.
        QTest::newRow("reply over a megabyte")
            << "page" << description(currentVersion(), "Yes", QString(1 << 20, u'x')) << normal
            << Checking << QStringList{communicationError(1001)} << none << none << 1;
    }

    void replies()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, body);
        QFETCH(int, timeoutMs);
        QFETCH(QString, label);
        QFETCH(QStringList, messages);
        QFETCH(QString, offered);
        QFETCH(QString, explanation);
        QFETCH(int, beeps);
        // never answer matches no branch, so the request stays open until the window's time-out.
        server->answer = [how, body](QTcpSocket *c, const QByteArray &) {
            if (how == QLatin1String("page"))
                TestServer::reply(c, 200, body);
            else if (how == QLatin1String("not found page"))
                TestServer::reply(c, 404, body);
            else if (how == QLatin1String("close"))
                TestServer::done(c);
        };
        // Set before the window opens, so this check runs with it.
        updateWindow::TimeoutMs = timeoutMs;
        const bool offers = !offered.isEmpty();
        // 2 is the index of Cancel among the alert's buttons checked below.
        if (offers)
            script::queueAnswer(2); // Cancel
        QPointer<updateWindow> u;
        checkForUpdates(u);
        waitForTheEnd();

        QCOMPARE(script::messages(), messages);
        QCOMPARE(script::beeps(), beeps);
        QCOMPARE(script::alerts().size(), offers ? 1 : 0);
        if (offers) {
            const Alert alert = script::alerts().first();
            QCOMPARE(alert.title, QStringLiteral("New version available!"));
            QCOMPARE(alert.message, offered);
            QCOMPARE(alert.explanation, explanation);
            QCOMPARE(alert.icon, AlertIcon::Question);
            QCOMPARE(alert.buttons, (QStringList{"OK", "Go to Website", "Cancel"}));
        }
        QVERIFY(look->closed);
        QCOMPARE(look->label, label);
        // Hidden once a page was read, whatever it said; an empty one closes the window
        // first, and an error leaves the bar as it was.
        QCOMPARE(look->barHidden, beeps == 0 && !body.isEmpty());
        // No row opens an address: either no alert is shown or it is answered with Cancel.
        QCOMPARE(script::addresses(), QList<QUrl>());
        // Deleting the closed windows must clear the QPointer, showing the window was a closed
        // top-level and not kept alive.
        deleteClosedWindows();
        QVERIFY(!u);
        QVERIFY(openUpdateWindows().isEmpty());
    }

    void aHostileSiteIsACommunicationError_data() { addHostileSiteRows(); }

    // Whatever the site does, the check ends in the communication error with the failure's
    // code, memory stays bounded, and the next check reaches the site and succeeds.
    void aHostileSiteIsACommunicationError()
    {
        QFETCH(QString, how);
        QFETCH(int, code);
        QFETCH(bool, stalls);
        // Current, were it read whole and as it is.
        const QByteArray current = description(currentVersion(), "Yes");
        server->answer = hostileAnswer(*server, how, current);
        // Stalling rows would otherwise wait the full 15 s time-out.
        if (stalls)
            updateWindow::TimeoutMs = 300;
        {
            // Scoped around the first check alone; the rise must stay under 64 MB.
            const MemoryWatch memory;
            QPointer<updateWindow> u;
            checkForUpdates(u);
            waitForTheEnd();
            QVERIFY2(memory.risenMegabytes() < 64,
                     qPrintable(QStringLiteral("%1 MB").arg(memory.risenMegabytes())));
        }
        QCOMPARE(script::messages(), QStringList{communicationError(code)});
        QCOMPARE(script::beeps(), 1);
        QCOMPARE(script::alerts().size(), 0);
        QVERIFY(look->closed);
        // Every connection the server accepted must have been ended, so none is left hanging for
        // the next check.
        QTRY_COMPARE_WITH_TIMEOUT(server->ended, server->connections, Patience);
        deleteClosedWindows();

        // Counted now so that the second check is seen to send exactly one request.
        const qsizetype asked = server->paths.size();
        server->answer = [current](QTcpSocket *c, const QByteArray &) {
            TestServer::reply(c, 200, current);
        };
        updateWindow::TimeoutMs = defaultTimeoutMs;
        QPointer<updateWindow> again;
        checkForUpdates(again);
        waitForTheEnd();
        // Messages accumulate over the test: the earlier error, then the current-version message.
        QCOMPARE(script::messages(), (QStringList{communicationError(code), NoUpdate}));
        QCOMPARE(server->paths.size(), asked + 1);
    }

    void offerAnswers_data()
    {
        // Index of the alert button: 0 OK, 1 Go to Website, 2 Cancel, in the order checked in
        // replies.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("OK opens our download page") << 0 << "download page" << false;
        QTest::newRow("Go to Website opens the maker's site") << 1 << "maker's site" << true;
        QTest::newRow("Cancel opens nothing") << 2 << "" << false;
    }

    void offerAnswers()
    {
        QFETCH(int, answer);
        QFETCH(QString, opens);
        QFETCH(bool, staysOpen);
        // The reply names addresses of its own; none of them is ever opened.
        const QString markup = QStringLiteral(
            "<b>Faster</b> pages: <a href=\"http://elsewhere.example/get\">get it</a>");
        QByteArray body = description(newerVersion(), "Yes", markup);
        // An extra tag after the Update element, naming a download of the reply's own.
        body += "<Download>http://elsewhere.example/setup.exe</Download>";
        server->answer = [body](QTcpSocket *c, const QByteArray &) {
            TestServer::reply(c, 200, body);
        };
        script::queueAnswer(answer);
        QPointer<updateWindow> u;
        checkForUpdates(u);
        waitForTheEnd();

        QCOMPARE(script::alerts().size(), 1);
        // The explanation is passed on exactly as sent, markup included.
        QCOMPARE(script::alerts().first().explanation, markup);
        QList<QUrl> expected;
        if (opens == QLatin1String("download page"))
            expected << addresses::downloadPage();
        else if (opens == QLatin1String("maker's site"))
            expected << addresses::makerSite();
        QCOMPARE(script::addresses(), expected);
        // Every opened address is on the test server's host, never the elsewhere.example ones from
        // the reply.
        for (const QUrl &opened : script::addresses())
            QCOMPARE(opened.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(script::messages(), QStringList());
        QCOMPARE(look->closed, !staysOpen);
        if (!staysOpen)
            return;
        // After Go to Website the window remains with its bar hidden, its label on Checking and no
        // request pending.
        QVERIFY(u->isVisible());
        QVERIFY(u->ProgressBar1->isHidden());
        QCOMPARE(u->StaticText1->text(), Checking);
        QVERIFY(!u->hp->isBusy());
        // The user closes it with Cancel.
        QTest::mouseClick(u->PushButton1, Qt::LeftButton);
        QVERIFY(!u->isVisible());
        QCOMPARE(script::addresses(), expected);
    }

    void cancelWhileWaiting_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "Cancel button";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Return presses Cancel") << "Return";
        QTest::newRow("close box") << "close box";
    }

    void cancelWhileWaiting()
    {
        QFETCH(QString, how);
        server->answer = [](QTcpSocket *, const QByteArray &) {};
        // Short enough that a time-out still running after the cancel would fire within the 400 ms
        // wait below.
        updateWindow::TimeoutMs = 200;
        QPointer<updateWindow> u;
        checkForUpdates(u);
        QTRY_COMPARE_WITH_TIMEOUT(server->paths.size(), 1, Patience);
        if (how == QLatin1String("Cancel button"))
            QTest::mouseClick(u->PushButton1, Qt::LeftButton);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(u, Qt::Key_Escape);
        else if (how == QLatin1String("Return"))
            QTest::keyClick(u, Qt::Key_Return);
        else
            u->close();
        QVERIFY(!u->isVisible());
        // The client closed its connection to the server.
        QTRY_COMPARE_WITH_TIMEOUT(server->hangUps, 1, Patience);
        // Past the time-out: the request went with the window.
        QTest::qWait(400);
        QCOMPARE(script::messages(), QStringList());
        QCOMPARE(script::beeps(), 0);
        QCOMPARE(script::alerts().size(), 0);
        deleteClosedWindows();
        QVERIFY(!u);
    }

    void automaticCheckClosesSilentlyWhenCurrent()
    {
        const QByteArray body = description(currentVersion(), "Yes");
        server->answer = [body](QTcpSocket *c, const QByteArray &) {
            TestServer::reply(c, 200, body);
        };
        QPointer<updateWindow> u;
        checkForUpdates(u);
        // Set after opening but before the reply is handled, which only happens once waitForTheEnd
        // runs the event loop.
        QVERIFY(!u->automaticCheck);
        u->automaticCheck = true;
        waitForTheEnd();
        QVERIFY(look->closed);
        QCOMPARE(look->label, Current);
        // Unlike a check started by hand, a current version brings no message.
        QCOMPARE(script::messages(), QStringList());
    }
};

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
