// The synchronizer against a real Radicale; the second device is curl.
#include "SyncTestKit.h"

#include "CFailingProxy.h"

#include "DateEngine.h"
#include "FakeMessageSink.h"

#include <filesystem>

namespace {

// Runs the synchronizer against a live Radicale through the SyncTest fixture. Each test writes the
// local events file, changes the server through PutFromElsewhere, Put or Delete, and calls Sync().
// It then checks the counters of the returned SSyncSummary and compares both sides as Texts of
// their events. Many tests run a second Sync() to show that the first one left nothing pending,
// and several remove the file at StatePath() so a pass starts with no memory. The file-scope
// events are shared by the tests and never changed; variants are made from copies of them.
const CEvent kDentist = SyncTest::Once(2027, 1, 20, "Dentist");
const CEvent kMother = SyncTest::Periodic(2026, 12, 21, FREQ_WEEKLY, "Call mother");
const CEvent kPhone = SyncTest::Once(2027, 2, 3, "From the phone");
const CEvent kRent = SyncTest::Periodic(2027, 1, 1, FREQ_MONTHLY, "Rent");

// Takes the event by value, so it returns a copy with only the note replaced and the shared
// constants above stay as they are.
CEvent WithNote(CEvent ev, const char* pszNote) {
    ev.m_strNote = pszNote;
    return ev;
}

} // namespace

TEST_F(SyncTest, FirstSyncGoesBothWaysAndTheNextFindsNothingInOneRequest) {
    WriteEvents({kDentist, kMother});
    ASSERT_EQ(PutFromElsewhere("phone-1.ics", kPhone), 201);

    // The first pass has no state: the two local events go up as new and the phone's event comes
    // down, which rewrites the local file.
    SSyncSummary sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpNew, 2);
    EXPECT_EQ(sum.nDownNew, 1);
    EXPECT_TRUE(sum.bFileChanged);
    EXPECT_EQ(LocalEvents(), Texts({kDentist, kMother, kPhone}));
    EXPECT_EQ(ServerEvents(), Texts({kDentist, kMother, kPhone}));

    // Raw bytes rather than parsed events, so the check after the second pass shows that the file
    // was not rewritten at all.
    const std::string bytes = ReadBytes(EventsPath());
    sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(
        sum.nUpNew + sum.nUpChanged + sum.nUpDeleted + sum.nDownNew + sum.nDownChanged + sum.nDownDeleted, 0);
    EXPECT_FALSE(sum.bFileChanged);
    // A pass with nothing to do must stay within two requests, as counted by the fixture in
    // m_nRequests.
    EXPECT_LE(m_nRequests, 2);
    EXPECT_EQ(ReadBytes(EventsPath()), bytes);
    EXPECT_EQ(ServerEvents(), Texts({kDentist, kMother, kPhone}));
}

TEST_F(SyncTest, AChangeAndADeleteOnEachSideCrossOver) {
    const CEvent kGone = Once(2027, 3, 1, "Cancelled here");
    const CEvent kGoneThere = Once(2027, 3, 2, "Cancelled on the phone");
    WriteEvents({kDentist, kMother, kGone, kGoneThere});
    ASSERT_TRUE(Sync().bOk);

    // The expected form of the local edit, built from kDentist so that its date and frequency
    // match what the edit below leaves.
    const CEvent kDentistLater = WithNote(kDentist, "Dentist, bring the card");
    EditEvents([&](CEventDocument& doc) {
        for (auto& p : doc.m_arrOneTime)
            if (p->m_strNote == "Dentist")
                p->m_strNote = "Dentist, bring the card";
        std::erase_if(doc.m_arrOneTime, [](auto& p) { return p->m_strNote == "Cancelled here"; });
    });
    // The other device moves the weekly event one day earlier under the resource name that kMother
    // got in the first pass, so this changes that resource instead of adding a new one. Any status
    // below 300 is accepted, since replacing an existing resource need not answer 201.
    const CEvent kMotherSunday = Periodic(2026, 12, 20, FREQ_WEEKLY, "Call mother");
    ASSERT_LT(PutFromElsewhere(NameOf(kMother), kMotherSunday), 300);
    ASSERT_EQ(m_server.Delete(NameOf(kGoneThere)), 200);

    // Each side touched different events, so each of the four crossings counts once and none of
    // them is a conflict.
    const SSyncSummary sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpChanged, 1);
    EXPECT_EQ(sum.nUpDeleted, 1);
    EXPECT_EQ(sum.nDownChanged, 1);
    EXPECT_EQ(sum.nDownDeleted, 1);
    EXPECT_EQ(sum.nUpNew + sum.nDownNew + sum.nConflicts, 0);
    EXPECT_EQ(LocalEvents(), Texts({kDentistLater, kMotherSunday}));
    EXPECT_EQ(ServerEvents(), Texts({kDentistLater, kMotherSunday}));
}

