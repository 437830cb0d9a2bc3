// Requests and the password go only to the server set up. A scripted server on 127.0.0.1 plays the
// calendar server; a second one on 127.0.0.2 records whatever reaches it, which must be nothing.
#include "CCalDavCollection.h"
#include "CDavStub.h"
#include "CEventDocument.h"
#include "CICalEventConverter.h"
#include "CSynchronizer.h"
#include "DateMath.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {

// The opening of a WebDAV multistatus body, binding the d: and c: prefixes that every route body
// below uses; Multistatus() appends the closing tag.
const char* const kMultistatusHead = R"(<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" )"
                                     R"(xmlns:c="urn:ietf:params:xml:ns:caldav">)";

// One member of a listing with a single propstat of status 200. strProps goes in as it is, so
// callers escape calendar data themselves, as the toHtmlEscaped call further down does.
QString Response(const QString& strHref, const QString& strProps) {
    return "<d:response><d:href>" + strHref + "</d:href><d:propstat><d:prop>" + strProps +
           "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

QString Multistatus(const QString& strInner) {
    return kMultistatusHead + strInner + "</d:multistatus>";
}

// A resourcetype naming only a collection, with no CalDAV calendar element; it is given to the
// root in the discovery cases and to the collection's own entry in the listing.
const QString kNotACalendar = "<d:resourcetype><d:collection/></d:resourcetype>";

} // namespace

