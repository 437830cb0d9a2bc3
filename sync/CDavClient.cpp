/*
 * Sends CalDAV requests through one Qt network manager, each carrying a prebuilt Basic
 * Authorization header, and checks every request with Refusal before anything is sent: the URL
 * itself, the pinned origin, then the pass deadline. SendAll runs a local event loop that starts
 * up to nParallel requests and refills a slot each time a reply finishes, so the caller blocks
 * until every response slot is filled. Each reply has its own single-shot timer and size watch,
 * and Finish turns it into an SDavResponse and schedules its deletion. The pass clock and the
 * expiry flag persist across calls, so a deadline hit in one SendAll refuses requests in every
 * later one.
 */
#include "CDavClient.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

#include <functional>

#include <string.h>

namespace {

// Overwrites bytes the password passed through; only an unshared buffer, so no copy is made first.
void Wipe(QByteArray& bytes) {
    if (!bytes.isEmpty() && !bytes.isDetached())
        bytes = QByteArray(); // shared: the other holder wipes its copy
    else if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), size_t(bytes.size()));
}

int DefaultPort(const QUrl& url) {
    return url.port(url.scheme().compare("https", Qt::CaseInsensitive) == 0 ? 443 : 80);
}

QString MiB(qint64 n) {
    // Whole MiB by integer division: 32 * 1024 * 1024 bytes gives "32 MiB", and 1.5 MiB gives "1
    // MiB".
    return QString::number(n / (1024 * 1024)) + " MiB";
}

} // namespace

CDavClient::CDavClient(QString strUser, QString strPassword) {
    // Builds "user:password" in one byte buffer and base64-encodes it; each intermediate buffer
    // holding the password, plain or encoded, is wiped once the next is made, so only
    // m_authorization keeps it.
    QByteArray plain = strUser.toUtf8();
    plain += ':';
    QByteArray password = strPassword.toUtf8();
    plain += password;
    Wipe(password);
    QByteArray encoded = plain.toBase64();
    Wipe(plain);
    m_authorization = "Basic " + encoded;
    Wipe(encoded);
    // Redirects are followed by the caller, which checks each target against the origin.
    m_net.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

CDavClient::~CDavClient() {
    Wipe(m_authorization);
}

QString CDavClient::CheckUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // An invalid URL, one without a host, or any scheme other than http and https is refused; the
    // scheme is compared lower-cased, so "HTTPS" passes.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "https" && scheme != "http"))
        return QString("\"%1\" is not an https:// address").arg(url.toString());
    if (scheme == "http") {
        // A password in clear text is only safe when it never leaves the machine.
        const QHostAddress addr(url.host());
        const bool bLoopback = url.host().compare("localhost", Qt::CaseInsensitive) == 0 ||
                               (!addr.isNull() && addr.isLoopback());
        if (!bLoopback)
            return QString("Refusing plain http:// to %1: the password would cross the network "
                           "unencrypted; use https://")
                .arg(url.host());
    }
    return {};
}

bool CDavClient::SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && DefaultPort(a) == DefaultPort(b);
}

bool CDavClient::PassExpired() const {
    return m_bPassExpired || (m_passClock.isValid() && m_passClock.elapsed() >= m_nPassDeadlineMs);
}

QString CDavClient::Refusal(const QUrl& url) const {
    if (const QString why = CheckUrl(url); !why.isEmpty())
        return why;
    // Skipped while no origin is pinned; SendAll pins one before its first call here.
    if (m_origin.isValid() && !SameOrigin(url, m_origin))
        return QString(
                   "Refusing to send the account's password to %1: it is not the server set up (%2://%3:%4)")
            .arg(url.toString(QUrl::RemoveUserInfo), m_origin.scheme(), m_origin.host())
            .arg(DefaultPort(m_origin));
    // The deadline is checked last, so a URL refused for itself or its origin gets that reason
    // instead; 600000 ms prints as 10 minutes.
    if (PassExpired())
        return QString("The synchronization went past its deadline of %1 minutes and stopped; what was "
                       "done stays done, the next sync goes on")
            .arg(m_nPassDeadlineMs / 60000.0);
    return {};
}