// Both sides touched one event: nothing either side did is lost.
TEST_F(SyncTest, ChangedOnBothSidesOrDeletedOnOneKeepsEveryChange) {
    // One row per combination of what happened to the single event on each side, with the events
    // both sides must end with and the conflict and kept counts the pass must report.
    struct SCase {
        const char* pszName;
        bool bChangeHere, bDeleteHere, bChangeThere, bDeleteThere;
        std::vector<CEvent> arrExpected;
        int nConflicts, nKept;
    };
    const CEvent kHere = WithNote(kRent, "Rent, new account");
    const CEvent kThere = WithNote(kRent, "Rent, raised");
    // When both sides changed the event, both versions survive as separate events and count as one
    // conflict. When one side changed it and the other deleted it, the change wins and counts as
    // kept. When both deleted it, nothing remains and nothing is reported.
    const SCase arrCases[] = {
        {"changed on both sides", true, false, true, false, {kHere, kThere}, 1, 0},
        {"deleted here, changed there", false, true, true, false, {kThere}, 0, 1},
        {"changed here, deleted there", true, false, false, true, {kHere}, 0, 1},
        {"deleted on both sides", false, true, false, true, {}, 0, 0},
    };
    for (const SCase& c : arrCases) {
        SCOPED_TRACE(c.pszName);
        // Each case starts over with an empty calendar and no state file, followed by a first pass
        // that links kRent to its resource. A failure of std::remove when the file is already
        // missing is ignored.
        for (const QString& strName : m_server.Names())
            m_server.Delete(strName);
        std::remove(StatePath().c_str());
        WriteEvents({kRent});
        ASSERT_TRUE(Sync().bOk);
        const QString strName = NameOf(kRent);
        EditEvents([&](CEventDocument& doc) {
            if (c.bChangeHere)
                doc.m_arrPeriodic.front()->m_strNote = kHere.m_strNote;
            // kRent is the only periodic event here, so clearing the list deletes exactly that
            // event.
            if (c.bDeleteHere)
                doc.m_arrPeriodic.clear();
        });
        if (c.bChangeThere) {
            ASSERT_LT(PutFromElsewhere(strName, kThere), 300);
        }
        if (c.bDeleteThere) {
            ASSERT_EQ(m_server.Delete(strName), 200);
        }

        const SSyncSummary sum = Sync();
        ASSERT_TRUE(sum.bOk) << sum.strError;
        EXPECT_EQ(sum.nConflicts, c.nConflicts);
        EXPECT_EQ(sum.nKept, c.nKept);
        // One note for each conflict or kept change, and no other notes.
        EXPECT_EQ(sum.arrNotes.size(), size_t(c.nConflicts + c.nKept));
        EXPECT_EQ(LocalEvents(), Texts(c.arrExpected));
        EXPECT_EQ(ServerEvents(), Texts(c.arrExpected));
        // And it stays settled.
        const SSyncSummary again = Sync();
        // This sum leaves the deletion counters out; it checks that the settled result brings no
        // new upload, download or conflict.
        EXPECT_EQ(again.nUpNew + again.nUpChanged + again.nDownNew + again.nDownChanged + again.nConflicts,
                  0);
    }
}

