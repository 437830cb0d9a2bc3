// The synchronizer against a second real server, Debian's Xandikos (git-backed, strict about WebDAV),
// started by the test on a loopback port; curl is the other client.
#include "CCalDavCollection.h"
#include "CEventDocument.h"
#include "CICalEventConverter.h"
#include "CSynchronizer.h"
#include "DateMath.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <sstream>

namespace {

// Runs the synchronizer against a Xandikos process that each test starts on a free loopback port,
// with its data in a temporary folder, while curl acts as the other client. SetUp picks the port,
// launches the server and polls until it accepts connections. Sync() needs m_calendar, which the
// test fills through discovery. Each pass uses a new client, so its request count covers that pass
// only, and the local events and state files live in the same temporary folder.
constexpr int kStartWaits = 150; // times 100 ms

// A weekly event with an excluded date, an end time and another app's own property; after a local
// edit of its summary, the test expects all three to remain in the server's copy.
const std::string kOther = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:weekly-x@phone\r\nDTSTAMP:20261201T000000Z\r\n"
                           "DTSTART:20261221T090000\r\nDTEND:20261221T100000\r\nRRULE:FREQ=WEEKLY\r\n"
                           "EXDATE:20261228T090000\r\nSUMMARY:Standup\r\nX-OTHER-APP-COLOR:blue\r\n"
                           "END:VEVENT\r\nEND:VCALENDAR\r\n";

} // namespace

class SyncXandikos : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xandikos").isEmpty())
            GTEST_SKIP() << "xandikos is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(m_dir.isValid());
        // Listening on port 0 lets the system pick a free port, which is read and then released so
        // xandikos can take it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        m_nPort = probe.serverPort();
        probe.close();
        // Merged output, so a server that exits during start-up shows its messages in the failure
        // below.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start("xandikos", {"-d", m_dir.path() + "/dav", "--defaults", "-l", "127.0.0.1", "-p",
                                    QString::number(m_nPort)});
        ASSERT_TRUE(m_server.waitForStarted(5000));
        // Each round waits up to 100 ms for a connection and returns on the first that succeeds.
        // It stops early if the process has exited, and otherwise sleeps 100 ms before trying
        // again.
        for (int i = 0; i < kStartWaits; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_nPort);
            if (s.waitForConnected(100))
                return;
            ASSERT_NE(m_server.state(), QProcess::NotRunning) << m_server.readAll().toStdString();
            QThread::msleep(100);
        }
        FAIL() << "xandikos did not listen in time";
    }
    void TearDown() override {
        // Asks the server to stop, and kills it if it has not ended after five seconds.
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }

    QUrl Server() const { return QUrl(QString("http://127.0.0.1:%1/").arg(m_nPort)); }
    // curl sends the body to stdout or discards it, then writes a newline and the status code. The
    // last newline splits the two, so "BEGIN...\n201" yields the body "BEGIN..." and 201. A
    // timeout returns 0, and so does output with no number after the last newline.
    int Curl(QStringList arrArgs, QByteArray* pBody = nullptr) {
        QProcess curl;
        curl.start("curl",
                   QStringList{"-s", "-o", pBody ? "-" : "/dev/null", "-w", "\n%{http_code}"} + arrArgs);
        if (!curl.waitForFinished(30000))
            return 0;
        QByteArray out = curl.readAllStandardOutput();
        const qsizetype nCut = out.lastIndexOf('\n');
        if (pBody)
            *pBody = out.left(nCut);
        return out.mid(nCut + 1).trimmed().toInt();
    }
    // A new client per call, so RequestCount reports only this pass; m_calendar must already hold
    // the discovered calendar.
    SSyncSummary Sync(int* pRequests = nullptr) {
        CDavClient client("alice", "secret");
        CCalDavCollection collection(client, m_calendar);
        CSynchronizer sync(collection, m_converter, m_clock, Path("Events.zlt"), Path("ZeltoSync.json"));
        SSyncSummary sum = sync.Run();
        if (pRequests)
            *pRequests = client.RequestCount();
        return sum;
    }
    std::string Path(const char* psz) const { return m_dir.path().toStdString() + "/" + psz; }
    // The notes of both lists, sorted, so comparisons do not depend on list order or dates.
    std::vector<std::string> LocalNotes() {
        std::ifstream in(Path("Events.zlt"), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        CEventDocument doc;
        EXPECT_TRUE(doc.LoadBytes(ss.str()));
        std::vector<std::string> arr;
        for (EventList* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic})
            for (auto& p : *pList)
                arr.push_back(p->m_strNote);
        std::sort(arr.begin(), arr.end());
        return arr;
    }
    // Loads the file, applies fn and writes the result back over it; a failed load ends the test
    // before anything is written.
    template <class F> void EditEvents(F fn) {
        std::ifstream in(Path("Events.zlt"), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        CEventDocument doc;
        ASSERT_TRUE(doc.LoadBytes(ss.str()));
        fn(doc);
        std::ofstream(Path("Events.zlt"), std::ios::binary | std::ios::trunc) << doc.SaveBytes();
    }

    QTemporaryDir m_dir;
    QProcess m_server;
    quint16 m_nPort = 0;
    QUrl m_calendar;
    // m_converter is built from m_clock, so m_clock must stay declared before it in order to be
    // constructed first.
    CFixedClock m_clock{NoonOf(2026, 12, 16)};
    CICalEventConverter m_converter{m_clock};
};

