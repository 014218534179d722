#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>

#include <QNetworkReply>

namespace platform {

// One HTTP GET at a time, answered later on the event thread by PageReceived (any reply
// the server sent, whatever its status) or Error (no reply: the code says why). A request
// that takes longer than the time-out, or whose reply grows past the size cap, ends with
// Error. Aborting, or destroying the client, ends the request without either event.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    std::function<void(const QUrl &url, int status, const QByteArray &content)> PageReceived;
    std::function<void(int code)> Error;

    // For the whole request, from get() to the reply's last byte.
    int timeoutMs = 15000;
    // The largest reply body taken; a larger one ends as soon as that is clear.
    qint64 maxBytes = 1 << 20;

    // Starts a GET, ending any request still under way; redirects are followed.
    void get(const QUrl &url);
    void abort();
    bool isBusy() const { return m_reply != nullptr; }

    // The codes Error gives beyond QNetworkReply::NetworkError's.
    enum : int { TooLarge = 1001 };

private:
    void checkSize();
    void finish();
    void fail(int code);

    QPointer<QNetworkReply> m_reply;
    QTimer m_timeout;
};

} // namespace platform
