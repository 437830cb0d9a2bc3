// A WebDAV multistatus answer (RFC 4918) read into what the synchronizer asks for: per response its
// href, status, ETag, calendar data, whether it is a calendar, and the discovery properties.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct SDavItem {
    QString strHref;   // as the server spells it (percent-encoded path)
    int nStatus = 200; // the response's own status, else its first propstat's with a property
    QByteArray etag;
    QByteArray calendarData;
    bool bCalendar = false; // resourcetype holds CALDAV:calendar
    bool bCollection = false;
    QString strPrincipal; // current-user-principal/href
    QString strHome;      // calendar-home-set/href
    QString strDisplayName;
    QStringList arrComponents; // supported-calendar-component-set, e.g. VEVENT
};

class CMultistatus {
public:
    // False when the bytes are not a multistatus document.
    bool Parse(const QByteArray& bytes);

    std::vector<SDavItem> m_arrItems;
    QString m_strSyncToken; // the top-level sync-token of a sync-collection answer
};
