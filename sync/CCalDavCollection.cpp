/*
 * Finds a user's CalDAV calendars and reads and writes the resources of one collection through
 * CDavClient. Discovery sends PROPFIND to the given address and, when that is not a usable
 * calendar, follows the account principal (from the address or from the well-known entry point) to
 * the calendar home and lists its event calendars. Discovery binds the client to the start
 * address's origin when none is set; redirects, principal, home and calendars on any other origin
 * are refused. Listing tries a sync-collection REPORT with the token, then without it, then a
 * plain PROPFIND, and every href is checked by IsMember and IsInside. Fetch sends
 * calendar-multiget reports in batches of kFetchBatch through SendAll and keeps only the hrefs it
 * asked for.
 */
#include "CCalDavCollection.h"

#include "CMultistatus.h"

#include <QSet>

#include <algorithm>

namespace {

const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Depth "0" asks about the resource alone; "1" also asks about its immediate members.
SDavRequest Propfind(const QUrl& url, const QByteArray& depth, const QByteArray& props) {
    return {"PROPFIND",
            url,
            {{"Depth", depth}},
            kXmlHead + "<D:propfind xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:prop>" +
                props + "</D:prop></D:propfind>"};
}

// Hrefs and sync tokens go into XML bodies, so &, <, > and quotes are escaped.
QByteArray Escape(const QString& s) {
    return s.toHtmlEscaped().toUtf8();
}

// Sends req, following redirects within the origin the client is bound to. A redirect to another
// origin is refused, not followed without the password: every CalDAV request needs the account's
// password, so there is nothing a calendar server elsewhere could be asked without it.
SDavResponse SendFollowing(CDavClient& client, SDavRequest req, QString& strError) {
    // i runs from 0 to kMaxRedirects inclusive: one first send plus up to kMaxRedirects redirects.
    for (int i = 0; i <= CCalDavCollection::kMaxRedirects; ++i) {
        SDavResponse r = client.Send(req);
        // A response that is not a 3xx with a usable Location is returned as it is, errors
        // included, and strError is left untouched.
        if (r.nStatus < 300 || r.nStatus >= 400 || !r.location.isValid())
            return r;
        if (const QString why = client.Refusal(r.location); !why.isEmpty()) {
            strError = QString("%1 sent us on to %2, which was not followed. %3")
                           .arg(req.url.toString(QUrl::RemoveUserInfo),
                                r.location.toString(QUrl::RemoveUserInfo), why);
            // Callers check strError before they look at the empty response.
            return {};
        }
        // Method, headers and body are resent unchanged to the new address.
        req.url = r.location;
    }
    strError = "Too many redirects from " + req.url.host();
    return {};
}

// An address the server named for discovery (a principal, a calendar home) that lies on another origin
// is refused with its target named; "" when it may be asked.
QString ForeignAddress(const CDavClient& client, const char* pszWhat, const QUrl& url) {
    if (CDavClient::SameOrigin(url, client.Origin()))
        return {};
    return QString("The server names %1 at %2, on another server than the one set up (%3); refused")
        .arg(pszWhat, url.toString(QUrl::RemoveUserInfo),
             client.Origin().toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery));
}

bool Multistatus(const SDavResponse& r, const QUrl& url, CMultistatus& ms, QString& strError) {
    // An error that is already set wins. Otherwise a status other than 207 is described by the
    // client when it is 0 or 300 and above; any other 2xx means the host does not speak WebDAV.
    if (strError.isEmpty() && r.nStatus != 207)
        strError = r.nStatus == 0 || r.nStatus >= 300 ? CDavClient::Describe(r, url)
                                                      : QString("%1 is no WebDAV server").arg(url.host());
    if (!strError.isEmpty())
        return false;
    if (!ms.Parse(r.body)) {
        strError = QString("The server %1 sent an answer that cannot be read").arg(url.host());
        return false;
    }
    return true;
}

// A listing the server cut short says so with 507 (Insufficient Storage) on the collection's own response.
bool Truncated(const CMultistatus& ms) {
    // Any item in the answer with status 507 marks the listing as cut short.
    return std::any_of(ms.m_arrItems.begin(), ms.m_arrItems.end(),
                       [](const SDavItem& item) { return item.nStatus == 507; });
}

