// What may be connected to, and the multistatus reader, without a server.
#include "CDavClient.h"
#include "CMultistatus.h"

#include <gtest/gtest.h>

// Each case pairs a URL with whether CheckUrl accepts it: https goes anywhere, plain http only to
// loopback (any 127.x address, localhost, ::1), and other schemes or a URL without one are
// refused.
TEST(DavClient, PlainHttpOnlyReachesThisMachine) {
    const struct {
        const char* pszUrl;
        bool bAllowed;
    } arrCases[] = {
        {"https://cloud.example.org/remote.php/dav", true},
        {"http://127.0.0.1:5232/", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:5232/", true},
        {"http://[::1]:5232/", true},
        {"http://cloud.example.org/", false},
        {"http://192.168.1.5:5232/", false},
        {"ftp://127.0.0.1/", false},
        {"cloud.example.org", false},
    };
    // CheckUrl gives an empty string when a URL is allowed and a message otherwise; the URL is
    // printed on failure to name the case.
    for (const auto& c : arrCases)
        EXPECT_EQ(CDavClient::CheckUrl(QUrl(c.pszUrl)).isEmpty(), c.bAllowed) << c.pszUrl;
    EXPECT_TRUE(CDavClient::CheckUrl(QUrl("http://cloud.example.org/")).contains("use https://"));
}

// The sample holds a resource with one 200 and one 404 propstat, a bare 404 response, and the
// calendar collection, then the sync token.
TEST(DavClient, MultistatusGivesStatusesEtagsDataAndTheToken) {
    const QByteArray xml = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:cal="urn:ietf:params:xml:ns:caldav">
 <d:response><d:href>/cal/a.ics</d:href>
  <d:propstat><d:prop><d:getetag>"1"</d:getetag><cal:calendar-data>BEGIN:VCALENDAR&#13;
END:VCALENDAR</cal:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  <d:propstat><d:prop><d:displayname/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
 </d:response>
 <d:response><d:href>/cal/b.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
 <d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><cal:calendar/></d:resourcetype>
  <cal:supported-calendar-component-set><cal:comp name="VEVENT"/><cal:comp name="vtodo"/></cal:supported-calendar-component-set>
  <d:current-user-principal><d:href>/alice/</d:href></d:current-user-principal></d:prop>
  <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:sync-token>http://example/ns/sync/42</d:sync-token>
</d:multistatus>)";
    CMultistatus ms;
    ASSERT_TRUE(ms.Parse(xml));
    ASSERT_EQ(ms.m_arrItems.size(), 3u);
    EXPECT_EQ(ms.m_arrItems[0].strHref, "/cal/a.ics");
    // The item takes the status of the propstat holding its etag and data, not the later 404 one.
    EXPECT_EQ(ms.m_arrItems[0].nStatus, 200);
    EXPECT_EQ(ms.m_arrItems[0].etag, "\"1\"");
    // The &#13; entity becomes a carriage return, so the data keeps its CRLF line end.
    EXPECT_EQ(ms.m_arrItems[0].calendarData, "BEGIN:VCALENDAR\r\nEND:VCALENDAR");
    EXPECT_EQ(ms.m_arrItems[1].nStatus, 404);
    EXPECT_TRUE(ms.m_arrItems[2].bCalendar && ms.m_arrItems[2].bCollection);
    // Component names come back upper-cased: "vtodo" reads as "VTODO".
    EXPECT_EQ(ms.m_arrItems[2].arrComponents, QStringList({"VEVENT", "VTODO"}));
    EXPECT_EQ(ms.m_arrItems[2].strPrincipal, "/alice/");
    EXPECT_EQ(ms.m_strSyncToken, "http://example/ns/sync/42");
    // A body that is not a multistatus makes Parse fail.
    EXPECT_FALSE(ms.Parse("<html><body>Bad gateway</body></html>"));
}
