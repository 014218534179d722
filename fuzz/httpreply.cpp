// The HTTP reply reader on any bytes from a server: it keeps no more than its cap, judges a
// reply the same whether it comes at once or in pieces, takes a page only when its body is
// whole, fails with a known code or the reply's error status, follows no redirect off the
// site's host, and is never left waiting once the connection has ended. A request for any
// address is one request of fixed lines, whatever the address holds.
#include "fuzzcheck.h"

#include "platform/httpreply.h"

#include <algorithm>

namespace {

using namespace platform::http;

constexpr qint64 Cap = 4096;

bool isOurCode(int code)
{
    return code == RemoteHostClosed || code == TooLarge || code == RedirectRefused ||
           code == TooManyRedirects || code == Malformed || code == Encoded;
}

bool staysOnTheSite(const QUrl &url, const QUrl &site)
{
    return url.isValid() && url.host() == site.host() &&
           (url.scheme() == u"http" || url.scheme() == u"https");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte says how the rest arrives: in pieces of 1 to 32 bytes, with the
    // connection ended after it or not, after 0, 2, 4 or 6 redirects.
    const uint8_t how = data[0];
    const qsizetype piece = 1 + (how & 0x1f);
    const bool closed = how & 0x20;
    const int redirects = (how >> 6) * 2;
    const QByteArrayView bytes(data + 1, qsizetype(size - 1));
    const QUrl site(QStringLiteral("http://quickleaf.example.org/Updates/quickleaf.xml"));

    ReplyReader atOnce(Cap);
    ReplyReader inPieces(Cap);
    atOnce.feed(bytes);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        inPieces.feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    if (closed) {
        atOnce.end();
        inPieces.end();
    }
    const Outcome outcome = judge(atOnce, site, site, redirects);
    const Outcome again = judge(inPieces, site, site, redirects);
    FUZZ_CHECK(outcome.kind == again.kind && outcome.code == again.code &&
               outcome.next == again.next);
    FUZZ_CHECK(atOnce.body() == inPieces.body());
    FUZZ_CHECK(atOnce.body().size() <= Cap);

    switch (outcome.kind) {
    case Outcome::Page:
        FUZZ_CHECK(atOnce.isWhole() && atOnce.status() >= 200 && atOnce.status() < 400);
        break;
    case Outcome::Failure:
        FUZZ_CHECK(isOurCode(outcome.code) ||
                   (atOnce.hasHead() && outcome.code == atOnce.status() && outcome.code >= 400));
        break;
    case Outcome::Follow:
        FUZZ_CHECK(redirects < MaxRedirects && staysOnTheSite(outcome.next, site));
        break;
    case Outcome::Wait:
        FUZZ_CHECK(!closed);
        break;
    }

    if (const QUrl target = redirectTarget(bytes, site, site); target.isValid())
        FUZZ_CHECK(staysOnTheSite(target, site));

    const QUrl address = QUrl::fromEncoded(bytes.toByteArray());
    if (address.isValid()) {
        const QByteArray request = platform::http::request(address, "quickleaf/1");
        FUZZ_CHECK(request.endsWith("\r\n\r\n") && request.count('\n') == 6 &&
                   request.count('\r') == 6 && request.count("\r\n") == 6);
    }
    return 0;
}
