#pragma once

// A real HTTP server on 127.0.0.1 for the tests of the update check. Each request is
// answered by `answer`, which the test sets: a page, a stream without end, a flood from a
// thread of its own, a closed connection, silence. The server notes what it was asked and
// when a client hung up on it.
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// How long a test waits for something over the network before it counts as a failure;
// generous, as it is only reached when something is wrong or the machine is very busy.
constexpr int Patience = 20000;

class TestServer
{
public:
    using Answer = std::function<void(QTcpSocket *connection, const QByteArray &path)>;

    Answer answer = [](QTcpSocket *c, const QByteArray &) { reply(c, 200, "OK"); };

    QList<QByteArray> paths; // of the requests, in order
    int connections = 0;
    int ended = 0;   // connections closed, by either end
    int hangUps = 0; // connections the client closed before the server was done with them

    TestServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *connection = m_server.nextPendingConnection())
                accept(connection);
        });
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("the test server cannot listen: %s", qPrintable(m_server.errorString()));
    }

    ~TestServer()
    {
        m_stopFloods = true;
        for (std::thread &flood : m_floods)
            flood.join();
        for (const QPointer<QTcpSocket> &connection : std::as_const(m_connections)) {
            if (connection) {
                connection->disconnect();
                delete connection;
            }
        }
    }

    // "http://127.0.0.1:port", for QUICKLEAF_SITE.
    QByteArray site() const
    {
        return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());
    }
    QUrl url(const char *path) const { return QUrl(QString::fromLatin1(site() + path)); }

    // A port where nobody listens.
    static quint16 closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

    static QByteArray head(int status, qint64 length = -1, const QByteArray &more = {})
    {
        QByteArray text = "HTTP/1.1 " + QByteArray::number(status) +
                          (status == 200 ? " OK" : " Status") +
                          "\r\nContent-Type: text/xml\r\nConnection: close\r\n" + more;
        if (length >= 0)
            text += "Content-Length: " + QByteArray::number(length) + "\r\n";
        return text + "\r\n";
    }

    // A whole reply, then the end of the connection; without `announce` the body ends
    // where the connection does.
    static void reply(QTcpSocket *connection, int status, const QByteArray &body,
                      bool announce = true)
    {
        connection->write(head(status, announce ? body.size() : -1) + body);
        done(connection);
    }

    // The server's end of a connection, after what was written has gone out.
    static void done(QTcpSocket *connection)
    {
        connection->setProperty("done", true);
        connection->disconnectFromHost();
    }

    // Writes `head` and then body bytes for as long as the client takes them, a piece
    // each time the last has gone out.
    static void stream(QTcpSocket *connection, const QByteArray &head)
    {
        const auto more = [connection] {
            if (connection->state() != QAbstractSocket::ConnectedState ||
                connection->bytesToWrite() > 0)
                return;
            connection->write(QByteArray(64 * 1024, 'x'));
        };
        QObject::connect(connection, &QTcpSocket::bytesWritten, connection, more);
        connection->write(head);
    }

    // Sends `head`, then `piece` over and over till `total` bytes of pieces went, then
    // `tail`, and ends the connection: from a thread of its own, as fast as the client takes
    // them, as a real server out of reach of the client's event loop does. A client that
    // hangs up ends it. Nothing else may write to the connection.
    void flood(QTcpSocket *connection, const QByteArray &head, const QByteArray &piece,
               qint64 total, const QByteArray &tail = {})
    {
        const int fd = ::dup(int(connection->socketDescriptor()));
        m_floods.emplace_back([this, fd, head, piece, total, tail] {
            const auto send = [this, fd](QByteArrayView bytes) {
                while (!bytes.isEmpty()) {
                    if (m_stopFloods)
                        return false;
                    pollfd ready{fd, POLLOUT, 0};
                    if (::poll(&ready, 1, 50) <= 0)
                        continue;
                    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                    if (sent < 0 && errno != EAGAIN && errno != EINTR)
                        return false; // the client hung up
                    bytes = bytes.sliced(std::max<ssize_t>(sent, 0));
                }
                return true;
            };
            bool going = send(head);
            for (qint64 sent = 0; going && sent < total; sent += piece.size())
                going = send(piece);
            if (going && send(tail))
                ::shutdown(fd, SHUT_WR);
            ::close(fd);
        });
    }

private:
    void accept(QTcpSocket *connection)
    {
        ++connections;
        m_connections << connection;
        QObject::connect(connection, &QTcpSocket::disconnected, connection, [this, connection] {
            ++ended;
            if (!connection->property("done").toBool())
                ++hangUps;
            connection->deleteLater();
        });
        QObject::connect(connection, &QTcpSocket::readyRead, connection, [this, connection] {
            QByteArray request = connection->property("request").toByteArray();
            if (request.contains("\r\n\r\n"))
                return; // answered already
            request += connection->readAll();
            connection->setProperty("request", request);
            if (!request.contains("\r\n\r\n"))
                return;
            const QByteArray path = request.left(request.indexOf("\r\n")).split(' ').value(1);
            paths << path;
            answer(connection, path);
        });
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_connections;
    std::vector<std::thread> m_floods;
    std::atomic_bool m_stopFloods = false;
};