TEST_F(SyncXandikos, DiscoveryBothWaysNoChangePassEditKeepsTheOtherClientsDataAndDelete) {
    CDavClient client("alice", "secret");
    QString strError;
    ASSERT_TRUE(CCalDavCollection::Discover(client, Server(), {}, m_calendar, strError))
        << strError.toStdString();
    // The discovered calendar must keep the server's own scheme, host and port.
    EXPECT_TRUE(CDavClient::SameOrigin(m_calendar, Server())) << m_calendar.toString().toStdString();

    // The other client's resource, named relative to the discovered calendar.
    const QString strOther = m_calendar.resolved(QUrl("weekly-x.ics")).toString();
    ASSERT_EQ(Curl({"-X", "PUT", "-H", "Content-Type: text/calendar", "--data-binary",
                    QString::fromStdString(kOther), strOther}),
              201);
    {
        CEventDocument doc;
        doc.m_arrOneTime.push_back(
            std::make_unique<CEvent>(2027, 1, 20, 2, "Dentist", FREQ_ONCE, true, "", "", 0));
        doc.m_arrOneTime.push_back(
            std::make_unique<CEvent>(2027, 2, 1, 2, "Rent", FREQ_ONCE, true, "", "", 0));
        std::ofstream(Path("Events.zlt"), std::ios::binary) << doc.SaveBytes();
    }
    SSyncSummary sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpNew, 2);
    EXPECT_EQ(sum.nDownNew, 1);
    // Two local events went up and the other client's event came down.
    EXPECT_EQ(LocalNotes(), (std::vector<std::string>{"Dentist", "Rent", "Standup"}));

    int nRequests = 0;
    sum = Sync(&nRequests);
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(
        sum.nUpNew + sum.nUpChanged + sum.nUpDeleted + sum.nDownNew + sum.nDownChanged + sum.nDownDeleted, 0);
    // A pass with nothing to do must stay within two requests.
    EXPECT_LE(nRequests, 2);

    // The only periodic event locally is the one that came down, so this edits its summary; Rent
    // is deleted.
    EditEvents([](CEventDocument& doc) {
        for (auto& p : doc.m_arrPeriodic)
            p->m_strNote = "Standup, room 4";
        std::erase_if(doc.m_arrOneTime, [](auto& p) { return std::string(p->m_strNote) == "Rent"; });
    });
    sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpChanged, 1);
    EXPECT_EQ(sum.nUpDeleted, 1);
    QByteArray body;
    // Fetched by curl: the edited text is there, along with the excluded date, the other app's
    // property and the end time the event had.
    ASSERT_EQ(Curl({strOther}, &body), 200);
    EXPECT_TRUE(body.contains("room 4")) << body.toStdString();
    EXPECT_TRUE(body.contains("EXDATE:20261228T090000")) << body.toStdString();
    EXPECT_TRUE(body.contains("X-OTHER-APP-COLOR:blue")) << body.toStdString();
    EXPECT_TRUE(body.contains("DTEND:20261221T100000")) << body.toStdString();
}
