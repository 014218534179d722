// The HTTP client against a real server on 127.0.0.1: pages, failures with their codes,
// hostile sites, the time-out, the size cap, and requests ended early.
#include "hostilesite.h"
#include "testmemory.h"
#include "testserver.h"
#include "widgets/http.h"

#include <QDir>
#include <QNetworkProxy>
#include <QtTest>

#include <memory>

using platform::HttpClient;
using namespace platform::http;

namespace {

// What a client told, in order.
struct Heard
{
    // Each PageReceived call appends to urls, statuses and contents together, so those three lists
    // always have the same length; errors fills on its own.
    QList<QUrl> urls;
    QList<int> statuses;
    QList<QByteArray> contents;
    QList<int> errors;
    // Counts pages and errors together, so a request that reports both, or twice, reaches 2 and
    // fails the wait for exactly 1.
    int events() const { return int(urls.size() + errors.size()); }

    // Assigns the client's callbacks rather than adding to them, so attaching again, as request()
    // does after a manual attach, never doubles events; the lambdas capture this, so the Heard
    // must outlive any callback.
    void attach(HttpClient &client)
    {
        client.PageReceived = [this](const QUrl &url, int status, const QByteArray &content) {
            urls << url;
            statuses << status;
            contents << content;
        };
        client.Error = [this](int code) { errors << code; };
    }
};

// Body of every successful page; tests compare received content with it byte for byte.
const QByteArray Description = "<CurrentVersion>7.3.0</CurrentVersion><Free>Yes</Free>";

// The threads of this program: a request leaves none behind.
qsizetype threadCount()
{
    // Counts the entries of /proc/self/task; where that directory does not exist entryList() is
    // empty, the count is 0 before and after, and the thread check passes without checking
    // anything.
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

} // namespace

class TestHttp : public QObject
{
    Q_OBJECT

private:
    // init() and cleanup() give each test row a fresh server, so paths, hangUps, connections and
    // ended start at zero.
    std::unique_ptr<TestServer> server;

    // How the server answers, by the name a table row gives it.
    TestServer::Answer answer(const QString &how)
    {
        // Raw pointer for the redirect lambda to build an absolute Location from; valid because
        // the server outlives every request in a row.
        TestServer *s = server.get();
        if (how == QLatin1String("page"))
            return
                [](QTcpSocket *c, const QByteArray &) { TestServer::reply(c, 200, Description); };
        if (how == QLatin1String("empty page"))
            return [](QTcpSocket *c, const QByteArray &) { TestServer::reply(c, 200, {}); };
        if (how == QLatin1String("page till the connection closes"))
            return [](QTcpSocket *c, const QByteArray &) {
                TestServer::reply(c, 200, Description, false);
            };
        if (how == QLatin1String("redirect"))
            return [s](QTcpSocket *c, const QByteArray &path) {
                if (path == "/new") {
                    TestServer::reply(c, 200, Description);
                    return;
                }
                // A 302 with an empty body and an absolute Location on the same site; the client
                // must follow it and report the page at /new.
                c->write(TestServer::head(302, 0, "Location: " + s->site() + "/new\r\n"));
                TestServer::done(c);
            };
        if (how == QLatin1String("redirects up to the limit"))
            return [](QTcpSocket *c, const QByteArray &path) {
                if (path == "/r" + QByteArray::number(MaxRedirects)) {
                    TestServer::reply(c, 200, Description);
                    return;
                }
                // The first path does not start with "/r", so the first hop goes to /r1 and each
                // later one adds 1; with a limit of 3 the chain is q.xml, /r1, /r2, /r3, exactly
                // three redirects before the page.
                const int next = path.startsWith("/r") ? path.mid(2).toInt() + 1 : 1;
                c->write(
                    TestServer::head(301, 0, "Location: /r" + QByteArray::number(next) + "\r\n"));
                TestServer::done(c);
            };
        if (how == QLatin1String("close at once"))
            return [](QTcpSocket *c, const QByteArray &) { TestServer::done(c); };
        if (how == QLatin1String("close in the middle of the page"))
            return [](QTcpSocket *c, const QByteArray &) {
                // The head promises the whole body but only its first 10 bytes arrive before the
                // close, so the client sees a short page.
                c->write(TestServer::head(200, Description.size()) + Description.left(10));
                TestServer::done(c);
            };
        if (how == QLatin1String("never answer"))
            return [](QTcpSocket *, const QByteArray &) {};
        if (how == QLatin1String("stall after the head"))
            return [](QTcpSocket *c, const QByteArray &) {
                // Promises the full body length and then sends nothing, so the time-out has to
                // fire after the head was read.
                c->write(TestServer::head(200, Description.size()));
            };
        if (how == QLatin1String("announce two megabytes"))
            return
                [](QTcpSocket *c, const QByteArray &) { c->write(TestServer::head(200, 2 << 20)); };
        if (how == QLatin1String("stream without end"))
            return [](QTcpSocket *c, const QByteArray &) {
                // A head with no length followed by data without end; only the size cap can stop
                // the client.
                TestServer::stream(c, TestServer::head(200));
            };
        // A misspelt name aborts the whole run; qFatal does not return, so no value is needed
        // after it.
        qFatal("no such answer: %s", qPrintable(how));
    }