QString CDavClient::Describe(const SDavResponse& r, const QUrl& url) {
    // Status 0 means no HTTP answer came, and strError from Finish or Refusal already holds the
    // sentence.
    if (r.nStatus == 0)
        return r.strError;
    if (r.nStatus == 401)
        return QString("The server %1 refused the user name or password (HTTP 401)").arg(url.host());
    if (r.nStatus == 403)
        return QString("The server %1 refused access to %2 (HTTP 403)").arg(url.host(), url.path());
    if (r.nStatus == 404)
        return QString("Nothing found at %1 (HTTP 404)").arg(url.toString());
    if (r.nStatus >= 500)
        return QString("The server %1 failed (HTTP %2); nothing is lost, the next sync goes on from here")
            .arg(url.host())
            .arg(r.nStatus);
    return QString("The server %1 answered HTTP %2 to %3").arg(url.host()).arg(r.nStatus).arg(url.path());
}

QNetworkReply* CDavClient::Start(const SDavRequest& req) {
    ++m_nRequests;
    QNetworkRequest nr(req.url);
    nr.setRawHeader("Authorization", m_authorization);
    nr.setRawHeader("User-Agent", "zelto-sync");
    for (const auto& [name, value] : req.headers)
        nr.setRawHeader(name, value);
    // A body without its own Content-Type is labelled XML; a caller sending anything else must set
    // the header itself.
    if (!req.body.isEmpty() && !nr.hasRawHeader("Content-Type"))
        nr.setRawHeader("Content-Type", "application/xml; charset=utf-8");
    return m_net.sendCustomRequest(nr, req.verb, req.body);
}

SDavResponse CDavClient::Finish(QNetworkReply* pReply, bool bTooLarge, bool bLate) {
    SDavResponse r;
    const QString host = pReply->url().host();
    // When this client's timer or size watch aborted the reply, its status and body are dropped
    // and nStatus stays 0; a late reply gets the pass deadline's sentence once the pass has
    // expired, else the request deadline's.
    if (bTooLarge || bLate) {
        // Whatever came is dropped: a cut answer is never taken for a whole one.
        r.strError = bTooLarge ? QString("The server %1 sent an answer larger than %2 to %3; the pass "
                                         "stopped there")
                                     .arg(host, MiB(m_nMaxAnswerBytes), pReply->url().path())
                     : PassExpired() ? Refusal(pReply->url())
                                     : QString("The server %1 did not finish its answer within %2 s")
                                           .arg(host)
                                           .arg(m_nRequestDeadlineMs / 1000.0);
        pReply->deleteLater();
        return r;
    }
    // The status attribute is absent when no HTTP answer came, and toInt makes that 0, so the
    // network error below picks the sentence.
    r.nStatus = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = pReply->readAll();
    r.etag = pReply->rawHeader("ETag");
    const QVariant target = pReply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    // A relative target is resolved against the reply's URL; with the manual redirect policy it is
    // only reported here.
    if (target.isValid())
        r.location = pReply->url().resolved(target.toUrl());
    const QNetworkReply::NetworkError err = pReply->error();
    if (r.nStatus == 0) {
        switch (err) {
        case QNetworkReply::SslHandshakeFailedError:
            r.strError = QString("The certificate of %1 was refused: %2").arg(host, pReply->errorString());
            break;
        // The timer's and size watch's aborts were handled above, so a cancel reaching here is
        // reported like a timeout.
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            r.strError = QString("The server %1 did not answer in time").arg(host);
            break;
        default:
            r.strError = QString("Cannot reach the server %1: %2").arg(host, pReply->errorString());
        }
    }
    pReply->deleteLater();
    return r;
}

SDavResponse CDavClient::Send(const SDavRequest& req) {
    // One request through a one-slot SendAll gets the same origin pinning, refusal, deadlines and
    // size bound; the vector always holds exactly one response.
    return SendAll({req}, 1).front();
}

