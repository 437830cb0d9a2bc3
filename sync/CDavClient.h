// HTTP for CalDAV on Qt Network: HTTPS with the system's certificates, plain HTTP to loopback addresses
// only, Basic authentication sent with every request (one round trip each). Every request goes only to
// the origin (scheme, host, port) the account was set up with; one to anywhere else is refused before
// anything is sent. Every answer is read up to a size bound, every request and the whole pass end by a
// deadline that no trickle of bytes extends.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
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
    // The password is copied once, into the Authorization header; the caller should wipe its own copy.
    CDavClient(QString strUser, QString strPassword);
    ~CDavClient();

    // "" when the URL may be used; else why not (not http(s), plain HTTP to another host).
    static QString CheckUrl(const QUrl& url);
    // Scheme, host (without case) and port (the scheme's default when absent) alike.
    static bool SameOrigin(const QUrl& a, const QUrl& b);
    // The user's sentence for a response that is not a success, e.g. the refused password.
    static QString Describe(const SDavResponse& r, const QUrl& url);

    // Where requests may go: the account's address. Unset, the first request's address pins it.
    void SetOrigin(const QUrl& url) { m_origin = url; }
    const QUrl& Origin() const { return m_origin; }
    // "" when a request to url may be sent; else a sentence naming url and why not.
    QString Refusal(const QUrl& url) const;

    SDavResponse Send(const SDavRequest& req);
    // Sends all, at most nParallel at a time; the responses in the order of the requests.
    std::vector<SDavResponse> SendAll(const std::vector<SDavRequest>& arrReq, int nParallel = 4);

    int RequestCount() const { return m_nRequests; }
    // Called after each answer (or failure) with the running count of requests; for watching a pass.
    void SetAfterEachRequest(std::function<void(int nRequest)> fn) { m_fnAfterEach = std::move(fn); }

    // The largest answer read, bytes. A listing of 10 000 events with their ETags is about 2 MiB and a
    // multiget of kFetchBatch events with long notes a few MiB; 32 MiB leaves room for events with
    // large attachments while four answers at once stay far below what a desktop can spare.
    static constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;
    // One request's deadline from its start to its last byte, milliseconds.
    static constexpr int kRequestDeadlineMs = 120000;
    // The whole pass's deadline from the client's first request, milliseconds: below the timer's 15
    // minutes, so that a timer-run pass has always ended before the next begins.
    static constexpr int kPassDeadlineMs = 10 * 60 * 1000;
    // Other bounds for tests (a trickling or endless server within seconds).
    void SetBounds(qint64 nMaxAnswerBytes, int nRequestDeadlineMs, int nPassDeadlineMs) {
        m_nMaxAnswerBytes = nMaxAnswerBytes;
        m_nRequestDeadlineMs = nRequestDeadlineMs;
        m_nPassDeadlineMs = nPassDeadlineMs;
    }
    // True once a request has been cut off by the pass's deadline: every later request is refused.
    bool PassExpired() const;

private:
    QNetworkReply* Start(const SDavRequest& req);
    SDavResponse Finish(QNetworkReply* pReply, bool bTooLarge, bool bLate);

    QNetworkAccessManager m_net;
    QByteArray m_authorization;
    QUrl m_origin;
    int m_nRequests = 0;
    std::function<void(int)> m_fnAfterEach;
    qint64 m_nMaxAnswerBytes = kMaxAnswerBytes;
    int m_nRequestDeadlineMs = kRequestDeadlineMs;
    int m_nPassDeadlineMs = kPassDeadlineMs;
    QElapsedTimer m_passClock; // started at the first request
    bool m_bPassExpired = false;
};