    // Asks for the address and waits for the one event; events never come from inside get().
    void request(HttpClient &client, Heard &heard, const QUrl &url)
    {
        heard.attach(client);
        client.get(url);
        QCOMPARE(heard.events(), 0);
        QVERIFY(client.isBusy());
        // The QTRY macro runs the event loop while waiting, which is where the client's callbacks
        // are delivered.
        QTRY_COMPARE_WITH_TIMEOUT(heard.events(), 1, Patience);
        // The client must already count as idle by the time its one event has arrived.
        QVERIFY(!client.isBusy());
    }

private slots:
    void initTestCase()
    {
        // The server is local; a proxy from the environment must not stand in between.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void init() { server = std::make_unique<TestServer>(); }
    void cleanup() { server.reset(); }

    void pages_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("finalPath");
        // finalPath is where the page was reported from: after redirects it differs from the path
        // asked for.
        QTest::newRow("page") << "page" << 200 << Description << QByteArray("/Updates/q.xml");
        QTest::newRow("empty page")
            << "empty page" << 200 << QByteArray() << QByteArray("/Updates/q.xml");
        QTest::newRow("page without a length, read till the connection closes")
            << "page till the connection closes" << 200 << Description
            << QByteArray("/Updates/q.xml");
        QTest::newRow("redirect followed")
            << "redirect" << 200 << Description << QByteArray("/new");
        QTest::newRow("redirects followed up to the limit")
            << "redirects up to the limit" << 200 << Description
            << "/r" + QByteArray::number(MaxRedirects);
    }

    void pages()
    {
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, finalPath);
        server->answer = answer(how);
        HttpClient client;
        Heard heard;
        request(client, heard, server->url("/Updates/q.xml"));
        QCOMPARE(heard.errors, QList<int>());
        QCOMPARE(heard.urls, QList<QUrl>{server->url(finalPath.constData())});
        QCOMPARE(heard.statuses, QList<int>{status});
        QCOMPARE(heard.contents, QList<QByteArray>{content});
        // paths keeps request paths in arrival order, so its first entry is the original address
        // even when redirects followed.
        QCOMPARE(server->paths.first(), QByteArray("/Updates/q.xml"));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("clientHangsUp");
        // Time-outs are long where the outcome must not be one.
        QTest::newRow("connection refused") << "none"
                                            << "http" << 10000 << int(ConnectionRefused) << false;
        // Only the scheme changes, so the client must refuse the address itself and report
        // ProtocolUnknown.
        QTest::newRow("address of an unknown kind")
            << "none"
            << "gopher" << 10000 << int(ProtocolUnknown) << false;
        QTest::newRow("closed without answering")
            << "close at once"
            << "http" << 10000 << int(RemoteHostClosed) << false;
        QTest::newRow("closed in the middle of the page")
            << "close in the middle of the page"
            << "http" << 10000 << int(RemoteHostClosed) << false;
        // Short time-outs here because timing out is the expected outcome; clientHangsUp says the
        // client, not the server, must close the connection.
        QTest::newRow("never answers") << "never answer"
                                       << "http" << 200 << int(Timeout) << true;
        QTest::newRow("stalls after the head") << "stall after the head"
                                               << "http" << 200 << int(Timeout) << true;
        // The client must give up and close the connection itself once the cap is passed, before
        // the server stops sending.
        QTest::newRow("announces more than the cap") << "announce two megabytes"
                                                     << "http" << 10000 << int(TooLarge) << true;
        QTest::newRow("sends without end") << "stream without end"
                                           << "http" << 10000 << int(TooLarge) << true;
    }

