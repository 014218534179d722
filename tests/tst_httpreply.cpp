// What an HTTP reply amounts to, read from its bytes: a page, a redirect to follow, or a
// failure and its code, the same whether the bytes come at once or one at a time; where a
// redirect may lead; and the request that is sent.
#include "platform/httpreply.h"

#include <QTest>

using namespace platform::http;

namespace {

const QUrl Site(QStringLiteral("http://quickleaf.example.org/Updates/quickleaf.xml"));
// The body cap of the table's replies.
constexpr qint64 Cap = 100;

QByteArray head(const QByteArray &fields = {}, const QByteArray &status = "200 OK")
{
    return "HTTP/1.1 " + status + "\r\n" + fields + "\r\n";
}

QByteArray length(qint64 bytes)
{
    return "Content-Length: " + QByteArray::number(bytes) + "\r\n";
}

const QByteArray Chunked = "Transfer-Encoding: chunked\r\n";

QString kindName(Outcome::Kind kind)
{
    switch (kind) {
    case Outcome::Wait:
        return QStringLiteral("wait");
    case Outcome::Page:
        return QStringLiteral("page");
    case Outcome::Follow:
        return QStringLiteral("follow");
    case Outcome::Failure:
        return QStringLiteral("failure");
    }
    return {};
}

} // namespace

class TestHttpReply : public QObject
{
    Q_OBJECT

private slots:
    void judge_data();
    void judge();
    void redirectTarget_data();
    void redirectTarget();
    void request_data();
    void request();
};

