// The manager's start work before the window: the events file loaded and the lists made ready, its
// messages held back and shown where the program showed them before.
#include "CStartLoad.h"
#include "DateEngine.h"
#include "ViewTestKit.h"

#include <QDir>

namespace {

struct SShownEvent {
    std::string strNote;
    int nYear, nMonth, nDay;
    bool operator==(const SShownEvent&) const = default;
};

std::vector<SShownEvent> Shown(const EventList& list) {
    std::vector<SShownEvent> arr;
    for (const auto& p : list)
        arr.push_back({p->m_strNote, p->m_nYear, p->m_nMonth, p->m_nDay});
    return arr;
}

// One-time events out of order, one of them long past; a weekly event behind today; an event whose
// frequency is unknown (its date cannot be brought up to date). The clock stands at Friday 10 May 2024.
std::string MixedEvents() {
    return EventsBytes({{2024, 6, 1, 4, "June", 0},
                        {2024, 3, 1, 4, "March, long past", 0},
                        {2024, 5, 10, 0, "Today", 0},
                        {2024, 5, 20, 4, "Later in May", 0}},
                       {{2024, 5, 3, 4, "Weekly, last Friday", 1},
                        {2024, 1, 1, 4, "Unknown frequency", 5},
                        {2023, 5, 12, 4, "Yearly", 3}});
}

class StartLoadTest : public CViewFixture {
protected:
    std::vector<std::string> Texts(const FakeMessageSink& sink) const { return sink.Texts(); }
};

// The lists the start work makes ready are the lists the form's own initial update makes, whatever the
// settings say; today's count and the update's message are the same too.
TEST_F(StartLoadTest, ListsAndCountMatchTheFormsOwnInitialUpdate) {
    const struct {
        const char* pszIni;
    } arrCases[] = {
        {""},
        {"[Default]\nOrdering=0\n"},
        {"[Auto Delete]\nDelete=1\nPeriod=30\n"},
        {"[Default]\nOrdering=0\n[Auto Delete]\nDelete=1\nPeriod=7\n"},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszIni);
        WriteIni(c.pszIni);
        WriteEvents(MixedEvents());

        CZeltoDoc doc;
        FakeMessageSink loadSink, listSink;
        CStartLoad load(Folder(), doc, SListRules::Read(CProfile(Folder() + "Zelto.ini")), m_clock);
        ASSERT_TRUE(load.LoadResult(loadSink));
        const int nToday = load.ListsResult(listSink);
        EXPECT_TRUE(loadSink.m_arrMessages.empty());

        // The reference: the form's own start on the same file and settings.
        m_sink.Clear();
        Start();
        EXPECT_EQ(Shown(doc.m_arrOneTime), Shown(m_doc.m_arrOneTime));
        EXPECT_EQ(Shown(doc.m_arrPeriodic), Shown(m_doc.m_arrPeriodic));
        EXPECT_EQ(QString("   %1 - TODAY").arg(nToday), ModeText());
        EXPECT_EQ(Texts(listSink), Texts(m_sink));
        EXPECT_EQ(Texts(listSink), std::vector<std::string>{MSG_UPDATE_ERROR});

        m_sink.Answer(IDNO);
        m_pFrame->close();
        m_pFrame.reset();
        m_doc.DeleteContents();
    }
}

TEST_F(StartLoadTest, MessagesComeWithTheirResultInTheirOrder) {
    const struct {
        const char* pszName;
        std::optional<std::string> strFile; // nullopt: no events file at all
        bool bLoaded;
        std::vector<std::string> arrLoad, arrLists;
    } arrCases[] = {
        {"damaged", std::string("not an events file"), false, {"Unexpected file format."}, {}},
        {"empty", std::string(), true, {"Data File is Empty!"}, {}},
        {"missing", std::nullopt, true, {"Data File is Empty!"}, {}},
        {"bad frequency", MixedEvents(), true, {}, {MSG_UPDATE_ERROR}},
        {"two bad frequencies",
         EventsBytes({}, {{2024, 1, 1, 4, "a", 5}, {2024, 1, 2, 4, "b", 6}}),
         true,
         {},
         {MSG_UPDATE_ERROR, MSG_UPDATE_ERROR}},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszName);
        QFile::remove(QString::fromStdString(EventsPath()));
        if (c.strFile)
            WriteEvents(*c.strFile);
        CZeltoDoc doc;
        FakeMessageSink loadSink, listSink;
        CStartLoad load(Folder(), doc, SListRules(), m_clock);
        EXPECT_EQ(load.LoadResult(loadSink), c.bLoaded);
        EXPECT_EQ(Texts(loadSink), c.arrLoad);
        const int nToday = load.ListsResult(listSink);
        EXPECT_EQ(Texts(listSink), c.arrLists);
        if (!c.bLoaded) {
            // Nothing half-loaded, no list work on it.
            EXPECT_TRUE(doc.m_arrOneTime.empty());
            EXPECT_TRUE(doc.m_arrPeriodic.empty());
            EXPECT_EQ(nToday, 0);
        }
        for (const auto& m : loadSink.m_arrMessages) {
            if (m.strText == "Data File is Empty!") {
                EXPECT_EQ(m.icon, EMsgIcon::Information);
            }
        }
        for (const auto& m : listSink.m_arrMessages)
            EXPECT_EQ(m.icon, EMsgIcon::Exclamation);
    }
}

TEST(MessageQueueTest, ShowsKeptMessagesOnceInOrderWithIconAndButtons) {
    CMessageQueue queue;
    EXPECT_EQ(queue.MessageBox("first", EMsgIcon::Information), IDOK);
    EXPECT_EQ(queue.MessageBox("second", EMsgIcon::Stop, EMsgButtons::Ok), IDOK);
    EXPECT_EQ(queue.MessageBox("third"), IDOK);
    EXPECT_FALSE(queue.Empty());

    FakeMessageSink sink;
    queue.ShowThrough(sink);
    ASSERT_EQ(sink.Texts(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(sink.m_arrMessages[0].icon, EMsgIcon::Information);
    EXPECT_EQ(sink.m_arrMessages[1].icon, EMsgIcon::Stop);
    EXPECT_EQ(sink.m_arrMessages[2].icon, EMsgIcon::Exclamation);
    EXPECT_TRUE(queue.Empty());

    queue.ShowThrough(sink);
    EXPECT_EQ(sink.m_arrMessages.size(), 3u);
}

// A start whose load fails drops the window it built beside the load: the settings file stays as it was.
TEST_F(StartLoadTest, WindowDroppedBeforeItsFirstUpdateWritesNoSettings) {
    m_pProfile = std::make_unique<CProfile>(Folder() + "Zelto.ini");
    const CZeltoServices svc{Folder(), "/opt/zelto/bin/", *m_pProfile, m_clock,
                             m_sink,   m_sound,           m_shell,     m_bus};
    auto pFrame = std::make_unique<CMainFrame>(m_doc, svc);
    pFrame.reset();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Folder() + "Zelto.ini")));

    // Once updated, the form keeps its picture offsets in the file when it goes.
    WriteEvents(MixedEvents());
    ASSERT_TRUE(StartupLoad(Folder(), m_doc, m_sink, EMsgIcon::Information));
    pFrame = std::make_unique<CMainFrame>(m_doc, svc);
    pFrame->InitialUpdateFrame();
    pFrame.reset();
    EXPECT_EQ(CProfile(Folder() + "Zelto.ini").GetProfileString("Icons", "X_Molecule", "absent"), "0");
}

} // namespace
