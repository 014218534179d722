/*
 * Runs one HTTP GET at a time over a TCP or TLS socket on the event thread, feeding what arrives
 * to an http::ReplyReader and acting on http::judge's verdict. get() resets the state and arms two
 * single-shot timers: m_start connects on the next turn of the event loop, and m_timeout bounds
 * the whole request. The socket's signals drive readReply and connectionEnded, which feed the
 * reader and call judge() after each piece. judge() waits, follows a redirect by reconnecting,
 * fails, or reports the page. Both reports run after abort(), so a handler finds the client idle.
 */
#include "widgets/http.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QSslSocket>

namespace platform {

namespace {

// The numbers QNetworkAccessManager told the same failures with.
constexpr bool sameAs(http::Code ours, QNetworkReply::NetworkError qts)
{
    // Compared as ints because the two enums are distinct types; codeOf returns a mix of both, so
    // they must share one numbering.
    return int(ours) == int(qts);
}
static_assert(sameAs(http::ConnectionRefused, QNetworkReply::ConnectionRefusedError) &&
              sameAs(http::RemoteHostClosed, QNetworkReply::RemoteHostClosedError) &&
              sameAs(http::HostNotFound, QNetworkReply::HostNotFoundError) &&
              sameAs(http::Timeout, QNetworkReply::TimeoutError) &&
              sameAs(http::SslHandshakeFailed, QNetworkReply::SslHandshakeFailedError) &&
              sameAs(http::UnknownNetworkError, QNetworkReply::UnknownNetworkError) &&
              sameAs(http::ProtocolUnknown, QNetworkReply::ProtocolUnknownError));

// What the socket holds at most, and what is read from it at once: whatever the server
// sends, no more than this waits in memory outside the reply's own cap.
constexpr qint64 ReadPiece = 64 * 1024;

// Proxy errors take QNetworkReply's own numbers, and any error not listed becomes
// UnknownNetworkError.
int codeOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return http::ConnectionRefused;
    case QAbstractSocket::RemoteHostClosedError:
        return http::RemoteHostClosed;
    case QAbstractSocket::HostNotFoundError:
        return http::HostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return http::Timeout;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return http::SslHandshakeFailed;
    case QAbstractSocket::ProxyConnectionRefusedError:
        return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError:
        return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyNotFoundError:
        return QNetworkReply::ProxyNotFoundError;
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case QAbstractSocket::ProxyProtocolError:
        return QNetworkReply::UnknownProxyError;
    default:
        return http::UnknownNetworkError;
    }
}

QByteArray userAgent()
{
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    // For example, name "Reader" and version "2.1" give "Reader/2.1"; with no version the result
    // is just "Reader".
    return (name.isEmpty() ? QStringLiteral("quickleaf") : name).toUtf8() +
           (version.isEmpty() ? QByteArray() : '/' + version.toUtf8());
}

} // namespace

HttpClient::HttpClient(QObject *parent) : QObject(parent)
{
    m_start.setSingleShot(true);
    connect(&m_start, &QTimer::timeout, this, &HttpClient::connectToServer);
    m_timeout.setSingleShot(true);
    // Only get() restarts this timer, so the time-out also covers redirects.
    connect(&m_timeout, &QTimer::timeout, this, [this] { fail(http::Timeout); });
}

HttpClient::~HttpClient()
{
    abort();
}

void HttpClient::get(const QUrl &url)
{
    // Any earlier request ends silently, because abort() reports nothing.
    abort();
    m_first = m_url = url;
    m_redirects = 0;
    m_busy = true;
    m_timeout.start(timeoutMs);
    // The zero delay keeps Error and PageReceived from firing inside get() itself.
    m_start.start(0);
}

void HttpClient::abort()
{
    m_timeout.stop();
    dropConnection();
    m_busy = false;
}

void HttpClient::connectToServer()
{
    const bool secure = m_url.scheme() == u"https";
    // Any scheme other than http or https, an empty host, or https without TLS support ends as
    // ProtocolUnknown.
    if ((!secure && m_url.scheme() != u"http") || m_url.host().isEmpty() ||
        (secure && !QSslSocket::supportsSsl())) {
        fail(http::ProtocolUnknown);
        return;
    }
    // A fresh reader for each connection, so each redirect hop is held to maxBytes on its own.
    m_reply.emplace(maxBytes);
    QTcpSocket *socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    socket->setReadBufferSize(ReadPiece);
    const QByteArray request = http::request(m_url, userAgent());
    // The request is written only once the connection is up, and for https only once the TLS
    // handshake is done.
    const auto send = [socket, request] { socket->write(request); };
    if (secure)
        connect(static_cast<QSslSocket *>(socket), &QSslSocket::encrypted, this, send);
    else
        connect(socket, &QTcpSocket::connected, this, send);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readReply(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { connectionEnded(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError error) {
                // Errors from a socket that has already been dropped are ignored.
                if (socket != m_socket)
                    return;
                // A server closing the connection ends the reply the normal way, so the bytes
                // received are still judged.
                if (error == QAbstractSocket::RemoteHostClosedError)
                    connectionEnded(socket);
                else
                    fail(codeOf(error));
            });
    if (secure)
        static_cast<QSslSocket *>(socket)->connectToHostEncrypted(m_url.host(), m_url.port(443));
    else
        socket->connectToHost(m_url.host(), m_url.port(80));
}

void HttpClient::readReply(QTcpSocket *socket)
{
    // Stops as soon as judge() reports the request over, because the client may already be
    // destroyed by then.
    while (socket == m_socket && socket->bytesAvailable() > 0) {
        m_reply->feed(socket->read(ReadPiece));
        if (judge())
            return;
    }
}

void HttpClient::connectionEnded(QTcpSocket *socket)
{
    if (socket != m_socket)
        return;
    // What the socket still holds came before the end.
    while (socket->bytesAvailable() > 0) {
        m_reply->feed(socket->read(ReadPiece));
        if (judge())
            return;
    }
    // Tells the reader that no more bytes will come, so a reply still waiting can be settled.
    m_reply->end();
    judge();
}

// Acts on what the reply amounts to so far; true when the request is over or has moved on,
// and this client may be gone.
bool HttpClient::judge()
{
    const http::Outcome outcome = http::judge(*m_reply, m_url, m_first, m_redirects);
    switch (outcome.kind) {
    case http::Outcome::Wait:
        return false;
    case http::Outcome::Follow:
        // The redirect count feeds the limit in http::judge, and the new URL connects on the next
        // turn of the event loop.
        dropConnection();
        m_url = outcome.next;
        ++m_redirects;
        m_start.start(0);
        return true;
    case http::Outcome::Failure:
        fail(outcome.code);
        return true;
    case http::Outcome::Page:
        break;
    }
    // Copied before abort(), which resets m_reply.
    const QUrl url = m_url;
    const int status = m_reply->status();
    const QByteArray content = m_reply->body();
    abort();
    // A copy: the handler may destroy this client, and with it the function it runs in.
    if (const auto report = PageReceived)
        report(url, status, content);
    return true;
}

void HttpClient::dropConnection()
{
    m_start.stop();
    m_reply.reset();
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    // Disconnecting first means abort() below cannot signal back into this client.
    socket->disconnect(this);
    // abort(), not close(): the connection goes at once, whatever was left unsent or unread.
    socket->abort();
    // deleteLater, because this may run inside one of the socket's own signal handlers.
    socket->deleteLater();
}

void HttpClient::fail(int code)
{
    abort();
    // Copied for the same reason as PageReceived: the handler may destroy this client.
    if (const auto report = Error)
        report(code);
}

} // namespace platform
