/*
 * Reads a WebDAV multistatus body in one forward pass of a streaming XML reader. It fills one
 * SDavItem per response and the top-level sync-token. Parse tracks whether it is inside a response
 * or a propstat and keeps two status slots; at each response's end element it settles the status
 * and appends the item. Elements are matched by namespace URI and local name, so the prefixes a
 * server picks make no difference.
 */
#include "CMultistatus.h"

#include <QXmlStreamReader>

namespace {

constexpr QStringView kDav = u"DAV:";
constexpr QStringView kCalDav = u"urn:ietf:params:xml:ns:caldav";

// The status code is the second whitespace-separated word: "HTTP/1.1 404 Not Found" gives 404. A
// line with fewer than two words, or a second word that is not a number, gives 0, which Parse
// treats as no status at all.
int StatusOf(const QString& strLine) {
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = strLine.split(' ', Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// Only the namespace URI and the local name are compared; "D:href" and "d:href" both match when
// they are bound to "DAV:".
bool Is(const QXmlStreamReader& xml, QStringView ns, QStringView name) {
    return xml.namespaceUri() == ns && xml.name() == name;
}

// The text of the first <href> inside the current element, which is left behind.
QString HrefInside(QXmlStreamReader& xml) {
    QString strHref;
    // nDepth counts the open elements, starting with the current one. For
    // <current-user-principal><href>/p/</href></current-user-principal>, the href is read and
    // skipped over, and the outer end element brings the depth to 0, so the loop returns "/p/".
    // The reader is left on that end element. Any later hrefs only move the depth up and down.
    int nDepth = 1;
    while (nDepth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (strHref.isEmpty() && Is(xml, kDav, u"href")) {
                strHref = xml.readElementText().trimmed();
                continue; // readElementText leaves us on its end element
            }
            ++nDepth;
        } else if (xml.isEndElement()) {
            --nDepth;
        }
    }
    return strHref;
}

} // namespace

bool CMultistatus::Parse(const QByteArray& bytes) {
    // Both results are reset first, so a repeated or failed parse never mixes old items with new
    // ones.
    m_arrItems.clear();
    m_strSyncToken.clear();
    QXmlStreamReader xml(bytes);
    bool bSeenRoot = false;
    SDavItem item;
    bool bInResponse = false;
    bool bInPropstat = false;
    int nOwnStatus = 0;  // a status beside the href: the response's own
    int nBestStatus = 0; // else 200 when any propstat succeeded, else the first propstat's
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // The first start element must be DAV:multistatus; anything else stops at once with
            // false.
            if (!bSeenRoot) {
                if (!Is(xml, kDav, u"multistatus"))
                    return false;
                bSeenRoot = true;
            } else if (Is(xml, kDav, u"response")) {
                item = SDavItem();
                bInResponse = true;
                nOwnStatus = nBestStatus = 0;
            } else if (!bInResponse && Is(xml, kDav, u"sync-token")) {
                m_strSyncToken = xml.readElementText().trimmed();
            } else if (!bInResponse) {
                continue;
            } else if (Is(xml, kDav, u"href") && item.strHref.isEmpty()) {
                item.strHref = xml.readElementText().trimmed();
            } else if (Is(xml, kDav, u"propstat")) {
                bInPropstat = true;
            } else if (Is(xml, kDav, u"status")) {
                // Propstats with 404 then 200 give 200, and 200 then 404 also stays 200. With 403
                // then 404, the first one (403) is kept. A status directly under the response
                // overrides all of these at the end.
                const int nStatus = StatusOf(xml.readElementText().trimmed());
                if (!bInPropstat)
                    nOwnStatus = nStatus;
                else if (nBestStatus == 0 || nStatus == 200)
                    nBestStatus = nStatus;
            } else if (Is(xml, kDav, u"getetag")) {
                item.etag = xml.readElementText().trimmed().toUtf8();
            } else if (Is(xml, kCalDav, u"calendar-data")) {
                item.calendarData = xml.readElementText().toUtf8();
            } else if (Is(xml, kDav, u"collection")) {
                item.bCollection = true;
            } else if (Is(xml, kCalDav, u"calendar")) {
                item.bCalendar = true;
            } else if (Is(xml, kDav, u"current-user-principal")) {
                item.strPrincipal = HrefInside(xml);
            } else if (Is(xml, kCalDav, u"calendar-home-set")) {
                item.strHome = HrefInside(xml);
            } else if (Is(xml, kDav, u"displayname")) {
                item.strDisplayName = xml.readElementText().trimmed();
            } else if (Is(xml, kCalDav, u"comp")) {
                // Upper-cased, so "vevent" is stored as "VEVENT".
                item.arrComponents << xml.attributes().value("name").toString().toUpper();
            }
        } else if (xml.isEndElement()) {
            if (Is(xml, kDav, u"propstat")) {
                bInPropstat = false;
            } else if (Is(xml, kDav, u"response") && bInResponse) {
                // With no usable status anywhere, the response counts as 200.
                item.nStatus = nOwnStatus ? nOwnStatus : (nBestStatus ? nBestStatus : 200);
                m_arrItems.push_back(std::move(item));
                bInResponse = false;
            }
        }
    }
    // Items read before an XML error stay in m_arrItems even though the result is false.
    return bSeenRoot && !xml.hasError();
}
