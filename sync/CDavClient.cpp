#include "CDavClient.h"

#include <QBuffer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

#include <functional>

CDavClient::CDavClient(QString strUser, QString strPassword)
    : m_authorization("Basic " + (strUser + ':' + strPassword).toUtf8().toBase64()) {
    // Redirects are followed by the caller, which checks each target against CheckUrl.
    m_net.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QString CDavClient::CheckUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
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

QString CDavClient::Describe(const SDavResponse& r, const QUrl& url) {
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
    if (!req.body.isEmpty() && !nr.hasRawHeader("Content-Type"))
        nr.setRawHeader("Content-Type", "application/xml; charset=utf-8");
    nr.setTransferTimeout(kTransferTimeoutMs);
    return m_net.sendCustomRequest(nr, req.verb, req.body);
}

SDavResponse CDavClient::Finish(QNetworkReply* pReply) {
    SDavResponse r;
    r.nStatus = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = pReply->readAll();
    r.etag = pReply->rawHeader("ETag");
    const QVariant target = pReply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (target.isValid())
        r.location = pReply->url().resolved(target.toUrl());
    const QNetworkReply::NetworkError err = pReply->error();
    if (r.nStatus == 0) {
        const QString host = pReply->url().host();
        switch (err) {
        case QNetworkReply::SslHandshakeFailedError:
            r.strError = QString("The certificate of %1 was refused: %2").arg(host, pReply->errorString());
            break;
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
    return SendAll({req}, 1).front();
}

std::vector<SDavResponse> CDavClient::SendAll(const std::vector<SDavRequest>& arrReq, int nParallel) {
    std::vector<SDavResponse> arrResp(arrReq.size());
    QEventLoop loop;
    size_t nNext = 0;
    size_t nDone = 0;
    std::function<void()> fnStartNext = [&] {
        const size_t i = nNext++;
        QNetworkReply* pReply = Start(arrReq[i]);
        QObject::connect(pReply, &QNetworkReply::finished, &loop, [&, i, pReply] {
            arrResp[i] = Finish(pReply);
            ++nDone;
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
        loop.exec(); // every reply ends: by an answer, an error or its transfer timeout
    return arrResp;
}