std::vector<SDavResponse> CDavClient::SendAll(const std::vector<SDavRequest>& arrReq, int nParallel) {
    std::vector<SDavResponse> arrResp(arrReq.size());
    if (arrReq.empty())
        return arrResp;
    if (!m_origin.isValid())
        m_origin = arrReq.front().url;
    // The pass clock starts once per client, not per call, so every SendAll on this client shares
    // one pass deadline.
    if (!m_passClock.isValid())
        m_passClock.start();
    QEventLoop loop;
    size_t nNext = 0;
    size_t nDone = 0;
    // Takes the next index and either refuses it or starts it; it runs nParallel times at first
    // and again from each finished handler, so at most nParallel replies are in flight.
    std::function<void()> fnStartNext = [&] {
        const size_t i = nNext++;
        if (QString why = Refusal(arrReq[i].url); !why.isEmpty()) {
            // Never sent: nothing, not even the password, goes to an address that is refused.
            arrResp[i].strError = std::move(why);
            // A refused request counts as done at once and passes its slot on by recursion; if
            // every request is refused, nDone reaches the size before the loop would run, and the
            // check after the first batch skips exec.
            ++nDone;
            if (nNext < arrReq.size())
                fnStartNext();
            else if (nDone == arrReq.size())
                loop.quit();
            return;
        }
        QNetworkReply* pReply = Start(arrReq[i]);
        // One deadline for the whole answer, however slowly its bytes come; never past the pass's.
        auto pTimer = new QTimer(pReply);
        pTimer->setSingleShot(true);
        // Example: with the 10-minute pass at 590 s elapsed, 10 s remain, less than 120 s, so the
        // timer runs 10 s and bPassBinds is true; a negative remainder is clamped to 0 and fires
        // at once.
        const qint64 nPassLeft = m_nPassDeadlineMs - m_passClock.elapsed();
        const bool bPassBinds = nPassLeft < m_nRequestDeadlineMs;
        pTimer->start(int(std::max<qint64>(0, bPassBinds ? nPassLeft : m_nRequestDeadlineMs)));
        // Shared flags let the timeout and size handlers tell the finished handler that the abort
        // was this client's own and not a network error.
        auto pLate = std::make_shared<bool>(false);
        auto pTooLarge = std::make_shared<bool>(false);
        QObject::connect(pTimer, &QTimer::timeout, pReply, [this, pReply, pLate, bPassBinds] {
            *pLate = true;
            // Only a timer bound by the pass deadline marks the pass expired; a request's own
            // timeout leaves later requests free to run.
            m_bPassExpired = m_bPassExpired || bPassBinds;
            pReply->abort();
        });
        // Aborts once the bytes received or the announced total exceed the bound; downloadProgress
        // reports a total of -1 when the length is unknown, which never trips it, and the flag
        // prevents a second abort.
        auto fnCheckSize = [this, pReply, pTooLarge](qint64 nReceived, qint64 nTotal) {
            if (!*pTooLarge && (nReceived > m_nMaxAnswerBytes || nTotal > m_nMaxAnswerBytes)) {
                *pTooLarge = true;
                pReply->abort();
            }
        };
        QObject::connect(pReply, &QNetworkReply::metaDataChanged, pReply, [pReply, fnCheckSize] {
            // The announced length is checked when the headers arrive, so an answer announcing 40
            // MiB against a 32 MiB bound is cut before its body is read.
            const QVariant length = pReply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid())
                fnCheckSize(0, length.toLongLong());
        });
        QObject::connect(pReply, &QNetworkReply::downloadProgress, pReply, fnCheckSize);
        // finished also fires after an abort, so timeouts and size cuts end here too; the timer,
        // parented to the reply, goes with it at deleteLater.
        QObject::connect(pReply, &QNetworkReply::finished, &loop, [&, i, pReply, pLate, pTooLarge] {
            arrResp[i] = Finish(pReply, *pTooLarge, *pLate);
            ++nDone;
            // The hook gets the count of requests started so far, not of replies finished.
            if (m_fnAfterEach)
                m_fnAfterEach(m_nRequests);
            if (nNext < arrReq.size())
                fnStartNext();
            else if (nDone == arrReq.size())
                loop.quit();
        });
    };
    for (int k = 0; k < nParallel && nNext < arrReq.size(); ++k)
        fnStartNext();
    if (nDone < arrReq.size())
        loop.exec(); // every reply ends: by an answer, an error, its size bound or its deadline
    return arrResp;
}
