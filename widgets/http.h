#pragma once

#include "platform/httpreply.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpSocket;

namespace platform {

// One HTTP GET at a time, answered later on the event thread by PageReceived (a page that
// arrived whole, with a status below 400) or Error (anything else: the code says why, see
// http::Code; a status of 400 or more is its own code). A request that takes longer than
// the time-out, or whose reply grows past the size cap, ends with Error. Redirects are
// followed a few times, to http or https on the host first asked. Aborting, or destroying
// the client, ends the request without either event.
//
// The reply is read here, on the event thread, from a socket whose buffer is bounded,
// rather than by QNetworkAccessManager: Qt 6.4's HTTP thread reads a reply's head a byte at
// a time in a loop that a server sending header lines without end never lets go, so no
// abort, and no deleting of the manager, reaches it; and it buffers a fast body without
// limit before the size cap is ever looked at.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    std::function<void(const QUrl &url, int status, const QByteArray &content)> PageReceived;
    std::function<void(int code)> Error;

    // For the whole request, from get() to the reply's last byte, redirects and all.
    int timeoutMs = 15000;
    // The largest reply body taken; a larger one ends as soon as that is clear.
    qint64 maxBytes = 1 << 20;

    // Starts a GET, ending any request still under way.
    void get(const QUrl &url);
    void abort();
    bool isBusy() const { return m_busy; }

private:
    void connectToServer();
    void readReply(QTcpSocket *socket);
    void connectionEnded(QTcpSocket *socket);
    bool judge();
    void dropConnection();
    void fail(int code);

    QUrl m_first;
    QUrl m_url; // where the request now goes, after any redirects
    int m_redirects = 0;
    bool m_busy = false;
    QTcpSocket *m_socket = nullptr;
    std::optional<http::ReplyReader> m_reply;
    QTimer m_start; // connects on the next turn of the event loop: no event from inside get()
    QTimer m_timeout;
};

} // namespace platform