void TestHttpReply::judge_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closed"); // the server ended the connection after it
    QTest::addColumn<int>("redirects");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("next");

    const QByteArray hello = "hello";
    const auto page = [](const char *name, const QByteArray &reply, bool closed,
                         const QByteArray &body) {
        QTest::newRow(name) << reply << closed << 0 << "page" << 0 << body << QString();
    };
    const auto failure = [](const char *name, const QByteArray &reply, bool closed, int code) {
        QTest::newRow(name) << reply << closed << 0 << "failure" << code << QByteArray()
                            << QString();
    };

    page("page of its length", head(length(5)) + hello, false, hello);
    page("page in chunks", head(Chunked) + "2\r\nhe\r\n3;name=value\r\nllo\r\n0\r\n\r\n", false,
         hello);
    page("chunk sizes in capitals, with zeros before them",
         head(Chunked) + "0000A\r\n0123456789\r\n0\r\n\r\n", false, "0123456789");
    page("chunks with trailer fields", head(Chunked) + "5\r\nhello\r\n0\r\nX-Sum: 1\r\n\r\n", false,
         hello);
    page("page till the connection closes", head() + hello, true, hello);
    page("HTTP/1.0", "HTTP/1.0 200 OK\r\n\r\nhello", true, hello);
    page("bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 5\n\nhello", false, hello);
    page("status line without a reason", "HTTP/1.1 200\r\n" + length(5) + "\r\nhello", false,
         hello);
    page("empty line before the status line", "\r\n" + head(length(5)) + hello, false, hello);
    page("interim replies before the reply",
         head({}, "100 Continue") + head("Link: </a>\r\n", "103 Early Hints") + head(length(5)) +
             hello,
         false, hello);
    page("field names in capitals", head("CONTENT-LENGTH:5\r\n") + hello, false, hello);
    page("the same length twice", head(length(5) + length(5)) + hello, false, hello);
    page("the same length in a list", head("Content-Length: 5, 5\r\n") + hello, false, hello);
    page("bytes after the page ignored", head(length(5)) + "hello, and more", false, hello);
    page("empty page", head(length(0)), false, {});
    page("no content", head({}, "204 No Content"), false, {});
    page("not modified", head({}, "304 Not Modified"), false, {});
    page("body exactly the cap, by its length", head(length(Cap)) + QByteArray(Cap, 'x'), false,
         QByteArray(Cap, 'x'));
    page("body exactly the cap, till the connection closes", head() + QByteArray(Cap, 'x'), true,
         QByteArray(Cap, 'x'));
    page("encoded as it is", head("Content-Encoding: identity\r\n" + length(5)) + hello, false,
         hello);
    page("redirect without an address", head(length(5), "302 Found") + hello, false, hello);

    QTest::newRow("page of its length, not all there yet")
        << head(length(5)) + "hell" << false << 0 << "wait" << 0 << QByteArray() << QString();
    QTest::newRow("page till the connection closes, still open")
        << head() + hello << false << 0 << "wait" << 0 << QByteArray() << QString();
    QTest::newRow("head not ended yet") << QByteArray("HTTP/1.1 200 OK\r\nContent-") << false << 0
                                        << "wait" << 0 << QByteArray() << QString();

    // A status of 400 or more fails at once, told by the status, whatever comes after it.
    failure("not found", head(length(100), "404 Not Found"), false, 404);
    failure("server error", head(length(5), "500 Oops") + hello, false, 500);
    failure("status past the known ones", head({}, "999 Whatever"), false, 999);
    failure("error status over a compressed body", head("Content-Encoding: gzip\r\n", "503 Busy"),
            false, 503);
    failure("error status over a cut body", head(length(5), "404 Not Found") + "he", true, 404);

    QTest::newRow("redirect") << head("Location: /new\r\n", "302 Found") << false << 0 << "follow"
                              << 0 << QByteArray() << "http://quickleaf.example.org/new";
    QTest::newRow("permanent redirect, one short of the limit")
        << head("Location: https://quickleaf.example.org/x\r\n", "308 Permanent Redirect") << false
        << MaxRedirects - 1 << "follow" << 0 << QByteArray() << "https://quickleaf.example.org/x";
    QTest::newRow("redirect past the limit")
        << head("Location: /new\r\n", "301 Moved Permanently") << false << MaxRedirects << "failure"
        << int(TooManyRedirects) << QByteArray() << QString();
    failure("redirect to another host", head("Location: http://elsewhere.example/\r\n", "302 F"),
            false, RedirectRefused);
    failure("redirect to file:", head("Location: file:///etc/passwd\r\n", "307 T"), false,
            RedirectRefused);

    failure("closed before a byte", {}, true, RemoteHostClosed);
    failure("cut short in the status line", "HTTP/1.1 20", true, RemoteHostClosed);
    failure("cut short in the head", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", true,
            RemoteHostClosed);
    failure("cut short in the body", head(length(5)) + "hell", true, RemoteHostClosed);
    failure("chunks cut short", head(Chunked) + "5\r\nhello\r\n", true, RemoteHostClosed);
    failure("chunks cut short in a chunk", head(Chunked) + "5\r\nhel", true, RemoteHostClosed);
    failure("chunks cut short of their last line", head(Chunked) + "5\r\nhello\r\n0\r\n", true,
            RemoteHostClosed);

    failure("head past its cap", "HTTP/1.1 200 OK\r\n" + QByteArray(MaxHeadBytes, 'x'), false,
            TooLarge);
    failure("header lines without end",
            "HTTP/1.1 200 OK\r\n" + QByteArray("X-A: b\r\n").repeated(MaxHeadBytes / 8 + 1), false,
            TooLarge);
    failure("interim replies without end",
            QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(MaxHeadBytes / 25 + 1), false,
            TooLarge);
    failure("length past the cap", head(length(Cap + 1)), false, TooLarge);
    failure("length past any number", head("Content-Length: 99999999999999999999999\r\n"), false,
            TooLarge);
    failure("chunk past the cap", head(Chunked) + QByteArray::number(Cap + 1, 16) + "\r\n", false,
            TooLarge);
    failure("chunk past any number", head(Chunked) + "fffffffffffffffffffffff\r\n", false,
            TooLarge);
    failure("chunks adding up past the cap",
            head(Chunked) + "32\r\n" + QByteArray(50, 'x') + "\r\n33\r\n", false, TooLarge);
    failure("body till the connection closes past the cap", head() + QByteArray(Cap + 1, 'x'),
            false, TooLarge);
    failure("trailer fields without end",
            head(Chunked) + "0\r\n" + QByteArray("X-A: b\r\n").repeated(MaxHeadBytes / 8 + 1),
            false, TooLarge);

    failure("compressed body", head("Content-Encoding: gzip\r\n" + length(5)) + hello, false,
            Encoded);
    failure("compression named in a folded line",
            head("Content-Encoding:\r\n gzip\r\n" + length(5)) + hello, false, Encoded);
    failure("compressed transfer coding", head("Transfer-Encoding: gzip, chunked\r\n"), false,
            Encoded);
    failure("chunks that are not the last transfer coding",
            head("Transfer-Encoding: chunked, gzip\r\n"), false, Encoded);

    failure("no status line", "<CurrentVersion>9</CurrentVersion>", false, Malformed);
    failure("HTTP/2 status line", "HTTP/2 200\r\n\r\n", false, Malformed);
    failure("status of two digits", "HTTP/1.1 20 OK\r\n\r\n", false, Malformed);
    failure("status below 100", "HTTP/1.1 099 Early\r\n\r\n", false, Malformed);
    failure("status run into its reason", "HTTP/1.1 200OK\r\n\r\n", false, Malformed);
    failure("switching protocols", head("Upgrade: h2c\r\n", "101 Switching Protocols"), false,
            Malformed);
    failure("field without a colon", head("Content-Length 5\r\n"), false, Malformed);
    failure("space before a field's colon", head("Content-Length : 5\r\n"), false, Malformed);
    failure("folded line before any field", "HTTP/1.1 200 OK\r\n folded\r\n\r\n", false, Malformed);
    failure("two different lengths", head(length(5) + length(6)) + "hello!", false, Malformed);
    failure("length that is no number", head("Content-Length: five\r\n"), false, Malformed);
    failure("negative length", head("Content-Length: -5\r\n"), false, Malformed);
    failure("empty length", head("Content-Length:\r\n"), false, Malformed);
    failure("chunk size that is no number", head(Chunked) + "ten\r\n", false, Malformed);
    failure("chunk without its line break", head(Chunked) + "5\r\nhelloX\r\n0\r\n\r\n", false,
            Malformed);
    failure("chunk size line without end", head(Chunked) + "5" + QByteArray(5000, ' '), false,
            Malformed);
}

