// The notifier's build read from the file event by event, keeping only the events it refers to (as
// pirko's start and reload and zeltoctl today read a large file), gives the same lists, counts, alarms,
// sounds and messages as the build over the whole document, in zones with daylight saving and on the days
// of its changes.
#include "CEventDocument.h"
#include "CPirkoEngine.h"
#include "CProfile.h"
#include "FakeMessageSink.h"
#include "FakeNotifierWindow.h"
#include "FakeShell.h"
#include "FakeSoundService.h"
#include "IClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>

namespace {

// Every frequency (and one outside 1..4), custom codes of each kind, notices off, windows up to
// 40 days, alarms before and after the moment, sounds.
void FillMixed(CEventDocument& doc) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> year(2024, 2028), month(1, 12), day(1, 31), advance(0, 40),
        kind(0, 19), hour(1, 12);
    const int arrCodes[] = {0, 1022, 1031, 1013, 2055, 2013, 1101};
    for (int i = 0; i < 4000; ++i) {
        const int k = kind(rng);
        const int nFrequency = k < 10 ? FREQ_ONCE : k < 18 ? 1 + k % 4 : 7;
        const std::string strTime = i % 3 == 0 ? "[Time=" + std::string(hour(rng) < 10 ? "0" : "") +
                                                     std::to_string(hour(rng)) + ":15PM;000-Alarm.wav]0"
                                               : "";
        (nFrequency == FREQ_ONCE ? doc.m_arrOneTime : doc.m_arrPeriodic)
            .push_back(std::make_unique<CEvent>(year(rng), month(rng), day(rng) % 29 + 1, advance(rng),
                                                "event " + std::to_string(i), nFrequency, i % 7 != 0, strTime,
                                                i % 5 == 0 ? "[Wave=Bell.wav" : "",
                                                nFrequency == FREQ_OTHER ? arrCodes[i % 7] : 0));
    }
}

struct SResult {
    int nToday, nTotal, nAlarms;
    std::vector<std::string> arrShown; // date line and note line of every entry
    std::vector<std::string> arrAlarms;
    std::deque<std::string> arrQueue;
    std::string strDateLine, strNoteLine;
    std::vector<std::string> arrMessages;
    bool operator==(const SResult&) const = default;
};

class StreamedBuild : public ::testing::Test {
protected:
    void SetUp() override {
        m_strFolder =
            (std::filesystem::temp_directory_path() / ("streamed-build-" + std::to_string(::getpid())))
                .string() +
            "/";
        std::filesystem::create_directories(m_strFolder + "Sounds");
        m_profile = std::make_unique<CProfile>(m_strFolder + "Zelto.ini");
        FillMixed(m_source);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_strFolder);
        ::unsetenv("TZ");
        ::tzset();
    }

    static SResult Collect(const CPirkoEngine& engine, const FakeMessageSink& messages) {
        SResult r{engine.State().m_nToday,
                  engine.State().m_nTotal,
                  engine.State().m_nAlarms,
                  {},
                  {},
                  engine.State().m_arrSoundQueue,
                  engine.State().m_strDateLine,
                  engine.State().m_strNoteLine,
                  messages.Texts()};
        for (const SAlarm& alarm : engine.State().m_arrAlarms)
            r.arrAlarms.push_back(alarm.Text());
        for (const CEvent* p : engine.State().m_listShown)
            r.arrShown.push_back(std::to_string(p->m_nYear) + "-" + std::to_string(p->m_nMonth) + "-" +
                                 std::to_string(p->m_nDay) + " " + p->m_strNote);
        return r;
    }

    SResult Whole(std::time_t now) {
        CEventDocument doc;
        doc.LoadBytes(m_source.SaveBytes());
        const CFixedClock clock(now);
        FakeMessageSink messages;
        FakeSoundService sounds;
        FakeShell shell;
        FakeNotifierWindow window;
        CPirkoEngine engine(doc, *m_profile, clock, messages, sounds, shell, window, m_strFolder);
        engine.OnInitialUpdate();
        return Collect(engine, messages);
    }

    // The build read from the file, which keeps in its document only the events it refers to.
    SResult FromFile(std::time_t now) {
        const std::string strPath = m_strFolder + "Events.zlt";
        {
            FakeMessageSink saving;
            EXPECT_TRUE(m_source.OnSaveDocument(strPath, saving));
        }
        CEventDocument kept;
        const CFixedClock clock(now);
        FakeMessageSink messages;
        FakeSoundService sounds;
        FakeShell shell;
        FakeNotifierWindow window;
        CPirkoEngine engine(kept, *m_profile, clock, messages, sounds, shell, window, m_strFolder);
        EXPECT_TRUE(engine.BuildFromFile(strPath, CPirkoEngine::EDamagedFile::BuildNothing));
        // Every event kept is shown or became an alarm; every shown entry lives in the document.
        std::set<const CEvent*> setKept,
            setShown(engine.State().m_listShown.begin(), engine.State().m_listShown.end());
        for (const EventList* pList : {&kept.m_arrOneTime, &kept.m_arrPeriodic})
            for (const auto& p : *pList)
                setKept.insert(p.get());
        EXPECT_TRUE(std::includes(setKept.begin(), setKept.end(), setShown.begin(), setShown.end()));
        EXPECT_LE(setKept.size(), setShown.size() + engine.State().m_arrAlarms.size());
        return Collect(engine, messages);
    }

    std::string m_strFolder;
    std::unique_ptr<CProfile> m_profile;
    CEventDocument m_source;
};

TEST_F(StreamedBuild, GivesTheWholeBuildsResultsKeepingOnlyWhatItRefersTo) {
    struct SMoment {
        int y, m, d, h, mi;
    };
    for (const char* pszZone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        ::setenv("TZ", pszZone, 1);
        ::tzset();
        for (const SMoment& at :
             {SMoment{2026, 6, 15, 10, 0}, SMoment{2026, 3, 29, 1, 30}, SMoment{2026, 10, 25, 23, 59},
              SMoment{2026, 4, 5, 12, 0}, SMoment{2028, 2, 29, 0, 0}, SMoment{2026, 12, 31, 20, 0}}) {
            std::tm tm{};
            tm.tm_year = at.y - 1900;
            tm.tm_mon = at.m - 1;
            tm.tm_mday = at.d;
            tm.tm_hour = at.h;
            tm.tm_min = at.mi;
            tm.tm_isdst = -1;
            const std::time_t now = std::mktime(&tm);
            SCOPED_TRACE(std::string(pszZone) + " " + std::to_string(at.y) + "-" + std::to_string(at.m) +
                         "-" + std::to_string(at.d));
            const SResult whole = Whole(now);
            EXPECT_GT(whole.nTotal, 0);
            EXPECT_GT(whole.nAlarms + static_cast<int>(whole.arrQueue.size()), 0);
            EXPECT_FALSE(whole.arrMessages.empty()); // the frequency outside 1..4
            EXPECT_TRUE(FromFile(now) == whole);
        }
    }
}

} // namespace