    void errors()
    {
        QFETCH(QString, how);
        QFETCH(QString, scheme);
        QFETCH(int, timeoutMs);
        QFETCH(int, code);
        QFETCH(bool, clientHangsUp);
        QUrl url = server->url("/Updates/q.xml");
        url.setScheme(scheme);
        if (how == QLatin1String("none"))
            url.setPort(TestServer::closedPort());
        else
            server->answer = answer(how);
        HttpClient client;
        client.timeoutMs = timeoutMs;
        Heard heard;
        request(client, heard, url);
        QCOMPARE(heard.urls, QList<QUrl>());
        QCOMPARE(heard.errors, QList<int>{code});
        // The client's close reaches the server after the error event, so it is waited for; where
        // the server closed first or no connection was made, no hang-up may be counted.
        if (clientHangsUp)
            QTRY_COMPARE_WITH_TIMEOUT(server->hangUps, 1, Patience);
        else
            QCOMPARE(server->hangUps, 0);
    }

    void sizeCap_data()
    {
        QTest::addColumn<int>("overCap");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("received");
        QTest::newRow("exactly the cap, length announced") << 0 << true << true;
        QTest::newRow("exactly the cap, read till the connection closes") << 0 << false << true;
        QTest::newRow("a byte over, length announced") << 1 << true << false;
        QTest::newRow("a byte over, read till the connection closes") << 1 << false << false;
    }

    void sizeCap()
    {
        QFETCH(int, overCap);
        QFETCH(bool, announced);
        QFETCH(bool, received);
        HttpClient client;
        client.timeoutMs = 10000;
        // A small cap keeps the rows fast; the body is the cap plus overCap bytes, so overCap 0
        // gives 65536 bytes and must arrive, while overCap 1 gives 65537 and must fail with
        // TooLarge.
        client.maxBytes = 64 * 1024;
        const QByteArray body(client.maxBytes + overCap, 'x');
        // Captures body and announced by reference; both live to the end of this function, past
        // the request.
        server->answer = [&](QTcpSocket *c, const QByteArray &) {
            // With announced false no length is sent, so the client must count bytes as they
            // arrive and stop at the cap.
            TestServer::reply(c, 200, body, announced);
        };
        Heard heard;
        request(client, heard, server->url("/big"));
        QCOMPARE(heard.contents, received ? QList<QByteArray>{body} : QList<QByteArray>());
        QCOMPARE(heard.errors, received ? QList<int>() : QList<int>{TooLarge});
    }

    // Rows come from addHostileSiteRows with the columns how, code and stalls.
    void aHostileSiteFailsCleanly_data() { addHostileSiteRows(); }