bool TakesEvents(const SDavItem& item) {
    // A calendar that lists no supported components is taken to accept events.
    return item.bCalendar && (item.arrComponents.isEmpty() || item.arrComponents.contains("VEVENT"));
}

} // namespace

bool CCalDavCollection::FindCalendars(CDavClient& client, const QUrl& start, bool bWholeAccount,
                                      std::vector<SDavCalendar>& arrFound, QString& strError) {
    // The list is emptied first, so a failure leaves it empty.
    arrFound.clear();
    if (strError = CDavClient::CheckUrl(start); !strError.isEmpty())
        return false;
    // Only the first discovery binds the client's origin; every later address is checked against
    // it.
    if (!client.Origin().isValid())
        client.SetOrigin(start);
    const QByteArray kCollectionProps =
        "<D:resourcetype/><D:displayname/><C:supported-calendar-component-set/><D:current-user-principal/>";
    CMultistatus ms;
    // The address may name the collection itself.
    QUrl url = start;
    // A single depth-0 request asks for the calendar properties and the principal together, so one
    // answer can settle either case.
    SDavResponse r = SendFollowing(client, Propfind(url, "0", kCollectionProps), strError);
    if (!strError.isEmpty())
        return false;
    // No answer, failed login or a server error ends discovery; other statuses such as 404 go on
    // to the well-known entry point.
    if (r.nStatus == 0 || r.nStatus == 401 || r.nStatus >= 500) {
        strError = CDavClient::Describe(r, url);
        return false;
    }
    QString strPrincipal;
    // A 207 that cannot be parsed or lists nothing is treated as naming no principal.
    if (r.nStatus == 207 && ms.Parse(r.body) && !ms.m_arrItems.empty()) {
        const SDavItem& item = ms.m_arrItems.front();
        // With bWholeAccount even a calendar's own address leads on to its account, so that every
        // calendar is listed.
        if (TakesEvents(item) && !bWholeAccount) {
            arrFound.push_back(
                {url, item.strDisplayName.isEmpty() ? url.path().section('/', -2, -2) : item.strDisplayName});
            return true;
        }
        strPrincipal = item.strPrincipal;
    }
    // Else the well-known entry point of the server.
    if (strPrincipal.isEmpty()) {
        url = start.resolved(QUrl("/.well-known/caldav"));
        r = SendFollowing(client, Propfind(url, "0", "<D:current-user-principal/>"), strError);
        if (!Multistatus(r, url, ms, strError))
            return false;
        if (!ms.m_arrItems.empty())
            strPrincipal = ms.m_arrItems.front().strPrincipal;
        if (strPrincipal.isEmpty()) {
            strError = QString("%1 names no calendar account; give the calendar's own address")
                           .arg(start.toString());
            return false;
        }
    }
    // The principal href may be relative and is resolved against the start address.
    const QUrl principal = start.resolved(QUrl::fromEncoded(strPrincipal.toUtf8()));
    if (strError = ForeignAddress(client, "your account's principal", principal); !strError.isEmpty())
        return false;
    r = SendFollowing(client, Propfind(principal, "0", "<C:calendar-home-set/>"), strError);
    if (!Multistatus(r, principal, ms, strError))
        return false;
    if (ms.m_arrItems.empty() || ms.m_arrItems.front().strHome.isEmpty()) {
        strError = QString("The account at %1 has no calendars").arg(principal.toString());
        return false;
    }
    // The home href is resolved against the principal, where it was found.
    const QUrl home = principal.resolved(QUrl::fromEncoded(ms.m_arrItems.front().strHome.toUtf8()));
    if (strError = ForeignAddress(client, "your calendar home", home); !strError.isEmpty())
        return false;
    // Depth 1 returns the home itself with its children; TakesEvents drops the entries that are
    // not calendars.
    r = SendFollowing(client, Propfind(home, "1", kCollectionProps), strError);
    if (!Multistatus(r, home, ms, strError))
        return false;
    for (const SDavItem& item : ms.m_arrItems) {
        if (!TakesEvents(item))
            continue;
        const QUrl candidate = home.resolved(QUrl::fromEncoded(item.strHref.toUtf8()));
        if (!CDavClient::SameOrigin(candidate, client.Origin()))
            continue; // a calendar elsewhere is never offered: the password would go there
        const QString strLast = candidate.path().section('/', -2, -2);
        arrFound.push_back({candidate, item.strDisplayName.isEmpty() ? strLast : item.strDisplayName});
    }
    if (arrFound.empty()) {
        strError = QString("The account at %1 has no calendar for events").arg(home.toString());
        return false;
    }
    return true;
}