class SyncOrigin : public ::testing::Test {
protected:
    // m_elsewhere is started for every test, so each test can check that it received nothing;
    // m_server is started by each test with its own routes. Start() returning "" is what these
    // asserts take as success.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_EQ(m_elsewhere.Start(), "");
    }

    struct SRun {
        int nExit = -1;
        std::string strOut, strErr;
    };
    // Runs the built zeltoctl with ZELTO_HOME set to the temporary folder, so its settings file
    // lands where ReadFile looks. After 60 seconds it is killed, and a crash or kill reports -1,
    // so neither can pass for the expected exit code 1.
    SRun Zeltoctl(const QStringList& arrArgs) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELTO_HOME", m_folder.path());
        p.setProcessEnvironment(env);
        p.start(QString(ZELTO_BIN_DIR) + "/zeltoctl", arrArgs);
        if (!p.waitForFinished(60000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }
    // Reads a file in the folder whole; a file that was never written yields an empty string, so a
    // find on it gives npos.
    std::string ReadFile(const std::string& strName) {
        std::ifstream in(m_folder.path().toStdString() + "/" + strName, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    QTemporaryDir m_folder;
    CDavStub m_server;                 // the server set up, 127.0.0.1
    CDavStub m_elsewhere{"127.0.0.2"}; // another origin: must receive nothing
};

// Setup from a server address: a redirect, a principal or a calendar home on another origin stops the
// setup with the target named; nothing reaches it and nothing is stored.
TEST_F(SyncOrigin, DiscoveryNeverFollowsTheServerToAnotherOrigin) {
    const QString strThere = m_elsewhere.Url().toString(QUrl::RemovePath);
    // The same host on another port is another origin too.
    CDavStub otherPort;
    ASSERT_EQ(otherPort.Start(), "");
    // Each case gives m_server's routes and the URL the error message must name. The redirects
    // point away through a Location header; the principal case returns an absolute href; the last
    // case first returns a principal on the same origin, then a home set elsewhere.
    const struct {
        const char* pszCase;
        std::vector<CDavStub::SRoute> arrRoutes;
        QString strTarget;
    } arrCases[] = {
        {"301 to another host",
         {{"PROPFIND", "/", "", 301, {{"Location", strThere + "/alice/cal/"}}, "", "normal", 1}},
         strThere + "/alice/cal/"},
        {"307 to another port",
         {{"PROPFIND",
           "/",
           "",
           307,
           {{"Location", otherPort.Url("/alice/cal/").toString()}},
           "",
           "normal",
           1}},
         otherPort.Url("/alice/cal/").toString()},
        {"principal elsewhere",
         {{"PROPFIND",
           "/",
           "",
           207,
           {},
           Multistatus(Response("/", kNotACalendar + "<d:current-user-principal><d:href>" + strThere +
                                         "/alice/</d:href></d:current-user-principal>")),
           "normal",
           1}},
         strThere + "/alice/"},
        {"calendar home elsewhere",
         {{"PROPFIND",
           "/",
           "",
           207,
           {},
           Multistatus(Response("/", kNotACalendar + "<d:current-user-principal><d:href>/alice/</d:href>"
                                                     "</d:current-user-principal>")),
           "normal",
           1},
          {"PROPFIND",
           "/alice/",
           "",
           207,
           {},
           Multistatus(Response("/alice/", "<c:calendar-home-set><d:href>" + strThere +
                                               "/home/</d:href></c:calendar-home-set>")),
           "normal",
           1}},
         strThere + "/home/"},
    };
    // Started once; SetRoutes swaps the routes per case, so Received() gathers the requests of all
    // four cases.
    ASSERT_EQ(m_server.Start(), "");
    for (const auto& c : arrCases) {
        m_server.SetRoutes(c.arrRoutes);
        // The password comes from the output of the given command; exit code 1 is the refused
        // setup.
        const SRun r = Zeltoctl({"sync", "setup", m_server.Url().toString(), "--user", "alice",
                                 "--password-command", "printf secret"});
        EXPECT_EQ(r.nExit, 1) << c.pszCase << r.strOut;
        EXPECT_NE(r.strErr.find(c.strTarget.toStdString()), std::string::npos)
            << c.pszCase << ": " << r.strErr;
        // A missing settings file reads as empty, so this holds both when nothing is written and
        // when the file has no Collection entry.
        EXPECT_EQ(ReadFile("Zelto.ini").find("Collection"), std::string::npos) << c.pszCase;
    }
    EXPECT_TRUE(m_elsewhere.Received().empty());
    EXPECT_TRUE(otherPort.Received().empty());
    // The server set up was asked, with the password: the refusal is of the other origin only.
    ASSERT_FALSE(m_server.Received().empty());
    // front() is the first request of the first case, the PROPFIND on "/".
    EXPECT_TRUE(m_server.Received().front().bAuthorization);
}

// Members a listing names on another origin or above the calendar's path ("..", also percent-encoded)
// are never fetched, written or deleted; the pass lists them and takes the rest.
TEST_F(SyncOrigin, MembersOutsideTheCalendarAreRefusedAndListed) {
    // The four hrefs below are: an absolute URL on the other origin, a literal "..", the same step
    // spelled "%2e%2e", and a sibling above /alice/cal/ on the same origin.
    const QString strThere = m_elsewhere.Url().toString(QUrl::RemovePath);
    CFixedClock clock{NoonOf(2026, 12, 16)};
    CICalEventConverter converter(clock);
    const std::string ics =
        converter.ToICalendar(CEvent(2027, 2, 3, 2, "From the phone", FREQ_ONCE, true, "", "", 0), "a@phone");
    const QString strData = QString::fromStdString(ics).toHtmlEscaped();
    const QStringList arrOutside = {strThere + "/alice/cal/b.ics", "/alice/cal/../bob/c.ics",
                                    "/alice/cal/%2e%2e/bob/d.ics", "/alice/other.ics"};
    // The listing holds the collection itself, a.ics with etag 1, and then the outside members
    // with etag 2.
    QString strListing =
        Response("/alice/cal/", kNotACalendar) + Response("/alice/cal/a.ics", "<d:getetag>\"1\"</d:getetag>");
    QString strFetched = Response("/alice/cal/a.ics", "<d:getetag>\"1\"</d:getetag><c:calendar-data>" +
                                                          strData + "</c:calendar-data>");
    for (const QString& strHref : arrOutside) {
        strListing += Response(strHref, "<d:getetag>\"2\"</d:getetag>");
        // An answer that adds resources not asked for does not bring them in either.
        strFetched += Response(strHref, "<d:getetag>\"2\"</d:getetag><c:calendar-data>" + strData +
                                            "</c:calendar-data>");
    }
    // Routes for the change listing with token t1, the multiget, and a PUT on any path ("" path)
    // that answers 201 with ETag "9" for the local event's upload.
    ASSERT_EQ(
        m_server.Start(
            {{"REPORT",
              "/alice/cal/",
              "sync-collection",
              207,
              {},
              Multistatus(strListing + "<d:sync-token>t1</d:sync-token>"),
              "normal",
              1},
             {"REPORT", "/alice/cal/", "calendar-multiget", 207, {}, Multistatus(strFetched), "normal", 1},
             {"PUT", "", "", 201, {{"ETag", "\"9\""}}, "", "normal", 1}}),
        "");
    {
        // One local event, "Here", so the pass also has something to upload (nUpNew 1).
        CEventDocument doc;
        doc.m_arrOneTime.push_back(
            std::make_unique<CEvent>(2027, 1, 20, 2, "Here", FREQ_ONCE, true, "", "", 0));
        std::ofstream(m_folder.path().toStdString() + "/Events.zlt", std::ios::binary) << doc.SaveBytes();
    }
    // The synchronizer runs in-process against a real CalDAV collection over HTTP, not through
    // zeltoctl.
    CDavClient client("alice", "secret");
    CCalDavCollection collection(client, m_server.Url("/alice/cal/"));
    CSynchronizer sync(collection, converter, clock, m_folder.path().toStdString() + "/Events.zlt",
                       m_folder.path().toStdString() + "/ZeltoSync.json");
    const SSyncSummary sum = sync.Run();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nDownNew, 1);
    EXPECT_EQ(sum.nUpNew, 1);
    // One skip for each outside href, each with a note naming it.
    EXPECT_EQ(sum.nSkipped, int(arrOutside.size()));
    for (const QString& strHref : arrOutside) {
        bool bListed = false;
        for (const std::string& strNote : sum.arrNotes)
            bListed |= strNote.find("outside the calendar: " + strHref.toStdString()) != std::string::npos;
        EXPECT_TRUE(bListed) << strHref.toStdString();
    }
    EXPECT_TRUE(m_elsewhere.Received().empty());
    // Every request to the server stayed under /alice/cal/ without "..", so no fetch, PUT or
    // DELETE went to an outside member. The multiget answer's extra members are checked by the
    // document count at the end.
    for (const CDavStub::SRequest& req : m_server.Received())
        EXPECT_TRUE(req.strPath.startsWith("/alice/cal/") && !req.strPath.contains(".."))
            << req.strMethod.toStdString() << " " << req.strPath.toStdString();
    CEventDocument doc;
    std::ifstream in(m_folder.path().toStdString() + "/Events.zlt", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    ASSERT_TRUE(doc.LoadBytes(ss.str()));
    // Only a.ics came down; the extra members in the multiget answer were not taken in.
    EXPECT_EQ(doc.m_arrOneTime.size(), 2u); // "Here" and the one member inside the calendar
}

// The client itself refuses any request to another origin, and plain http:// to anything but this
// machine, before a byte is sent.
TEST_F(SyncOrigin, TheClientRefusesOtherOriginsBeforeSending) {
    CDavClient client("alice", "secret");
    client.SetOrigin(QUrl("http://127.0.0.1:5232/alice/cal/"));
    const SDavResponse r = client.Send({"PUT", m_elsewhere.Url("/alice/cal/x.ics"), {}, "BEGIN:VCALENDAR"});
    EXPECT_EQ(r.nStatus, 0);
    EXPECT_TRUE(r.strError.contains(m_elsewhere.Url("/alice/cal/x.ics").toString()))
        << r.strError.toStdString();
    EXPECT_TRUE(
        client.Send({"GET", QUrl("http://cloud.example.org/"), {}, {}}).strError.contains("https://"));
    // Neither refused request counts as sent, and the other stub saw nothing.
    EXPECT_EQ(client.RequestCount(), 0);
    EXPECT_TRUE(m_elsewhere.Received().empty());
    // Host case and paths do not matter, and a default port equals its explicit form (443 for
    // https, 80 for http). A different scheme, port or host makes another origin.
    const struct {
        const char *a, *b;
        bool bSame;
    } arrCases[] = {
        {"https://Cloud.example.org/dav/", "https://cloud.example.org:443/x", true},
        {"http://127.0.0.1/", "http://127.0.0.1:80/a", true},
        {"https://cloud.example.org/", "http://cloud.example.org/", false},
        {"https://cloud.example.org/", "https://cloud.example.org:8443/", false},
        {"https://cloud.example.org/", "https://evil.example.org/", false},
    };
    for (const auto& c : arrCases)
        EXPECT_EQ(CDavClient::SameOrigin(QUrl(c.a), QUrl(c.b)), c.bSame) << c.a << " " << c.b;
}