    // Whatever a site does, the request ends with the one error, bounded memory, and nothing
    // of it left: no connection, no thread; the next request reaches the site.
    void aHostileSiteFailsCleanly()
    {
        QFETCH(QString, how);
        QFETCH(int, code);
        QFETCH(bool, stalls);
        server->answer = hostileAnswer(*server, how, Description);
        HttpClient client;
        // Stalling sites end only on the time-out, so theirs is short; for the rest a long one
        // keeps a time-out from being the outcome.
        client.timeoutMs = stalls ? 300 : 10000;
        // Counted before the request, so any thread the client starts and leaves behind shows as a
        // difference afterwards.
        const qsizetype threads = threadCount();
        Heard heard;
        {
            // The watch covers the request alone; risenMegabytes() measures growth since it was
            // made.
            const MemoryWatch memory;
            request(client, heard, server->url("/Updates/q.xml"));
            QVERIFY2(memory.risenMegabytes() < 64,
                     qPrintable(QStringLiteral("%1 MB").arg(memory.risenMegabytes())));
        }
        QCOMPARE(heard.contents, QList<QByteArray>());
        QCOMPARE(heard.errors, QList<int>{code});
        // ended must catch up with connections: every connection the site saw has been closed.
        QTRY_COMPARE_WITH_TIMEOUT(server->ended, server->connections, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threads, Patience);

        // Taken before the second request, so exactly one more path proves it reached the server.
        const qsizetype asked = server->paths.size();
        server->answer = answer(QStringLiteral("page"));
        Heard again;
        request(client, again, server->url("/again"));
        QCOMPARE(again.contents, QList<QByteArray>{Description});
        QCOMPARE(server->paths.size(), asked + 1);
    }

    void abortEndsTheRequestSilently()
    {
        server->answer = answer(QStringLiteral("never answer"));
        HttpClient client;
        // Short enough that the 300 ms wait below passes it, so a time-out that survived abort()
        // would be heard.
        client.timeoutMs = 100;
        Heard heard;
        heard.attach(client);
        client.get(server->url("/Updates/q.xml"));
        // Waits until the server has read the request, so abort() ends a request that is on the
        // wire, not one still connecting.
        QTRY_COMPARE_WITH_TIMEOUT(server->paths.size(), 1, Patience);
        // isBusy() must be false right after abort() returns, while the server sees the close only
        // later.
        client.abort();
        QVERIFY(!client.isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(server->hangUps, 1, Patience);
        // Past the time-out: an aborted request has no time-out left to report.
        QTest::qWait(300);
        QCOMPARE(heard.events(), 0);

        // The client can ask again.
        server->answer = answer(QStringLiteral("page"));
        // request() attaches the same Heard again, which still has no events, and waits for its
        // first one.
        request(client, heard, server->url("/again"));
        QCOMPARE(heard.contents, QList<QByteArray>{Description});
    }

    void destroyingTheClientEndsTheRequestSilently()
    {
        server->answer = answer(QStringLiteral("never answer"));
        auto client = std::make_unique<HttpClient>();
        client->timeoutMs = 100;
        Heard heard;
        heard.attach(*client);
        client->get(server->url("/Updates/q.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(server->paths.size(), 1, Patience);
        // Destroys the client while it is busy; heard stays alive, so a callback from the dead
        // request would be counted.
        client.reset();
        QTRY_COMPARE_WITH_TIMEOUT(server->hangUps, 1, Patience);
        QTest::qWait(300);
        QCOMPARE(heard.events(), 0);
    }

    void aNewRequestReplacesTheOneUnderWay()
    {
        // Only /second gets a reply; /first is left open and silent.
        server->answer = [](QTcpSocket *c, const QByteArray &path) {
            if (path == "/second")
                TestServer::reply(c, 200, Description);
        };
        HttpClient client;
        client.timeoutMs = 10000;
        Heard heard;
        heard.attach(client);
        client.get(server->url("/first"));
        // The first request must reach the server before the second starts, so the replacement has
        // a live connection to drop.
        QTRY_COMPARE_WITH_TIMEOUT(server->paths.size(), 1, Patience);
        // request() expects exactly one event, so the replaced request must report neither a page
        // nor an error.
        request(client, heard, server->url("/second"));
        QCOMPARE(heard.urls, QList<QUrl>{server->url("/second")});
        // The one hang-up is the first connection, closed when the second get() replaced it.
        QTRY_COMPARE_WITH_TIMEOUT(server->hangUps, 1, Patience);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, whose event loop the sockets and QTRY waits need,
// without any GUI.
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
