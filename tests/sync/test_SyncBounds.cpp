// Every answer is read up to a size bound and every request and pass ends by a deadline: a server that
// trickles bytes or never ends its answer stops the pass within the bounds, with nothing changed.
#include "SyncTestKit.h"

#include "CDavStub.h"

#include <QElapsedTimer>

TEST_F(SyncTest, ATricklingOrEndlessAnswerEndsWithinTheBoundsAndChangesNothing) {
    WriteEvents({Once(2027, 1, 20, "Dentist")});
    const std::string bytes = ReadBytes(EventsPath());
    const QString strListing = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\">" +
                               QString(2000, ' ') + "<d:sync-token>t1</d:sync-token></d:multistatus>";
    const struct {
        const char* pszCase;
        CDavStub::SRoute route;
        qint64 nMaxBytes;
        int nRequestMs, nPassMs;
        const char* pszMessage;
    } arrCases[] = {
        // A byte every 0.2 s: each resets an inactivity timeout, none the request's deadline.
        {"trickle",
         {"REPORT", "/alice/cal/", "", 207, {}, strListing, "trickle", 0.2},
         1 << 20,
         2000,
         60000,
         "did not finish its answer within 2 s"},
        {"trickle past the pass's deadline",
         {"REPORT", "/alice/cal/", "", 207, {}, strListing, "trickle", 0.2},
         1 << 20,
         60000,
         1500,
         "past its deadline"},
        {"endless",
         {"REPORT", "/alice/cal/", "", 207, {}, "", "endless", 1},
         4 << 20,
         60000,
         60000,
         "larger than 4 MiB"},
    };
    for (const auto& c : arrCases) {
        CDavStub server;
        ASSERT_EQ(server.Start({c.route}), "");
        CDavClient client(CRadicale::kUser, CRadicale::kPassword);
        client.SetBounds(c.nMaxBytes, c.nRequestMs, c.nPassMs);
        CCalDavCollection collection(client, server.Url("/alice/cal/"));
        CSynchronizer sync(collection, m_converter, m_clock, EventsPath(), StatePath());
        QElapsedTimer timer;
        timer.start();
        const SSyncSummary sum = sync.Run();
        EXPECT_FALSE(sum.bOk) << c.pszCase;
        EXPECT_NE(sum.strError.find(c.pszMessage), std::string::npos) << c.pszCase << ": " << sum.strError;
        // Within the bound and a margin for a loaded machine, far below the stub's own end after 60 s.
        EXPECT_LT(timer.elapsed(), 20000) << c.pszCase;
        EXPECT_EQ(ReadBytes(EventsPath()), bytes) << c.pszCase;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(StatePath()))) << c.pszCase;
    }
}