TEST_F(SyncTest, TheDateUpdateOfPeriodicEventsSendsNothingButAnEditedNoteGoesUp) {
    // Weekly, monthly, annual and two FREQ_OTHER events, so that several kinds of stored date are
    // moved by the update below.
    const std::vector<CEvent> arrPeriodic = {
        kMother, kRent, Periodic(2026, 12, 24, FREQ_ANNUALY, "Anniversary"),
        Periodic(2026, 12, 10, FREQ_OTHER, "Every two weeks", 1000 + 10 * 2 + 2),
        Periodic(2026, 12, 16, FREQ_OTHER, "Daily", 1)};
    WriteEvents(arrPeriodic);
    ASSERT_TRUE(Sync().bOk);
    // Raw bytes of every resource after the first pass, to be compared byte for byte once the
    // dates have moved.
    std::vector<QByteArray> arrBefore;
    for (const QString& strName : m_server.Names())
        arrBefore.push_back(m_server.Get(strName));

    // Seven weeks on, the manager starts: every stored date moves, and it saves.
    m_clock.Advance(49 * 86400 + 3 * 3600);
    // The clock has been moved forward by 49 × 86400 + 3 × 3600 = 4,244,400 seconds. The manager
    // variant of the date update then runs on the periodic list, which is re-sorted and written
    // back by EditEvents.
    EditEvents([&](CEventDocument& doc) {
        FakeMessageSink sink;
        UpdatePeriodicDates(doc.m_arrPeriodic, m_clock, sink, EUpdateVariant::Manager);
        SortEventsByDate(doc.m_arrPeriodic);
    });
    // Without this check, the checks that follow could pass only because nothing had changed
    // locally.
    ASSERT_NE(LocalEvents(), Texts(arrPeriodic)); // the dates did move

    // Moved dates alone are no change: no counter rises, and every resource on the server keeps
    // its bytes.
    SSyncSummary sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(
        sum.nUpNew + sum.nUpChanged + sum.nUpDeleted + sum.nDownNew + sum.nDownChanged + sum.nDownDeleted, 0);
    std::vector<QByteArray> arrAfter;
    for (const QString& strName : m_server.Names())
        arrAfter.push_back(m_server.Get(strName));
    EXPECT_EQ(arrAfter, arrBefore);

    // Editing the note of one moved event must now send that event, and only that one, as changed.
    EditEvents([&](CEventDocument& doc) {
        for (auto& p : doc.m_arrPeriodic)
            if (p->m_strNote == "Rent")
                p->m_strNote = "Rent (transfer)";
    });
    sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpChanged, 1);
    EXPECT_EQ(sum.nUpNew + sum.nUpDeleted, 0);
    // The server: the four untouched events as they were first sent, and the edited one as it is here.
    std::vector<CEvent> arrExpected;
    // The four untouched events are expected in the form first sent, with their old dates; the
    // edited one is expected with the moved date it has locally.
    for (const CEvent& ev : arrPeriodic)
        if (ev.m_strNote != "Rent")
            arrExpected.push_back(ev);
    // Used here only to read the local form of the edited event.
    EditEvents([&](CEventDocument& doc) {
        for (auto& p : doc.m_arrPeriodic)
            if (p->m_strNote == "Rent (transfer)")
                arrExpected.push_back(*p);
    });
    EXPECT_EQ(ServerEvents(), Texts(arrExpected));
}

TEST_F(SyncTest, TheManagersPurgeOfPastEventsDeletesNothingOnTheServer) {
    const CEvent kSoon = Once(2026, 12, 20, "Soon past");
    WriteEvents({kSoon, kDentist});
    ASSERT_TRUE(Sync().bOk);

    // After sixty days the purge removes kSoon but keeps kDentist, as the assertion below
    // confirms; across both passes, a purged event is neither deleted on the server nor fetched
    // back as new.
    m_clock.Advance(60 * 86400);
    EditEvents([&](CEventDocument& doc) { PurgeOldEvents(doc.m_arrOneTime, 30, m_clock); });
    ASSERT_EQ(LocalEvents(), Texts({kDentist}));

    for (int i = 0; i < 2; ++i) { // and the next pass does not fetch it back either
        const SSyncSummary sum = Sync();
        ASSERT_TRUE(sum.bOk) << sum.strError;
        EXPECT_EQ(sum.nUpDeleted, 0);
        EXPECT_EQ(sum.nDownNew, 0);
        EXPECT_EQ(ServerEvents(), Texts({kSoon, kDentist}));
        EXPECT_EQ(LocalEvents(), Texts({kDentist}));
    }
}

