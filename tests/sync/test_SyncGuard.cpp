// The guard against mass deletion, and listings that cannot show they are complete.
#include "SyncTestKit.h"

#include "CDavStub.h"

namespace {

std::vector<CEvent> Numbered(int n) {
    std::vector<CEvent> arr;
    for (int i = 0; i < n; ++i)
        arr.push_back(SyncTest::Once(2027, 1 + i % 12, 1 + i % 28, ("Event " + std::to_string(i)).c_str()));
    return arr;
}

} // namespace

TEST(SyncGuardRule, EveryEventOrMoreThanHalfOfTenOrMore) {
    const struct {
        size_t nDeletes, nEvents;
        bool bHeld;
    } arrCases[] = {{0, 0, false},  {0, 5, false}, {1, 1, true},   {3, 3, true},  {4, 5, false},
                    {5, 10, false}, {6, 10, true}, {6, 12, false}, {7, 12, true}, {32, 32, true}};
    for (const auto& c : arrCases)
        EXPECT_EQ(CSynchronizer::IsMassDeletion(c.nDeletes, c.nEvents), c.bHeld)
            << c.nDeletes << "/" << c.nEvents;
}

// Deleted on the server by a real second client: more than half of the events here would go. The pass
// is held, again at the next pass, and goes with the force; the same for events deleted here.
TEST_F(SyncTest, MostEventsGoneOnOneSideAreHeldUntilForced) {
    const std::vector<CEvent> arr = Numbered(12);
    WriteEvents(arr);
    ASSERT_TRUE(Sync().bOk);
    ASSERT_EQ(m_server.Names().size(), 12u);

    for (int i = 0; i < 7; ++i)
        ASSERT_LT(m_server.Delete(NameOf(arr[size_t(i)])), 300);
    const std::string bytes = ReadBytes(EventsPath());
    const std::string state = ReadBytes(StatePath());
    for (int nPass = 0; nPass < 2; ++nPass) {
        const SSyncSummary sum = Sync();
        EXPECT_FALSE(sum.bOk);
        EXPECT_TRUE(sum.bHeld);
        EXPECT_NE(sum.strError.find("no longer lists 7 of the 12 events here"), std::string::npos)
            << sum.strError;
        EXPECT_NE(sum.strError.find("--force-delete"), std::string::npos);
        EXPECT_EQ(ReadBytes(EventsPath()), bytes);
        EXPECT_EQ(ReadBytes(StatePath()), state);
    }
    SSyncSummary sum = SyncForced();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nDownDeleted, 7);
    EXPECT_EQ(LocalEvents(), Texts({arr.begin() + 7, arr.end()}));

    // Every remaining event deleted here: held on the server side too.
    WriteEvents({});
    sum = Sync();
    EXPECT_TRUE(sum.bHeld);
    EXPECT_NE(sum.strError.find("5 of the 5 events on the server were deleted here"), std::string::npos)
        << sum.strError;
    EXPECT_EQ(m_server.Names().size(), 5u);
    sum = SyncForced();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpDeleted, 5);
    EXPECT_TRUE(m_server.Names().isEmpty());

    // Fewer than half goes without asking.
    WriteEvents(arr);
    ASSERT_TRUE(Sync().bOk);
    for (int i = 0; i < 4; ++i)
        ASSERT_LT(m_server.Delete(NameOf(arr[size_t(i)])), 300);
    sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nDownDeleted, 4);
}

// A scripted server answers listings that cannot show they are whole: a change listing without its
// sync token, one cut short (507), a plain listing cut short. Whatever they leave out is not deleted.
class SyncListing : public SyncTest {
protected:
    static QString Response(const QString& strHref, const QString& strInner) {
        return "<d:response><d:href>" + strHref + "</d:href>" + strInner + "</d:response>";
    }
    static QString Ok(const QString& strProps) {
        return "<d:propstat><d:prop>" + strProps +
               "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>";
    }
    static QString Multistatus(const QString& strInner) {
        return R"(<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">)" +
               strInner + "</d:multistatus>";
    }
};

TEST_F(SyncListing, AListingThatCannotShowItIsWholeDeletesNothing) {
    const std::vector<CEvent> arr = Numbered(12);
    QString strAll, strMost, strData;
    for (size_t i = 0; i < arr.size(); ++i) {
        const QString strHref = QString("/alice/cal/e%1.ics").arg(i);
        const QString strEtag = QString("<d:getetag>\"%1\"</d:getetag>").arg(i);
        strAll += Response(strHref, Ok(strEtag));
        if (i >= 3)
            strMost += Response(strHref, Ok(strEtag));
        strData += Response(
            strHref, Ok(strEtag + "<c:calendar-data>" +
                        QString::fromStdString(m_converter.ToICalendar(arr[i], "e" + std::to_string(i)))
                            .toHtmlEscaped() +
                        "</c:calendar-data>"));
    }
    CDavStub server;
    const CDavStub::SRoute kMultiget{
        "REPORT", "/alice/cal/", "calendar-multiget", 207, {}, Multistatus(strData), "normal", 1};
    ASSERT_EQ(server.Start({{"REPORT",
                             "/alice/cal/",
                             "sync-collection",
                             207,
                             {},
                             Multistatus(strAll + "<d:sync-token>t1</d:sync-token>"),
                             "normal",
                             1},
                            kMultiget}),
              "");
    m_collection = server.Url("/alice/cal/");
    SSyncSummary sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    ASSERT_EQ(LocalEvents(), Texts(arr));
    const QString strCut = Response("/alice/cal/", "<d:status>HTTP/1.1 507 Insufficient Storage</d:status>");
    const struct {
        const char* pszCase;
        std::vector<CDavStub::SRoute> arrRoutes;
    } arrCases[] = {
        // The token forgotten, then a fresh listing without a token that lacks three members.
        {"no sync token",
         {{"REPORT", "/alice/cal/", "sync-collection", 207, {}, Multistatus(strMost), "normal", 1},
          kMultiget}},
        // A fresh listing (the token is "" after the case above) cut short.
        {"sync listing cut short",
         {{"REPORT",
           "/alice/cal/",
           "sync-collection",
           207,
           {},
           Multistatus(strCut + strMost + "<d:sync-token>t2</d:sync-token>"),
           "normal",
           1},
          kMultiget}},
        // No sync-collection at all; the plain listing cut short.
        {"plain listing cut short",
         {{"REPORT", "/alice/cal/", "sync-collection", 405, {}, "", "normal", 1},
          {"PROPFIND", "/alice/cal/", "", 207, {}, Multistatus(strCut + strMost), "normal", 1},
          kMultiget}},
    };
    for (const auto& c : arrCases) {
        server.SetRoutes(c.arrRoutes);
        for (int nPass = 0; nPass < 2; ++nPass) {
            sum = Sync();
            EXPECT_TRUE(sum.bOk) << c.pszCase << ": " << sum.strError;
            EXPECT_EQ(sum.nDownDeleted, 0) << c.pszCase;
            EXPECT_EQ(LocalEvents(), Texts(arr)) << c.pszCase;
        }
    }
}
