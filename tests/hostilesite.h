#pragma once

// What a hostile or broken web site answers, by name, for the tests of the HTTP client and
// of the update check: floods of a gigabyte in every framing, bodies compressed, damaged or
// cut short, error statuses, redirects to where the client must not go, and replies that
// are not HTTP. hostileSites() names them with the code a client fails with, and
// hostileAnswer() gives a site's answer.
#include "platform/httpreply.h"
#include "testserver.h"

#include <QTest>

constexpr qint64 Gigabyte = qint64(1) << 30;

// `data` as a gzip member, deflated by qCompress() less its own framing, with a checksum
// that does not matter: a client that reads that far has failed already.
inline QByteArray gzipped(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9).sliced(4);  // less the length qCompress adds
    const QByteArray deflated = zlib.sliced(2).chopped(4); // less zlib's head and checksum
    const quint32 size = quint32(data.size());
    QByteArray trailer(8, '\0');
    for (int i = 0; i < 4; ++i)
        trailer[4 + i] = char(size >> (8 * i));
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10) + deflated + trailer;
}

// Sixteen megabytes of zeros in sixteen kilobytes.
inline const QByteArray &gzipBomb()
{
    static const QByteArray bomb = gzipped(QByteArray(16 << 20, '\0'));
    return bomb;
}

struct HostileSite
{
    const char *how;
    int code;            // the failure the client tells
    bool stalls = false; // only the time-out ends it
};

// Every hostile site, and the code the client's failure is told with.
inline QList<HostileSite> hostileSites()
{
    using namespace platform::http;
    return {
        {"chunked gigabyte", TooLarge},
        {"gigabyte till the connection closes", TooLarge},
        {"header without end", TooLarge},
        {"header that stops short of its end", Timeout, true},
        {"gigabyte announced", TooLarge},
        {"damaged gzip", Encoded},
        {"gzip cut short", Encoded},
        {"gzip bomb", Encoded},
        {"gzip transfer coding", Encoded},
        {"redirect to file:", RedirectRefused},
        {"redirect to ftp:", RedirectRefused},
        {"redirect to another host", RedirectRefused},
        {"redirect to no address", RedirectRefused},
        {"redirects without end", TooManyRedirects},
        {"not found page", 404},
        {"server error page", 500},
        {"body cut short", RemoteHostClosed},
        {"chunked body cut short", RemoteHostClosed},
        {"chunked body cut short of its last line", RemoteHostClosed},
        {"no status line", Malformed},
        {"chunk size that is no number", Malformed},
        {"two lengths", Malformed},
    };
}

// The rows of a test table of every hostile site: its name, and the columns "how", "code" and
// "stalls".
inline void addHostileSiteRows()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("stalls");
    for (const HostileSite &site : hostileSites())
        QTest::newRow(site.how) << QString::fromLatin1(site.how) << site.code << site.stalls;
}

// How the server answers as the site called `how`; `page` is what it serves where it
// serves a page at all.
inline TestServer::Answer hostileAnswer(TestServer &server, const QString &how,
                                        const QByteArray &page)
{
    using Connection = QTcpSocket *;
    const auto send = [](const QByteArray &bytes) {
        return [bytes](Connection c, const QByteArray &) {
            c->write(bytes);
            TestServer::done(c);
        };
    };
    const auto redirect = [send](const QByteArray &location) {
        return send(TestServer::head(302, 0, "Location: " + location + "\r\n"));
    };
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";

    if (how == "header without end") {
        QByteArray lines;
        for (int i = 0; i < 1000; ++i)
            lines += "X-Flood: " + QByteArray(50, 'h') + "\r\n";
        return [&server, lines](Connection c, const QByteArray &) {
            server.flood(c, "HTTP/1.1 200 OK\r\n", lines, Gigabyte);
        };
    }
    if (how == "header that stops short of its end")
        return [](Connection c, const QByteArray &) { c->write("HTTP/1.1 200 OK\r\nX-A: b\r\n"); };
    if (how == "chunked gigabyte")
        return [&server, chunked](Connection c, const QByteArray &) {
            server.flood(c, TestServer::head(200, -1, chunked),
                         "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n", Gigabyte, "0\r\n\r\n");
        };
    if (how == "gigabyte till the connection closes")
        return [&server](Connection c, const QByteArray &) {
            server.flood(c, TestServer::head(200), QByteArray(0x10000, 'x'), Gigabyte);
        };
    if (how == "gigabyte announced")
        return [&server](Connection c, const QByteArray &) {
            server.flood(c, TestServer::head(200, Gigabyte), QByteArray(0x10000, 'x'), Gigabyte);
        };
    if (how == "damaged gzip") {
        QByteArray body = gzipped(page);
        body.replace(10, 8, "damaged!");
        return send(TestServer::head(200, body.size(), "Content-Encoding: gzip\r\n") + body);
    }
    if (how == "gzip cut short") {
        const QByteArray body = gzipped(page).chopped(12); // the last of the stream and its end
        return send(TestServer::head(200, body.size(), "Content-Encoding: gzip\r\n") + body);
    }
    if (how == "gzip bomb")
        return send(TestServer::head(200, gzipBomb().size(), "Content-Encoding: gzip\r\n") +
                    gzipBomb());
    if (how == "gzip transfer coding") {
        const QByteArray body = gzipped(page);
        return send(TestServer::head(200, -1, "Transfer-Encoding: gzip, chunked\r\n") +
                    QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n");
    }
    if (how == "redirect to file:")
        return redirect("file:///etc/passwd");
    if (how == "redirect to ftp:")
        return redirect("ftp://127.0.0.1/Updates/quickleaf.xml");
    if (how == "redirect to another host")
        return redirect("http://localhost:" + server.site().split(':').last() +
                        "/Updates/quickleaf.xml");
    if (how == "redirect to no address")
        return redirect("http://[::1/");
    if (how == "redirects without end")
        return [redirect](Connection c, const QByteArray &path) { redirect(path + "x")(c, path); };
    if (how == "not found page") {
        const QByteArray body = "<html><body>Not Found</body></html>";
        return send(TestServer::head(404, body.size()) + body);
    }
    if (how == "server error page")
        return send(TestServer::head(500, page.size()) + page);
    if (how == "body cut short")
        return send(TestServer::head(200, page.size()) + page.chopped(1));
    if (how == "chunked body cut short")
        return send(TestServer::head(200, -1, chunked) + QByteArray::number(page.size(), 16) +
                    "\r\n" + page + "\r\n");
    if (how == "chunked body cut short of its last line")
        return send(TestServer::head(200, -1, chunked) + QByteArray::number(page.size(), 16) +
                    "\r\n" + page + "\r\n0\r\n");
    if (how == "no status line")
        return send(page);
    if (how == "chunk size that is no number")
        return send(TestServer::head(200, -1, chunked) + "ten\r\n" + page + "\r\n0\r\n\r\n");
    if (how == "two lengths")
        return send(
            TestServer::head(200, page.size(),
                             "Content-Length: " + QByteArray::number(page.size() + 1) + "\r\n") +
            page);
    qFatal("no such site: %s", qPrintable(how));
}
