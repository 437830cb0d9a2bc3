// One CalDAV calendar collection (RFC 4791) and the requests the synchronizer makes of it: finding it
// from a server address, reading what changed (RFC 6578 sync-collection with its token where offered,
// else every ETag), fetching resources in batches, and writing with If-Match / If-None-Match.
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
    bool bFull = false; // every resource was listed (no usable token): anything not listed is gone
    std::vector<SDavChange> arrChanged; // new or changed since the token; with bFull, every resource
    std::vector<QString> arrRemoved;    // gone since the token (never filled with bFull)
    QString strToken;                   // the token to ask with next time; "" when the server offers none
};

struct SDavCalendar {
    QUrl url;
    QString strName; // its display name, else the last part of its path
};

struct SDavResource {
    QString strHref;
    QByteArray etag;
    QByteArray data;
    int nStatus = 200; // 404: gone meanwhile
};

class CCalDavCollection {
public:
    CCalDavCollection(CDavClient& client, QUrl url) : m_client(client), m_url(std::move(url)) {}

    // From a server address or a collection's own URL to a calendar collection that takes events:
    // the collection itself, else through /.well-known/caldav, the current user's principal and its
    // calendar home to the calendar named strName (or the first that takes events). False with strError.
    static bool Discover(CDavClient& client, const QUrl& start, const QString& strName, QUrl& found,
                         QString& strError);
    // The calendars taking events that start leads to: start itself when it is one (unless
    // bWholeAccount), else every one in the account's calendar home. False with strError when none.
    static bool FindCalendars(CDavClient& client, const QUrl& start, bool bWholeAccount,
                              std::vector<SDavCalendar>& arrFound, QString& strError);

    // What changed since strToken ("" for everything). False with strError on any failure.
    bool List(const QString& strToken, SDavListing& listing, QString& strError);
    // The resources' data and ETags, in batches; a resource gone meanwhile comes back with 404.
    bool Fetch(const std::vector<QString>& arrHrefs, std::vector<SDavResource>& arrOut, QString& strError);

    // PUT of one calendar object: bCreate sends If-None-Match: *, else If-Match: etag.
    // The status (412: changed or present meanwhile), the new ETag when the server gave one.
    SDavResponse Put(const QString& strHref, const QByteArray& ics, bool bCreate, const QByteArray& etag);
    std::vector<SDavResponse> PutAll(const std::vector<SDavRequest>& arrReq) {
        return m_client.SendAll(arrReq);
    }
    SDavRequest PutRequest(const QString& strHref, const QByteArray& ics, bool bCreate,
                           const QByteArray& etag) const;
    SDavResponse Delete(const QString& strHref, const QByteArray& etag);

    const QUrl& Url() const { return m_url; }
    QUrl Resolve(const QString& strHref) const { return m_url.resolved(QUrl::fromEncoded(strHref.toUtf8())); }
    // The path of this collection's new resource for a UID.
    QString HrefFor(const QString& strUid) const;

    static constexpr int kFetchBatch = 200; // hrefs per calendar-multiget
    static constexpr int kMaxRedirects = 5;

private:
    bool ListBySyncCollection(const QString& strToken, SDavListing& listing, int& nStatus, QString& strError);
    bool ListByPropfind(SDavListing& listing, QString& strError);
    bool IsMember(const QString& strHref) const;

    CDavClient& m_client;
    QUrl m_url;
};
