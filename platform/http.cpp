#include "platform/http.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace platform {

namespace {

// One manager for the whole program, as Qt advises; it goes when the application does.
QNetworkAccessManager *manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

} // namespace

HttpClient::HttpClient(QObject *parent) : QObject(parent)
{
    // Our own timer rather than Qt's transfer time-out: Qt's ends in OperationCanceledError,
    // and the user should see the same code for a hanging server on every Qt version.
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { fail(QNetworkReply::TimeoutError); });
}

HttpClient::~HttpClient()
{
    abort();
}

void HttpClient::get(const QUrl &url)
{
    abort();
    m_reply = manager()->get(QNetworkRequest(url));
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpClient::checkSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpClient::checkSize);
    connect(m_reply, &QNetworkReply::finished, this, &HttpClient::finish);
    m_timeout.start(timeoutMs);
}

void HttpClient::abort()
{
    m_timeout.stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Disconnected first: the reply's abort() would otherwise report it finished.
    reply->disconnect(this);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

void HttpClient::checkSize()
{
    // A server that announces too much is stopped before it sends it; one that does not
    // say is stopped as soon as it has sent too much.
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > maxBytes || m_reply->bytesAvailable() > maxBytes)
        fail(TooLarge);
}

void HttpClient::fail(int code)
{
    abort();
    // A copy: the handler may destroy this client, and with it the function it runs in.
    if (const auto report = Error)
        report(code);
}

void HttpClient::finish()
{
    const QPointer<QNetworkReply> reply = m_reply;
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt reports an HTTP error status as an error too, from ContentAccessDenied on, but
    // that is still a page the server sent. Codes below it mean no whole reply came: no
    // connection, or one that broke off in the middle of the page.
    if (!status.isValid() ||
        (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)) {
        fail(error == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : error);
        return;
    }
    const QByteArray content = reply->readAll();
    if (content.size() > maxBytes) {
        fail(TooLarge);
        return;
    }
    const QUrl url = reply->url();
    abort();
    if (const auto report = PageReceived)
        report(url, status.toInt(), content);
}

} // namespace platform
