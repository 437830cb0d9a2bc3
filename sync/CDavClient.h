// HTTP for CalDAV on Qt Network: HTTPS with the system's certificates, plain HTTP to loopback addresses
// only, Basic authentication sent with every request (one round trip each), a bounded wait per request.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

struct SDavRequest {
    QByteArray verb;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

struct SDavResponse {
    int nStatus = 0;  // HTTP status; 0 when no answer came
    QString strError; // a sentence for the user when the request failed below HTTP (no answer)
    QByteArray body;
    QByteArray etag; // the ETag header, as given
    QUrl location;   // a redirect's target, resolved
    bool Ok() const { return nStatus >= 200 && nStatus < 300; }
};

class CDavClient {
public:
    CDavClient(QString strUser, QString strPassword);

    // "" when the URL may be used; else why not (not http(s), plain HTTP to another host).
    static QString CheckUrl(const QUrl& url);
    // The user's sentence for a response that is not a success, e.g. the refused password.
    static QString Describe(const SDavResponse& r, const QUrl& url);

    SDavResponse Send(const SDavRequest& req);
    // Sends all, at most nParallel at a time; the responses in the order of the requests.
    std::vector<SDavResponse> SendAll(const std::vector<SDavRequest>& arrReq, int nParallel = 4);

    int RequestCount() const { return m_nRequests; }
    // Called after each answer (or failure) with the running count of requests; for watching a pass.
    void SetAfterEachRequest(std::function<void(int nRequest)> fn) { m_fnAfterEach = std::move(fn); }
    // Each request's bound, milliseconds (no byte for that long ends it).
    static constexpr int kTransferTimeoutMs = 120000;

private:
    QNetworkReply* Start(const SDavRequest& req);
    static SDavResponse Finish(QNetworkReply* pReply);

    QNetworkAccessManager m_net;
    QByteArray m_authorization;
    int m_nRequests = 0;
    std::function<void(int)> m_fnAfterEach;
};