bool CCalDavCollection::Discover(CDavClient& client, const QUrl& start, const QString& strName, QUrl& found,
                                 QString& strError) {
    std::vector<SDavCalendar> arrFound;
    // A given name forces the whole-account listing, so a named calendar can be found even from
    // one calendar's address.
    if (!FindCalendars(client, start, !strName.isEmpty(), arrFound, strError))
        return false;
    QStringList arrNames;
    for (const SDavCalendar& cal : arrFound) {
        // A calendar matches on its display name or its last path segment; the first match wins.
        if (strName.isEmpty() || strName == cal.strName || strName == cal.url.path().section('/', -2, -2)) {
            found = cal.url;
            return true;
        }
        arrNames << cal.strName;
    }
    // No calendar matched, so arrNames holds the display names of all the calendars found.
    strError = QString("No calendar named \"%1\"; there are: %2").arg(strName, arrNames.join(", "));
    return false;
}

bool CCalDavCollection::IsMember(const QString& strHref) const {
    // The collection lists itself too; only its members are resources.
    const QString strPath = Resolve(strHref).path();
    // An href ending in '/' is a collection, not a resource.
    return strPath != m_url.path() && !strPath.endsWith('/');
}

bool CCalDavCollection::IsInside(const QString& strHref) const {
    // Resolving removes "." and ".." segments; what is left must lie below the collection, on its origin.
    // A ".." still there once decoded (a percent-encoded one) is refused too.
    const QUrl url = Resolve(strHref);
    QString strBase = m_url.path(QUrl::FullyDecoded);
    // The trailing slash keeps "/cal" from accepting "/calendar/x": with base "/cal/" that path
    // does not match.
    if (!strBase.endsWith('/'))
        strBase += '/';
    const QString strPath = url.path(QUrl::FullyDecoded);
    // The check runs on the decoded path, so a percent-encoded ".." shows up here as "..".
    return CDavClient::SameOrigin(url, m_url) && strPath.startsWith(strBase) &&
           !strPath.split('/').contains("..");
}

bool CCalDavCollection::ListBySyncCollection(const QString& strToken, SDavListing& listing, int& nStatus,
                                             QString& strError) {
    // sync-level 1 covers direct members only; an empty token asks for an initial, full listing.
    const SDavRequest req{"REPORT",
                          m_url,
                          {{"Depth", "1"}},
                          kXmlHead + "<D:sync-collection xmlns:D=\"DAV:\"><D:sync-token>" + Escape(strToken) +
                              "</D:sync-token><D:sync-level>1</D:sync-level><D:prop><D:getetag/></D:prop>"
                              "</D:sync-collection>"};
    const SDavResponse r = m_client.Send(req);
    nStatus = r.nStatus;
    // Only no answer, 401 and 5xx set strError; other statuses, such as a token the server
    // refuses, return false with strError empty so that List can fall back.
    if (r.nStatus != 207) {
        if (r.nStatus == 0 || r.nStatus == 401 || r.nStatus >= 500)
            strError = CDavClient::Describe(r, m_url);
        return false;
    }
    CMultistatus ms;
    if (!Multistatus(r, m_url, ms, strError))
        return false;
    // Only an answer that carries its token and was not cut short (RFC 6578: 507 on the collection
    // itself) shows it is complete; anything else never lets a missing member count as deleted.
    listing.strToken = ms.m_strSyncToken;
    // Only an initial sync can be complete; an answer to an existing token lists changes only.
    listing.bFull = strToken.isEmpty() && !ms.m_strSyncToken.isEmpty() && !Truncated(ms);
    for (SDavItem& item : ms.m_arrItems) {
        if (!IsMember(item.strHref))
            continue;
        if (!IsInside(item.strHref)) {
            listing.arrRefused.push_back(item.strHref);
            continue;
        }
        // In a sync-collection answer, 404 marks a member that was removed.
        if (item.nStatus == 404)
            listing.arrRemoved.push_back(item.strHref);
        else
            listing.arrChanged.push_back({item.strHref, item.etag});
    }
    return true;
}