TEST_F(SyncTest, AServerStoppedMidSyncLosesAndDoublesNothingWhenTheNextSyncCompletes) {
    std::vector<CEvent> arr;
    // Forty events make five chunks of eight, so a stop in the second chunk leaves some uploads
    // done and some pending.
    for (int i = 0; i < 40; ++i)
        arr.push_back(Once(2027, 1 + i % 12, 1 + i % 28, ("Event " + std::to_string(i)).c_str()));
    WriteEvents(arr);
    ASSERT_EQ(PutFromElsewhere("phone-1.ics", kPhone), 201);
    arr.push_back(kPhone);

    // Stopped after the listing, the fetch and the first chunk of uploads.
    bool bStopped = false;
    // Passes 8 as the upload chunk size, and the callback sees the number of each request. With 2
    // + 8 + 3 = 13, the server stops at the thirteenth request. bStopped keeps Stop from running
    // again for the requests that follow.
    const SSyncSummary cut = Sync(CRadicale::kPassword, 8, [&](int nRequest) {
        if (nRequest >= 2 + 8 + 3 && !bStopped) {
            m_server.Stop();
            bStopped = true;
        }
    });
    EXPECT_FALSE(cut.bOk);
    EXPECT_NE(cut.strError.find("Cannot reach the server 127.0.0.1"), std::string::npos) << cut.strError;
    // At least the first chunk of eight was counted as sent, and not all forty.
    EXPECT_GE(cut.nUpNew, 8);
    EXPECT_LT(cut.nUpNew, 40);
    EXPECT_EQ(LocalEvents(), Texts(arr)); // the download was written before the uploads began

    ASSERT_EQ(m_server.Start(), "");
    const SSyncSummary done = Sync();
    ASSERT_TRUE(done.bOk) << done.strError;
    // Together the two passes send each of the forty events exactly once, so nothing is lost or
    // sent twice.
    EXPECT_EQ(cut.nUpNew + done.nUpNew, 40);
    EXPECT_EQ(LocalEvents(), Texts(arr));
    EXPECT_EQ(ServerEvents(), Texts(arr));
}

// A server error in the middle of a pass (a relay in front of Radicale fails one request): the pass
// stops with the server's sentence, the file and the state are as before it or as after its last
// completed step, and the next pass finishes the work with nothing lost or doubled.
TEST_F(SyncTest, AServerErrorMidSyncKeepsFileAndStateConsistentAndTheNextSyncCompletes) {
    const struct {
        const char* pszWhere;
        int nFailedRequest; // 1 listing, 2 fetch, 3.. uploads in chunks of 8, 4 at a time
        bool bDownloadWritten;
    } arrCases[] = {
        {"fetching the server's changes", 2, false},
        {"in the second chunk of uploads", 2 + 8 + 3, true},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszWhere);
        // A fresh calendar and no memory of a pass for each case.
        ASSERT_LT(m_server.Curl({"-X", "DELETE", m_server.CalendarUrl()}), 300);
        ASSERT_EQ(m_server.Curl({"-X", "MKCALENDAR", m_server.CalendarUrl()}), 201);
        std::remove(StatePath().c_str());
        std::vector<CEvent> arr;
        for (int i = 0; i < 40; ++i)
            arr.push_back(Once(2027, 1 + i % 12, 1 + i % 28, ("Event " + std::to_string(i)).c_str()));
        WriteEvents(arr);
        const std::string bytes = ReadBytes(EventsPath());
        ASSERT_EQ(PutFromElsewhere("phone-1.ics", kPhone), 201);
        arr.push_back(kPhone);

        // The proxy relays to Radicale's port, and pointing m_collection at it routes the passes'
        // requests through it. FailRequest picks which request is answered with the HTTP 500 that
        // is checked below.
        CFailingProxy proxy(m_server.Port());
        ASSERT_TRUE(proxy.IsListening());
        m_collection = QUrl(QString("http://127.0.0.1:%1/alice/cal/").arg(proxy.Port()));
        proxy.FailRequest(c.nFailedRequest);
        const SSyncSummary cut = Sync(CRadicale::kPassword, 8);
        // Exactly one request failed, so the error comes from the chosen request.
        EXPECT_EQ(proxy.Failed(), 1);
        EXPECT_FALSE(cut.bOk);
        EXPECT_NE(cut.strError.find("The server 127.0.0.1 failed (HTTP 500)"), std::string::npos)
            << cut.strError;
        // A failure after the fetch finds the download already in the file and some uploads
        // counted. A failed fetch leaves the file byte for byte, no state file, and only the
        // phone's resource on the server.
        if (c.bDownloadWritten) {
            EXPECT_EQ(LocalEvents(), Texts(arr));
            EXPECT_GE(cut.nUpNew, 8);
            EXPECT_LT(cut.nUpNew, 40);
        } else {
            EXPECT_EQ(ReadBytes(EventsPath()), bytes);
            EXPECT_FALSE(std::ifstream(StatePath()).good());
            EXPECT_EQ(m_server.Names().size(), 1);
        }

        // This pass goes through the same proxy and must bring the total sent to exactly forty.
        const SSyncSummary done = Sync();
        ASSERT_TRUE(done.bOk) << done.strError;
        EXPECT_EQ(cut.nUpNew + done.nUpNew, 40);
        EXPECT_EQ(LocalEvents(), Texts(arr));
        EXPECT_EQ(ServerEvents(), Texts(arr));
        // Drops this case's proxy address before the proxy is destroyed at the end of the
        // iteration.
        m_collection.clear();
    }
}

