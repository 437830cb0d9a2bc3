// One CalDAV calendar collection (RFC 4791) and the requests the synchronizer makes of it: finding it
// from a server address, reading what changed (RFC 6578 sync-collection with its token where offered,
// else every ETag), fetching resources in batches, and writing with If-Match / If-None-Match.
#pragma once

#include "CDavClient.h"
#include "ICalendarCollection.h"

#include <QString>
#include <QUrl>

#include <vector>

struct SDavCalendar {
    QUrl url;
    QString strName; // its display name, else the last part of its path
};

class CCalDavCollection final : public ICalendarCollection {
public:
    // Binds a client not yet bound to the collection's origin.
    CCalDavCollection(CDavClient& client, QUrl url) : ICalendarCollection(std::move(url)), m_client(client) {
        if (!m_client.Origin().isValid())
            m_client.SetOrigin(m_url);
    }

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
    bool List(const QString& strToken, SDavListing& listing, QString& strError) override;
    // The resources' data and ETags, in batches; a resource gone meanwhile comes back with 404.
    bool Fetch(const std::vector<QString>& arrHrefs, std::vector<SDavResource>& arrOut,
               QString& strError) override;

    // PUT of one calendar object: bCreate sends If-None-Match: *, else If-Match: etag.
    // The status (412: changed or present meanwhile), the new ETag when the server gave one.
    SDavResponse Put(const QString& strHref, const QByteArray& ics, bool bCreate, const QByteArray& etag);
    std::vector<SDavResponse> PutAll(const std::vector<SDavRequest>& arrReq) override {
        return m_client.SendAll(arrReq);
    }
    SDavResponse Delete(const QString& strHref, const QByteArray& etag);

    static constexpr int kFetchBatch = 200; // hrefs per calendar-multiget
    static constexpr int kMaxRedirects = 5;

private:
    bool ListBySyncCollection(const QString& strToken, SDavListing& listing, int& nStatus, QString& strError);
    bool ListByPropfind(SDavListing& listing, QString& strError);
    bool IsMember(const QString& strHref) const;
    // On the collection's origin and below its path.
    bool IsInside(const QString& strHref) const;

    CDavClient& m_client;
};