bool CCalDavCollection::ListByPropfind(SDavListing& listing, QString& strError) {
    const QUrl url = m_url;
    const SDavResponse r = m_client.Send(Propfind(url, "1", "<D:getetag/><D:resourcetype/>"));
    CMultistatus ms;
    if (!Multistatus(r, url, ms, strError))
        return false;
    // PROPFIND carries no token, so the listing is full unless it was cut short.
    listing.bFull = !Truncated(ms);
    for (SDavItem& item : ms.m_arrItems) {
        // Collections and entries without status 200 are skipped.
        if (!IsMember(item.strHref) || item.bCollection || item.nStatus != 200)
            continue;
        if (IsInside(item.strHref))
            listing.arrChanged.push_back({item.strHref, item.etag});
        else
            listing.arrRefused.push_back(item.strHref);
    }
    return true;
}

bool CCalDavCollection::List(const QString& strToken, SDavListing& listing, QString& strError) {
    // The listing is reset before each attempt, so a failed attempt leaves nothing behind.
    listing = SDavListing();
    int nStatus = 0;
    if (ListBySyncCollection(strToken, listing, nStatus, strError))
        return true;
    // A hard error (no answer, login or server failure) is not retried.
    if (!strError.isEmpty())
        return false;
    // A token the server no longer knows (403/409 valid-sync-token): list everything afresh with it.
    if (!strToken.isEmpty()) {
        listing = SDavListing();
        if (ListBySyncCollection({}, listing, nStatus, strError))
            return true;
        if (!strError.isEmpty())
            return false;
    }
    // The PROPFIND fallback also covers servers that do not support sync-collection at all.
    listing = SDavListing();
    return ListByPropfind(listing, strError);
}

bool CCalDavCollection::Fetch(const std::vector<QString>& arrHrefs, std::vector<SDavResource>& arrOut,
                              QString& strError) {
    QSet<QString> setAsked;
    // Hrefs are keyed by decoded path, so an answer that encodes an href differently still
    // matches.
    for (const QString& strHref : arrHrefs)
        setAsked.insert(Resolve(strHref).path(QUrl::FullyDecoded));
    std::vector<SDavRequest> arrReq;
    // n hrefs make ceil(n / kFetchBatch) requests: with a batch size of 100, 250 hrefs give 100,
    // 100 and 50.
    for (size_t i = 0; i < arrHrefs.size(); i += kFetchBatch) {
        QByteArray body = kXmlHead +
                          "<C:calendar-multiget xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                          "<D:prop><D:getetag/><C:calendar-data/></D:prop>";
        for (size_t j = i; j < std::min(arrHrefs.size(), i + kFetchBatch); ++j)
            body += "<D:href>" + Escape(arrHrefs[j]) + "</D:href>";
        body += "</C:calendar-multiget>";
        arrReq.push_back({"REPORT", m_url, {{"Depth", "1"}}, body});
    }
    // On a failed batch the function returns false, but arrOut, which is only appended to, keeps
    // the results of earlier batches.
    const std::vector<SDavResponse> arrResp = m_client.SendAll(arrReq);
    for (const SDavResponse& r : arrResp) {
        CMultistatus ms;
        if (!Multistatus(r, m_url, ms, strError))
            return false;
        // Only what was asked for: a resource the answer adds on its own is not taken.
        for (SDavItem& item : ms.m_arrItems)
            if (setAsked.contains(Resolve(item.strHref).path(QUrl::FullyDecoded)))
                arrOut.push_back({item.strHref, item.etag, item.calendarData, item.nStatus});
    }
    return true;
}

SDavResponse CCalDavCollection::Put(const QString& strHref, const QByteArray& ics, bool bCreate,
                                    const QByteArray& etag) {
    // The request comes from PutRequest and is sent once, without following redirects.
    return m_client.Send(PutRequest(strHref, ics, bCreate, etag));
}

SDavResponse CCalDavCollection::Delete(const QString& strHref, const QByteArray& etag) {
    SDavRequest req{"DELETE", Resolve(strHref), {}, {}};
    // If-Match is sent only when an etag is given; without one the delete is unconditional.
    if (!etag.isEmpty())
        req.headers.append(qMakePair(QByteArray("If-Match"), etag));
    return m_client.Send(req);
}