TEST_F(SyncTest, UploadsWhoseStateWasNeverSavedArePairedNotCopied) {
    // A pass cut between its uploads and the save of its state: the next one finds the resources by
    // content.
    WriteEvents({kDentist, kMother, kRent});
    ASSERT_TRUE(Sync().bOk);
    // Without the state, the next pass has no record of which resource belongs to which event.
    std::remove(StatePath().c_str());
    EditEvents([&](CEventDocument& doc) { doc.m_arrOneTime.front()->m_strNote = "Dentist, cancelled"; });

    const SSyncSummary sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpNew, 1); // the edited one cannot be recognised without the state: sent as new
    EXPECT_EQ(sum.nDownNew, 1);
    // The edited event and the original Dentist both end up on each side, next to the two
    // unchanged events that were paired by content.
    const std::vector<std::string> arrBoth =
        Texts({WithNote(kDentist, "Dentist, cancelled"), kDentist, kMother, kRent});
    EXPECT_EQ(LocalEvents(), arrBoth);
    EXPECT_EQ(ServerEvents(), arrBoth);
}

TEST_F(SyncTest, AWrongPasswordChangesNothingAndSaysSo) {
    WriteEvents({kDentist});
    const std::string bytes = ReadBytes(EventsPath());
    // A wrong password leaves the file with its bytes, creates no state file and sends nothing to
    // the server.
    const SSyncSummary sum = Sync("wrong");
    EXPECT_FALSE(sum.bOk);
    EXPECT_NE(sum.strError.find("refused the user name or password"), std::string::npos) << sum.strError;
    EXPECT_EQ(ReadBytes(EventsPath()), bytes);
    EXPECT_FALSE(std::ifstream(StatePath()).good());
    EXPECT_TRUE(m_server.Names().isEmpty());
}

// The events file cannot be written (here: a link into a folder not there yet): the pass counts and
// notes nothing it would have brought, says why, and the next sync brings it once the file can be written.
TEST_F(SyncTest, AnEventsFileThatCannotBeWrittenGetsNothingAndTheSummaryClaimsNothing) {
    const std::string strShared = m_folder.path().toStdString() + "/shared";
    // create_symlink accepts a target that does not exist, so the events path becomes a dangling
    // link into a folder not yet made.
    std::filesystem::create_symlink(strShared + "/Events.zlt", EventsPath());
    ASSERT_EQ(PutFromElsewhere("phone-1.ics", kPhone), 201);

    SSyncSummary sum = Sync();
    EXPECT_FALSE(sum.bOk);
    EXPECT_EQ(sum.nDownNew, 0);
    EXPECT_FALSE(sum.bFileChanged);
    // The error names the events path and the system's reason, and then says that nothing was
    // written.
    EXPECT_NE(sum.strError.find("Failed to save document. " + EventsPath() + ": No such file or directory."),
              std::string::npos)
        << sum.strError;
    EXPECT_NE(sum.strError.find("Nothing was written"), std::string::npos) << sum.strError;
    EXPECT_FALSE(std::ifstream(StatePath()).good());

    // Once the folder exists, the write through the link succeeds, and the link itself is kept
    // instead of being replaced by a plain file.
    std::filesystem::create_directory(strShared);
    sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nDownNew, 1);
    EXPECT_TRUE(std::filesystem::is_symlink(EventsPath()));
    EXPECT_EQ(LocalEvents(), Texts({kPhone}));
}

