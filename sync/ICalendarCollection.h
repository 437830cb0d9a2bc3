// The calendar a pass keeps the events file in step with, as the synchronizer sees it: a listing of
// what changed, the resources' data, and conditional writes. CCalDavCollection is the CalDAV server's;
// tests put an in-memory one in its place.
#pragma once

#include "CDavClient.h"

#include <QString>
#include <QUrl>

#include <vector>

struct SDavChange {
    QString strHref;
    QByteArray etag;
};

struct SDavListing {
    // Every resource was listed and the answer shows it is whole (its sync token given, nothing cut
    // short): anything not listed is gone. False for a change listing or an answer that cannot show it.
    bool bFull = false;
    std::vector<SDavChange> arrChanged; // new or changed since the token; with bFull, every resource
    std::vector<QString> arrRemoved;    // gone since the token (never filled with bFull)
    QString strToken;                   // the token to ask with next time; "" when the server offers none
    // Members named outside the collection (another origin, a path above it through ".."): never
    // fetched, written or deleted; each pass lists them.
    std::vector<QString> arrRefused;
};

struct SDavResource {
    QString strHref;
    QByteArray etag;
    QByteArray data;
    int nStatus = 200; // 404: gone meanwhile
};

class ICalendarCollection {
public:
    virtual ~ICalendarCollection() = default;

    // What changed since strToken ("" for everything). False with strError on any failure.
    virtual bool List(const QString& strToken, SDavListing& listing, QString& strError) = 0;
    // The resources' data and ETags; a resource gone meanwhile comes back with 404.
    virtual bool Fetch(const std::vector<QString>& arrHrefs, std::vector<SDavResource>& arrOut,
                       QString& strError) = 0;
    // Sends PUT and DELETE requests (made by PutRequest, or DELETE with If-Match); the responses in
    // their order (412: changed or present meanwhile; status 0 with strError: no answer).
    virtual std::vector<SDavResponse> PutAll(const std::vector<SDavRequest>& arrReq) = 0;

    const QUrl& Url() const { return m_url; }
    QUrl Resolve(const QString& strHref) const { return m_url.resolved(QUrl::fromEncoded(strHref.toUtf8())); }
    // The path of this collection's new resource for a UID.
    QString HrefFor(const QString& strUid) const {
        QString strPath = m_url.path(QUrl::FullyEncoded);
        if (!strPath.endsWith('/'))
            strPath += '/';
        return strPath + QString::fromUtf8(QUrl::toPercentEncoding(strUid)) + ".ics";
    }
    // PUT of one calendar object: bCreate sends If-None-Match: *, else If-Match: etag.
    SDavRequest PutRequest(const QString& strHref, const QByteArray& ics, bool bCreate,
                           const QByteArray& etag) const {
        SDavRequest req{"PUT", Resolve(strHref), {{"Content-Type", "text/calendar; charset=utf-8"}}, ics};
        if (bCreate)
            req.headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
        else if (!etag.isEmpty())
            req.headers.append(qMakePair(QByteArray("If-Match"), etag));
        return req;
    }

protected:
    explicit ICalendarCollection(QUrl url) : m_url(std::move(url)) {}
    QUrl m_url;
};