void TestHttpReply::judge()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, closed);
    QFETCH(int, redirects);
    QFETCH(QString, outcome);
    QFETCH(int, code);
    QFETCH(QByteArray, body);
    QFETCH(QString, next);

    for (const bool byteByByte : {false, true}) {
        ReplyReader reader(Cap);
        if (byteByByte) {
            for (const char c : std::as_const(reply))
                reader.feed(QByteArrayView(&c, 1));
        } else {
            reader.feed(reply);
        }
        if (closed)
            reader.end();
        const Outcome judged = platform::http::judge(reader, Site, Site, redirects);
        const QByteArray how = byteByByte ? "a byte at a time: " : "at once: ";
        QVERIFY2(kindName(judged.kind) == outcome,
                 (how + kindName(judged.kind).toUtf8()).constData());
        QVERIFY2(judged.code == code,
                 (how + "code " + QByteArray::number(judged.code)).constData());
        QCOMPARE(judged.next, next.isEmpty() ? QUrl() : QUrl(next));
        if (outcome == QLatin1String("page"))
            QCOMPARE(reader.body(), body);
        QVERIFY(reader.body().size() <= Cap);
    }
}

void TestHttpReply::redirectTarget_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("target"); // empty when refused

    QTest::newRow("path on the site") << QByteArray("/new") << "http://quickleaf.example.org/new";
    QTest::newRow("path relative to the page")
        << QByteArray("new.xml") << "http://quickleaf.example.org/Updates/new.xml";
    QTest::newRow("https on the site")
        << QByteArray("https://quickleaf.example.org/x") << "https://quickleaf.example.org/x";
    QTest::newRow("host in capitals")
        << QByteArray("http://QUICKLEAF.example.ORG/x") << "http://quickleaf.example.org/x";
    QTest::newRow("another port of the site's host")
        << QByteArray("http://quickleaf.example.org:8080/x")
        << "http://quickleaf.example.org:8080/x";
    QTest::newRow("address without a scheme on the site")
        << QByteArray("//quickleaf.example.org/x") << "http://quickleaf.example.org/x";
    QTest::newRow("user and fragment dropped")
        << QByteArray("http://user:secret@quickleaf.example.org/x#part")
        << "http://quickleaf.example.org/x";
    QTest::newRow("spaces around the address")
        << QByteArray("  /new ") << "http://quickleaf.example.org/new";

    QTest::newRow("another host") << QByteArray("http://elsewhere.example/x") << "";
    QTest::newRow("another host without a scheme") << QByteArray("//elsewhere.example/x") << "";
    QTest::newRow("the site's name as a user of another host")
        << QByteArray("http://quickleaf.example.org@elsewhere.example/") << "";
    QTest::newRow("a host under the site's name")
        << QByteArray("http://quickleaf.example.org.elsewhere.example/") << "";
    QTest::newRow("a host the site's name is under")
        << QByteArray("http://example.org/Updates/quickleaf.xml") << "";
    QTest::newRow("file:") << QByteArray("file:///etc/passwd") << "";
    QTest::newRow("ftp: on the site") << QByteArray("ftp://quickleaf.example.org/x") << "";
    QTest::newRow("data:") << QByteArray("data:text/plain,hello") << "";
    QTest::newRow("javascript:") << QByteArray("javascript:alert(1)") << "";
    QTest::newRow("no host") << QByteArray("http:///x") << "";
    QTest::newRow("no address at all") << QByteArray("http://[::1") << "";
}

