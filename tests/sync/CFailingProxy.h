// A loopback HTTP/1.1 relay in front of a real server that answers one chosen request itself with a
// server error: the real server stays the proof of everything else, the relay only injects the failure.
// Requests are counted in the order they arrive complete (head and Content-Length body); a request that
// is failed never reaches the server. Runs on the test's event loop, like the client.
#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

class CFailingProxy : public QObject {
public:
    // Listens on a free 127.0.0.1 port and relays to 127.0.0.1:nServerPort.
    explicit CFailingProxy(quint16 nServerPort) : m_nServerPort(nServerPort) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* pClient = m_server.nextPendingConnection())
                Relay(pClient);
        });
    }

    bool IsListening() const { return m_server.isListening(); }
    quint16 Port() const { return m_server.serverPort(); }
    // The nth request from now on (1-based) gets nStatus; 0 fails none.
    void FailRequest(int n, int nStatus = 500) {
        m_nFailAt = n ? m_nRequests + n : 0;
        m_nStatus = nStatus;
    }
    int Requests() const { return m_nRequests; }
    int Failed() const { return m_nFailed; }

private:
    void Relay(QTcpSocket* pClient) {
        pClient->setParent(this);
        auto* pUpstream = new QTcpSocket(pClient);
        pUpstream->connectToHost(QHostAddress::LocalHost, m_nServerPort);
        auto pBuffer = std::make_shared<QByteArray>();
        connect(pUpstream, &QTcpSocket::readyRead, pClient,
                [pClient, pUpstream] { pClient->write(pUpstream->readAll()); });
        connect(pUpstream, &QTcpSocket::disconnected, pClient, [pClient] { pClient->disconnectFromHost(); });
        connect(pClient, &QTcpSocket::disconnected, pClient, &QObject::deleteLater);
        connect(pClient, &QTcpSocket::readyRead, pClient, [this, pClient, pUpstream, pBuffer] {
            *pBuffer += pClient->readAll();
            for (;;) {
                const qsizetype nHead = pBuffer->indexOf("\r\n\r\n");
                if (nHead < 0)
                    return;
                qsizetype nLength = 0;
                for (const QByteArray& line : pBuffer->left(nHead).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        nLength = line.mid(15).trimmed().toLongLong();
                const qsizetype nEnd = nHead + 4 + nLength;
                if (pBuffer->size() < nEnd)
                    return;
                const QByteArray request = pBuffer->left(nEnd);
                pBuffer->remove(0, nEnd);
                if (++m_nRequests == m_nFailAt) {
                    ++m_nFailed;
                    pClient->write("HTTP/1.1 " + QByteArray::number(m_nStatus) +
                                   " Injected Failure\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    pClient->disconnectFromHost();
                    return;
                }
                pUpstream->write(request);
            }
        });
    }

    QTcpServer m_server;
    quint16 m_nServerPort;
    int m_nRequests = 0;
    int m_nFailAt = 0;
    int m_nStatus = 500;
    int m_nFailed = 0;
};
