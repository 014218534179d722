#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <utility>

// An HTTP/1.1 reply read from the bytes of its connection as they arrive, and what it
// amounts to: a page, a redirect to follow, or a failure and the code to tell it with.
// Nothing here touches the network; platform/http.h does.
namespace platform::http {

// The codes a failed request is told with; a reply with a status of 400 or more is told
// with its status instead. Below 1000 the numbers Qt's network layer gives for the same
// failures (QNetworkReply::NetworkError), which the program told before it read replies
// itself; from 1000 failures of the reply's own making, where Qt had no number of its own
// or had one that reads like an HTTP status.
enum Code : int {
    ConnectionRefused = 1,
    RemoteHostClosed = 2, // also a reply the server cut short
    HostNotFound = 3,
    Timeout = 4,
    SslHandshakeFailed = 6,
    UnknownNetworkError = 99,
    ProtocolUnknown = 301,  // an address neither http nor https
    TooLarge = 1001,        // a body past the cap, or a head past its own
    RedirectRefused = 1002, // to another host or scheme, or to no address at all
    TooManyRedirects = 1003,
    Malformed = 1004, // not HTTP: status line, header line, length or chunk
    Encoded = 1005,   // a body compressed or otherwise encoded, which we never ask for
};

// Redirects followed for one request; the next one is refused.
constexpr int MaxRedirects = 5;
// The status line and header fields, and the trailer fields of a chunked body: a real
// server's take a few hundred bytes.
constexpr qint64 MaxHeadBytes = 64 * 1024;

// The request for `url`: GET, the body asked for as it is (no compression, so what
// arrives is what is read and its size is its size), and one request a connection.
QByteArray request(const QUrl &url, const QByteArray &userAgent);

// Reads one reply, a piece at a time, keeping at most `maxBody` bytes of its body and
// MaxHeadBytes of its head: a larger one fails as soon as that is clear, whatever its
// framing (a length, chunks, or the end of the connection).
class ReplyReader
{
public:
    explicit ReplyReader(qint64 maxBody) : m_maxBody(maxBody) {}

    // The next bytes of the connection.
    void feed(QByteArrayView bytes);
    // The connection ended: the end of a body that runs till then, and a reply cut short
    // for any other.
    void end();

    // The status line and header fields are read (interim 1xx replies are skipped).
    bool hasHead() const { return m_hasHead; }
    // The body arrived whole, by its framing.
    bool isWhole() const { return m_state == State::Whole; }
    // What went wrong, a Code; 0 while nothing has.
    int failure() const { return m_failure; }
    int status() const { return m_status; }
    // The values of the header fields called `name` (in lower case), joined by ", ".
    QByteArray header(QByteArrayView name) const;
    const QByteArray &body() const { return m_body; }

private:
    enum class State {
        Head,
        Length,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        UntilClose,
        Whole,
        Failed
    };

    qsizetype takeLine(QByteArrayView bytes);
    qsizetype takeBody(QByteArrayView bytes);
    void readLine(QByteArrayView line);
    void readHeadLine(QByteArrayView line);
    void readChunkSize(QByteArrayView line);
    void startBody();
    void fail(int code);

    qint64 m_maxBody;
    State m_state = State::Head;
    int m_failure = 0;
    int m_status = 0;
    bool m_hasHead = false;
    QList<std::pair<QByteArray, QByteArray>> m_fields; // name in lower case, value
    QByteArray m_line;                                 // a line not ended yet
    qint64 m_headBytes = 0;                            // of the head and trailers so far
    qint64 m_left = 0;                                 // of the announced length or the chunk
    QByteArray m_body;
};

// What the transfer amounts to so far.
struct Outcome
{
    enum Kind { Wait, Page, Follow, Failure };
    Kind kind = Wait;
    int code = 0; // of a Failure
    QUrl next;    // to Follow
};

// Judges a reply to `url`, the request for `first` having been redirected `redirects` times
// to reach it. A reply is a page only when its body arrived whole; a status of 400 or more
// fails with the status as its code, whatever the body does.
Outcome judge(const ReplyReader &reply, const QUrl &url, const QUrl &first, int redirects);

// Where a redirect from `url` to `location` leads when it may be followed at all: http or
// https on the host of `first`. An invalid address when it may not.
QUrl redirectTarget(QByteArrayView location, const QUrl &url, const QUrl &first);

} // namespace platform::http