void TestHttpReply::redirectTarget()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, target);
    const QUrl next = platform::http::redirectTarget(location, Site, Site);
    QCOMPARE(next, target.isEmpty() ? QUrl() : QUrl(target));
    QCOMPARE(next.isValid(), !target.isEmpty());
}

void TestHttpReply::request_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("host");

    QTest::newRow("the update description")
        << Site.toString() << QByteArray("/Updates/quickleaf.xml")
        << QByteArray("quickleaf.example.org");
    QTest::newRow("port and query") << "http://127.0.0.1:8080/a%20b?x=1&y"
                                    << QByteArray("/a%20b?x=1&y") << QByteArray("127.0.0.1:8080");
    QTest::newRow("no path") << "http://quickleaf.example.org" << QByteArray("/")
                             << QByteArray("quickleaf.example.org");
    QTest::newRow("user and fragment left out")
        << "http://user:secret@quickleaf.example.org/x#part" << QByteArray("/x")
        << QByteArray("quickleaf.example.org");
    QTest::newRow("IPv6 address") << "http://[::1]:8080/x" << QByteArray("/x")
                                  << QByteArray("[::1]:8080");
    QTest::newRow("line breaks in the path stay in it")
        << "http://quickleaf.example.org/a%0D%0AX-Injected: 1"
        << QByteArray("/a%0D%0AX-Injected:%201") << QByteArray("quickleaf.example.org");
}

void TestHttpReply::request()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, host);
    QCOMPARE(platform::http::request(QUrl(url), "quickleaf/1.2.3"),
             "GET " + target + " HTTP/1.1\r\nHost: " + host +
                 "\r\nUser-Agent: quickleaf/1.2.3\r\nAccept-Encoding: identity\r\n"
                 "Connection: close\r\n\r\n");
}

QTEST_GUILESS_MAIN(TestHttpReply)
#include "tst_httpreply.moc"
