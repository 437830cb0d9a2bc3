// The build read straight from the events file: only the events it refers to stay in the document, the
// "Today" stamp is written once the file proved whole, and a damaged file leaves nothing of what was
// read before the damage showed.
#include "EngineFixture.h"

#include <unistd.h>

namespace {

using EKind = FakeSoundService::EKind;
using EDamagedFile = CPirkoEngine::EDamagedFile;

class FileBuildTest : public EngineTest {
protected:
    // Today is Monday 14 December 2026, 08:00 UTC. One-time events first, periodic after them, as in
    // the file; the alarm and the sound belong to the first event.
    void SetUp() override {
        EngineTest::SetUp();
        Set("Sound Once", 1);
        Add(2026, 12, 14, 0, "today", FREQ_ONCE, "[Time=09:30AM;000-Alarm.wav]0", "[Wave=a.wav");
        Add(2026, 12, 16, 5, "in two days");
        Add(2027, 6, 1, 3, "far away");
        Add(2026, 1, 1, 0, "bad frequency", 7);
        Add(2026, 1, 1, 0, "daily", FREQ_OTHER, "", "", 1);
        Add(2026, 1, 1, 0, "silent daily", FREQ_OTHER, "", "", 1, false);
        m_strPath = SaveFile();
        m_clock.Set(LocalAt(2026, 12, 14, 8));
        m_engine = std::make_unique<CPirkoEngine>(m_doc, *m_profile, m_clock, m_messages, m_sounds, m_shell,
                                                  m_window, m_strFolder);
    }

    std::vector<std::string> Kept() const {
        std::vector<std::string> arr;
        for (const EventList* pList : {&m_doc.m_arrOneTime, &m_doc.m_arrPeriodic})
            for (const auto& p : *pList)
                arr.push_back(p->m_strNote);
        return arr;
    }

    std::string m_strPath;
};

TEST_F(FileBuildTest, KeepsOnlyWhatTheBuildRefersToAndComplainsAfterTheWholeFile) {
    // As the start runs it: the file read before the window exists, the build ended in the window.
    FakeNotifierWindow early;
    m_engine->SetWindow(early);
    ASSERT_TRUE(m_engine->ReadFile(m_strPath));
    EXPECT_TRUE(m_messages.m_arrMessages.empty());
    EXPECT_TRUE(m_sounds.m_arrCalls.empty());
    EXPECT_EQ(m_profile->GetProfileInt("startup", "Today", 0), 0);
    m_engine->SetWindow(m_window);
    m_engine->FinishFileBuild();
    EXPECT_TRUE(early.m_arrCalls.empty());
    EXPECT_EQ(early.m_nFocusSpin, 0);
    EXPECT_EQ(m_window.Count("FitFrameToForm"), 1);
    EXPECT_EQ(Kept(), (std::vector<std::string>{"today", "in two days", "daily"}));
    EXPECT_EQ(ShownNotes(), (std::vector<std::string>{"today", "in two days", "daily"}));
    EXPECT_EQ(m_engine->State().m_nToday, 2);
    EXPECT_EQ(AlarmTexts(m_engine->State()), std::vector<std::string>{"930;0Alarm.wav"});
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Error: Updating dates of periodic events"});
    EXPECT_EQ(m_window.m_arrShown.back().strNoteLine, "today    @9:30AM");
    EXPECT_EQ(m_sounds.Paths(EKind::Async), std::vector<std::string>{Sound("3.wav")});
    EXPECT_EQ(m_engine->State().m_arrSoundQueue, std::deque<std::string>{"a.wav"});
    EXPECT_EQ(m_profile->GetProfileInt("startup", "Today", 0), 1214);

    // A reload on the same day reads the stamp: sounds off. The events of the last build are gone.
    m_sounds.m_arrCalls.clear();
    ASSERT_TRUE(m_engine->BuildFromFile(m_strPath, EDamagedFile::BuildNothing));
    EXPECT_FALSE(m_engine->State().m_bSound);
    EXPECT_TRUE(m_engine->State().m_arrSoundQueue.empty());
    EXPECT_EQ(Kept(), (std::vector<std::string>{"today", "in two days", "daily"}));
    EXPECT_EQ(m_window.Count("FitFrameToForm"), 1);
    EXPECT_EQ(m_window.Count("SetTimer 1"), 1);
}

// How each caller meets a damaged file: a reload builds over nothing, zeltoctl today gives up, the start
// gives up before its window exists.
struct SDamageCase {
    const char* pszName;
    bool (*fnBuild)(CPirkoEngine&, const std::string&);
    bool bBuildsNothing;
    bool bTouchesWindow;
};

const SDamageCase kDamageCases[] = {
    {"Reload",
     [](CPirkoEngine& e, const std::string& s) { return e.BuildFromFile(s, EDamagedFile::BuildNothing); },
     true, true},
    {"DryRun",
     [](CPirkoEngine& e, const std::string& s) { return e.BuildFromFile(s, EDamagedFile::Abandon); }, false,
     true},
    {"Start", [](CPirkoEngine& e, const std::string& s) { return e.ReadFile(s); }, false, false},
};

class DamagedFileBuildTest : public FileBuildTest, public ::testing::WithParamInterface<SDamageCase> {};

TEST_P(DamagedFileBuildTest, LeavesNothingOfWhatWasReadBeforeTheDamage) {
    const SDamageCase& c = GetParam();
    // Cut short in the last event: every one-time event and the bad frequency have been read by then.
    ASSERT_EQ(::truncate(m_strPath.c_str(), static_cast<off_t>(fs::file_size(m_strPath) - 1)), 0);
    EXPECT_FALSE(c.fnBuild(*m_engine, m_strPath));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Unexpected file format."});
    EXPECT_TRUE(Kept().empty());
    EXPECT_TRUE(m_engine->State().m_listShown.empty());
    EXPECT_TRUE(m_engine->State().m_arrAlarms.empty());
    EXPECT_TRUE(m_engine->State().m_arrSoundQueue.empty());
    EXPECT_EQ(m_engine->State().m_nToday, 0);
    EXPECT_EQ(m_engine->State().m_nAlarms, 0);
    EXPECT_EQ(m_engine->State().m_nTotal, 0);
    EXPECT_EQ(m_window.m_arrCalls.empty(), !c.bTouchesWindow);
    if (c.bBuildsNothing) {
        // The build over nothing runs to its end: count sound, timer, stamp, "Nothing".
        EXPECT_EQ(m_sounds.Paths(EKind::Async), std::vector<std::string>{Sound("0.wav")});
        EXPECT_EQ(m_window.Count("SetTimer 1"), 1);
        EXPECT_EQ(m_profile->GetProfileInt("startup", "Today", 0), 1214);
        EXPECT_EQ(m_window.m_arrShown.back().strDateLine, "Nothing");
    } else {
        EXPECT_TRUE(m_sounds.m_arrCalls.empty());
        EXPECT_TRUE(m_window.m_mapTimers.empty());
        EXPECT_EQ(m_profile->GetProfileInt("startup", "Today", 0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, DamagedFileBuildTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