TEST_F(SyncTest, DiscoveryFindsTheCalendarFromTheServerAddressOrTakesItOutright) {
    CDavClient client(CRadicale::kUser, CRadicale::kPassword);
    // Starting from the server's root or from the calendar's own address both lead to the same
    // calendar URL.
    for (const QUrl& start : {m_server.ServerUrl(), QUrl(m_server.CalendarUrl())}) {
        QUrl found;
        QString strError;
        ASSERT_TRUE(CCalDavCollection::Discover(client, start, {}, found, strError))
            << strError.toStdString();
        EXPECT_EQ(found.toString(), m_server.CalendarUrl());
    }
    QUrl found;
    QString strError;
    // Asking for a calendar by a name that does not exist fails and lists the names that do exist,
    // the last being "cal".
    EXPECT_FALSE(CCalDavCollection::Discover(client, m_server.ServerUrl(), "holidays", found, strError));
    EXPECT_TRUE(strError.contains("No calendar named \"holidays\"; there are: ")) << strError.toStdString();
    EXPECT_TRUE(strError.endsWith("cal")) << strError.toStdString();
    CDavClient wrong(CRadicale::kUser, "wrong");
    EXPECT_FALSE(CCalDavCollection::Discover(wrong, m_server.ServerUrl(), {}, found, strError));
    EXPECT_TRUE(strError.contains("refused the user name or password")) << strError.toStdString();
}

TEST_F(SyncTest, WhatHasNoFormOnTheOtherSideStaysWhereItIsAndIsReported) {
    // The server has no form for an event whose frequency came from a damaged file, and this side
    // has none for the task on the server. The pass skips both, reports each in a note, and sends
    // only kDentist.
    const CEvent kDamaged = Periodic(2027, 1, 5, 7, "Frequency from a damaged file");
    WriteEvents({kDentist, kDamaged});
    const std::string kTodo = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VTODO\r\n"
                              "UID:todo-1@phone\r\nDTSTAMP:20261201T000000Z\r\nSUMMARY:Buy milk\r\n"
                              "END:VTODO\r\nEND:VCALENDAR\r\n";
    ASSERT_EQ(m_server.Put("todo-1.ics", kTodo), 201);

    SSyncSummary sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpNew, 1);
    EXPECT_EQ(sum.nDownNew, 0);
    EXPECT_EQ(sum.nSkipped, 2);
    ASSERT_EQ(sum.arrNotes.size(), 2u);
    EXPECT_EQ(LocalEvents(), Texts({kDentist, kDamaged}));
    EXPECT_TRUE(m_server.Names().contains("todo-1.ics"));

    sum = Sync(); // nothing changed: the task on the server and the damaged event are said again
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nSkipped, 2);
    EXPECT_EQ(sum.arrNotes.size(), 2u);
    EXPECT_TRUE(m_server.Get("todo-1.ics").contains("Buy milk"));
}

// A certificate that the system does not trust (here: the test's own, self-signed) stops the pass before
// anything is sent or written.
class SyncTlsTest : public SyncTest {
protected:
    // Replaces the base set-up: checks the temporary folder and starts the server in the
    // certificate-serving form this class tests.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_EQ(m_server.Start(true), "");
    }
};

TEST_F(SyncTlsTest, AnUntrustedCertificateIsRefusedWithItsReason) {
    // The refusal comes before any write: the same local bytes, no state file and an empty server.
    WriteEvents({kDentist});
    const std::string bytes = ReadBytes(EventsPath());
    const SSyncSummary sum = Sync();
    EXPECT_FALSE(sum.bOk);
    EXPECT_NE(sum.strError.find("The certificate of 127.0.0.1 was refused"), std::string::npos)
        << sum.strError;
    EXPECT_EQ(ReadBytes(EventsPath()), bytes);
    EXPECT_FALSE(std::ifstream(StatePath()).good());
    EXPECT_TRUE(m_server.Names().isEmpty());
}
