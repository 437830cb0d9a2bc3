// The daily build: which events are listed and counted, the count sound, event sounds by Patience mode,
// the sound queue and "Once a day".
#include "EngineFixture.h"

namespace {

using EKind = FakeSoundService::EKind;

// One listing case: an event's date, its days of notice, frequency, code and notify flag, with the
// counts expected from a build at 10:00 UTC on 1 January 2026.
struct SListCase {
    const char* pszName;
    int nYear, nMonth, nDay, nAdvance, nFreq, nCode;
    bool bNotify;
    // nListed also equals m_nTotal, because an event occurring twice in the window is listed
    // twice.
    int nListed; // entries in the presentation list
    int nToday;  // counted as occurring today
};

// Today is Thursday 1 January 2026, 10:00 UTC.
const SListCase kListCases[] = {
    {"OnceToday", 2026, 1, 1, 0, FREQ_ONCE, 0, true, 1, 1},
    {"OnceYesterdayLongNotice", 2025, 12, 31, 5, FREQ_ONCE, 0, true, 0, 0},
    {"OnceExactlyAdvanceAhead", 2026, 1, 4, 3, FREQ_ONCE, 0, true, 1, 0},
    {"OnceBeyondAdvance", 2026, 1, 5, 3, FREQ_ONCE, 0, true, 0, 0},
    {"NotifyOffCountsNowhere", 2026, 1, 1, 0, FREQ_ONCE, 0, false, 0, 0},
    {"WeeklyOwnWeekdayAdvance7", 2026, 1, 8, 7, FREQ_WEEKLY, 0, true, 1, 1},
    {"WeeklyTwoDaysAheadAdvance7", 2026, 1, 3, 7, FREQ_WEEKLY, 0, true, 0, 0},
    {"WeeklyTwoDaysAheadAdvance9", 2026, 1, 3, 9, FREQ_WEEKLY, 0, true, 1, 0},
    {"WeeklyThreeDaysAheadAdvance9", 2026, 1, 4, 9, FREQ_WEEKLY, 0, true, 0, 0},
    {"WeeklyNotifyOff", 2026, 1, 1, 7, FREQ_WEEKLY, 0, false, 0, 0},
    {"MonthlyTwiceIn40Days", 2026, 1, 5, 40, FREQ_MONTHLY, 0, true, 2, 0},
    {"MonthlyToday", 2026, 1, 1, 0, FREQ_MONTHLY, 0, true, 1, 1},
    {"MonthlyOutsideNotice", 2026, 1, 10, 3, FREQ_MONTHLY, 0, true, 0, 0},
    {"AnnualWithinNotice", 2026, 1, 10, 9, FREQ_ANNUALY, 0, true, 1, 0},
    {"AnnualOutsideNotice", 2026, 1, 10, 8, FREQ_ANNUALY, 0, true, 0, 0},
    {"OtherDailyWhateverItsDate", 2026, 3, 1, 0, FREQ_OTHER, 1, true, 1, 1},
    {"OtherEveryTwoWeeksToday", 2026, 1, 1, 0, FREQ_OTHER, 1022, true, 1, 1},
    {"OtherEveryTwoWeeksBeyondNotice", 2026, 1, 8, 6, FREQ_OTHER, 1022, true, 0, 0},
    {"OtherEveryTwoWeeksWithinNotice", 2026, 1, 8, 7, FREQ_OTHER, 1022, true, 1, 0},
};

class ListingTest : public EngineTest, public ::testing::WithParamInterface<SListCase> {};

// Each case adds one event and builds at 10:00. For example, 4 January with 3 days of notice is
// listed but not today, while 5 January is one day too far. A monthly event on the 5th with 40
// days of notice lists both 5 January and 5 February.
TEST_P(ListingTest, ListsAndCountsByFrequency) {
    const SListCase& c = GetParam();
    Add(c.nYear, c.nMonth, c.nDay, c.nAdvance, "e", c.nFreq, "", "", c.nCode, c.bNotify);
    const CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    EXPECT_EQ(engine.State().m_nTotal, c.nListed);
    EXPECT_EQ(static_cast<int>(engine.State().m_listShown.size()), c.nListed);
    EXPECT_EQ(engine.State().m_nToday, c.nToday);
}

// Each instance is named after its case's pszName.
INSTANTIATE_TEST_SUITE_P(Frequencies, ListingTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

// One-time events come first and periodic ones after, each group in the order added. That puts
// once-b before once-a, and the monthly event's two occurrences side by side. Today's count of 2
// is once-a plus the daily event.
TEST_F(EngineTest, ListsOneTimeThenPeriodicInDocumentOrderWithDoubleEntriesAdjacent) {
    Add(2026, 1, 5, 40, "monthly", FREQ_MONTHLY);
    Add(2026, 1, 2, 3, "once-b");
    Add(2026, 3, 1, 0, "daily", FREQ_OTHER, "", "", 1);
    Add(2026, 1, 1, 0, "once-a");
    Build(LocalAt(2026, 1, 1, 10));
    EXPECT_EQ(ShownNotes(), (std::vector<std::string>{"once-b", "once-a", "monthly", "monthly", "daily"}));
    EXPECT_EQ(m_engine->State().m_nToday, 2);
}

// The test expects 99 entries, meaning the scan stops after a bounded span instead of walking 2^31
// - 1 days.
TEST_F(EngineTest, DamagedHugeNoticeWindowIsLookedAtOverItsFirst3000Days) {
    // 2^31 - 1 days of notice would make the MONTHLY day scan run without end.
    Add(2026, 1, 5, 2147483647, "damaged", FREQ_MONTHLY);
    Build(LocalAt(2026, 1, 1, 10));
    EXPECT_EQ(m_engine->State().m_nTotal, 99); // the 5ths among 1 January 2026 and the 3000 days after it
}

// In this zone a notice of N days does not reach an event N days ahead across the 25-hour autumn
// night, so nothing is listed. Across the 23-hour spring night, 1 day of notice still reaches the
// next day, while 0 days does not.
TEST_F(EngineTest, DaylightSavingShiftsTheNoticeWindowByItsHour) {
    SetTimeZone("Europe/Berlin");
    // Clocks go back in the night to Sunday 25 October 2026: noon to noon across it is 25 hours.
    Add(2026, 10, 26, 2, "after fall back, 2 days");
    Add(2026, 10, 25, 1, "after fall back, 1 day");
    Add(2026, 10, 27, 3, "after fall back, 3 days");
    Build(LocalAt(2026, 10, 24, 9));
    EXPECT_TRUE(ShownNotes().empty());

    // Clocks go forward in the night to Sunday 29 March 2026: 23 hours, which still count as a day.
    m_file.DeleteContents();
    Add(2026, 3, 29, 1, "after spring forward, 1 day");
    Add(2026, 3, 29, 0, "after spring forward, 0 days");
    Build(LocalAt(2026, 3, 28, 9));
    EXPECT_EQ(ShownNotes(), std::vector<std::string>{"after spring forward, 1 day"});
}

// Before the build the form shows the "Processing..." placeholder. After a build with no events it
// shows "Nothing" with 0 of 0. The frame is fitted to the form once.
TEST_F(EngineTest, FormShowsPlaceholdersBeforeTheBuildAndNothingOnAnEmptyList) {
    Build(LocalAt(2026, 1, 1, 10));
    ASSERT_GE(m_window.m_arrShown.size(), 2u);
    const auto& first = m_window.m_arrShown.front();
    EXPECT_EQ(first.strDateLine, "Processing...");
    EXPECT_EQ(first.strNoteLine, "Just a moment.");
    EXPECT_EQ(first.nCurrent, 0);
    const auto& last = m_window.m_arrShown.back();
    EXPECT_EQ(last.strDateLine, "Nothing");
    EXPECT_EQ(last.strNoteLine, "Nothing for today");
    EXPECT_EQ(last.nCurrent, 0);
    EXPECT_EQ(last.nTotal, 0);
    EXPECT_EQ(m_window.Count("FitFrameToForm"), 1);
}

// The build shows entry 1 at once and points m_nCurrent at 2, so the next cycle tick shows the
// second entry. The cycle timer runs at 3000 ms here.
TEST_F(EngineTest, ShowsEntryOneAndStartsThePresentationTimerOnce) {
    Add(2026, 1, 1, 0, "first");
    Add(2026, 1, 2, 5, "second");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    EXPECT_EQ(m_window.m_arrShown.back().nCurrent, 1);
    EXPECT_EQ(m_window.m_arrShown.back().strNoteLine, "first");
    EXPECT_EQ(engine.State().m_nCurrent, 2); // the next tick shows entry 2
    EXPECT_EQ(m_window.m_mapTimers.at(CPirkoEngine::CYCLE_TIMER), 3000);

    // A reload must not start a second timer or fit the frame again, though focus goes back to the
    // spin control once more.
    Rebuild(); // a reload: no second timer, no second frame fit
    EXPECT_EQ(m_window.Count("SetTimer 1"), 1);
    EXPECT_EQ(m_window.Count("FitFrameToForm"), 1);
    EXPECT_GE(m_window.m_nFocusSpin, 2);
}

// When automated, the step is in seconds, with 0 taken as 1 second, for example 7 giving 7000 ms.
// Otherwise the timer runs at 30000 ms whatever the step.
TEST_F(EngineTest, TimerStepFollowsSettings) {
    struct {
        int nAutomated, nStep, nExpectedMs;
    } const cases[] = {{1, 3, 3000}, {1, 0, 1000}, {1, 7, 7000}, {0, 7, 30000}};
    for (const auto& c : cases) {
        Set("Automated", c.nAutomated);
        Set("Timer_step", c.nStep);
        m_window.m_mapTimers.clear();
        Build(LocalAt(2026, 1, 1, 10));
        EXPECT_EQ(m_window.m_mapTimers[CPirkoEngine::CYCLE_TIMER], c.nExpectedMs)
            << "automated " << c.nAutomated << " step " << c.nStep;
    }
}

// Counts 0 to 9 play "<n>.wav" and anything above 9 plays "9plus.wav", async with the default
// alert allowed.
TEST_F(EngineTest, CountSoundNamesTheCountUpToNine) {
    Build(LocalAt(2026, 1, 1, 10));
    const std::pair<int, const char*> cases[] = {{0, "0.wav"}, {1, "1.wav"},      {5, "5.wav"},
                                                 {9, "9.wav"}, {10, "9plus.wav"}, {42, "9plus.wav"}};
    for (const auto& [n, pszName] : cases) {
        m_sounds.m_arrCalls.clear();
        m_engine->PlayCountSound(n, false);
        ASSERT_EQ(m_sounds.m_arrCalls.size(), 1u);
        EXPECT_EQ(m_sounds.m_arrCalls[0].strPath, Sound(pszName));
        EXPECT_EQ(m_sounds.m_arrCalls[0].kind, EKind::Async);
        EXPECT_TRUE(m_sounds.m_arrCalls[0].bDefaultAlert) << "a count sound may fall back to the alert";
    }
}

// The name on disk, with its case, is the path played.
TEST_F(EngineTest, CountSoundFileIsFoundWithoutRegardToCase) {
    std::ofstream(m_dir / "Sounds" / "9PLUS.WAV") << "x";
    Build(LocalAt(2026, 1, 1, 10));
    m_sounds.m_arrCalls.clear();
    m_engine->PlayCountSound(12, false);
    EXPECT_EQ(m_sounds.m_arrCalls.at(0).strPath, Sound("9PLUS.WAV"));
}

// With two events the count sound is "2.wav". Patience 0 and 2 play it synchronously, so the build
// waits for it, and patience 1 plays it async. A reload plays no count sound in any mode.
TEST_F(EngineTest, FirstBuildPlaysTheCountSoundWaitingOutsideOneAfterAnother) {
    Add(2026, 1, 1, 0, "a");
    Add(2026, 1, 1, 0, "b");
    struct {
        int nPatience;
        EKind kind;
    } const cases[] = {{0, EKind::Sync}, {1, EKind::Async}, {2, EKind::Sync}};
    for (const auto& c : cases) {
        m_profile->WriteProfileInt("Default", "Patience", c.nPatience);
        m_sounds.m_arrCalls.clear();
        Build(LocalAt(2026, 1, 1, 10));
        ASSERT_EQ(m_sounds.m_arrCalls.size(), 1u) << "patience " << c.nPatience;
        EXPECT_EQ(m_sounds.m_arrCalls[0].kind, c.kind);
        EXPECT_EQ(m_sounds.m_arrCalls[0].strPath, Sound("2.wav"));

        m_sounds.m_arrCalls.clear();
        Rebuild(); // reloads play no count sound
        EXPECT_TRUE(m_sounds.m_arrCalls.empty());
    }
}

// With Sound at 0, nothing plays and nothing is queued, even for an event with its own sound.
TEST_F(EngineTest, SoundsOffPlaysNothing) {
    Set("Sound", 0);
    Add(2026, 1, 1, 0, "a", FREQ_ONCE, "", "[Wave=a.wav");
    Build(LocalAt(2026, 1, 1, 10));
    EXPECT_TRUE(m_sounds.m_arrCalls.empty());
    EXPECT_TRUE(m_engine->State().m_arrSoundQueue.empty());
}

// In the one-after-another mode, only events with a sound tag join the queue, in list order, so
// "quiet" adds nothing. A 500 ms queue timer drains the queue.
TEST_F(EngineTest, OneAfterAnotherQueuesEventSoundsBehindTheCountSound) {
    Add(2026, 1, 1, 0, "a", FREQ_ONCE, "", "[Wave=a.wav");
    Add(2026, 1, 1, 0, "quiet");
    Add(2026, 1, 1, 0, "b", FREQ_ONCE, "", "[Wave=b.wav");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    EXPECT_EQ(std::vector<std::string>(engine.State().m_arrSoundQueue.begin(),
                                       engine.State().m_arrSoundQueue.end()),
              (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(m_window.m_mapTimers.at(CPirkoEngine::QUEUE_TIMER), 500);

    // A queued sound starts only when the output is free. Each refused tick leaves the queue as it
    // was. The tick that plays the last sound also kills the timer and zeroes m_nQueueTimer.
    engine.OnTimer(CPirkoEngine::QUEUE_TIMER); // the count sound still plays: refused, a.wav waits
    EXPECT_EQ(engine.State().m_arrSoundQueue.size(), 2u);
    m_sounds.FinishCurrent();
    engine.OnTimer(CPirkoEngine::QUEUE_TIMER);
    engine.OnTimer(CPirkoEngine::QUEUE_TIMER); // a.wav plays: b.wav waits
    m_sounds.FinishCurrent();
    engine.OnTimer(CPirkoEngine::QUEUE_TIMER);
    EXPECT_EQ(m_sounds.Paths(EKind::NoStop), (std::vector<std::string>{Sound("a.wav"), Sound("b.wav")}));
    EXPECT_TRUE(engine.State().m_arrSoundQueue.empty());
    EXPECT_EQ(m_window.m_mapTimers.count(CPirkoEngine::QUEUE_TIMER), 0u);
    EXPECT_EQ(engine.State().m_nQueueTimer, 0u);

    // Showing the events plays nothing more in this mode.
    m_sounds.m_arrCalls.clear();
    // In this mode the queue took the event sounds, so later showings play nothing.
    engine.ShowEvent(1);
    engine.ShowEvent(3);
    EXPECT_TRUE(m_sounds.m_arrCalls.empty());
}

// The unplayable head is never removed, so it blocks b.wav behind it and keeps the queue timer
// running.
TEST_F(EngineTest, QueuedSoundThatCannotPlayHoldsTheOthers) {
    Add(2026, 1, 1, 0, "a", FREQ_ONCE, "", "[Wave=missing.wav");
    Add(2026, 1, 1, 0, "b", FREQ_ONCE, "", "[Wave=b.wav");
    m_sounds.Unplayable(Sound("missing.wav"));
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    m_sounds.FinishCurrent();
    for (int i = 0; i < 5; ++i)
        engine.OnTimer(CPirkoEngine::QUEUE_TIMER);
    EXPECT_EQ(engine.State().m_arrSoundQueue.front(), "missing.wav");
    EXPECT_EQ(engine.State().m_arrSoundQueue.size(), 2u);
    EXPECT_TRUE(m_sounds.Paths(EKind::NoStop).empty());
    EXPECT_EQ(m_window.m_mapTimers.count(CPirkoEngine::QUEUE_TIMER), 1u);

    // A reload empties the queue. The old timer's next tick then finds nothing and only kills
    // itself.
    Rebuild(); // a reload empties the queue; its next tick only stops the timer
    engine.OnTimer(CPirkoEngine::QUEUE_TIMER);
    EXPECT_EQ(m_window.m_mapTimers.count(CPirkoEngine::QUEUE_TIMER), 0u);
}

// Patience 0 plays the event's sound async with no alert fallback as soon as it is shown. It then
// clears the event's wave tag, so a later showing stays silent.
TEST_F(EngineTest, InterruptingPlaysAtFirstShowingOnly) {
    m_profile->WriteProfileInt("Default", "Patience", 0);
    Add(2026, 1, 1, 0, "a", FREQ_ONCE, "", "[Wave=a.wav");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    EXPECT_EQ(m_sounds.Paths(EKind::Async), std::vector<std::string>{Sound("a.wav")});
    EXPECT_FALSE(m_sounds.m_arrCalls.back().bDefaultAlert);
    EXPECT_TRUE(engine.State().m_arrSoundQueue.empty());
    engine.ShowEvent(1);
    EXPECT_EQ(m_sounds.Paths(EKind::Async).size(), 1u);
    EXPECT_TRUE(m_doc.m_arrOneTime[0]->m_strWaveTag.empty());
}

// Patience 2 plays an event's sound only if the output is free, and clears the tag only when it
// does. A busy output leaves the tag for a later showing.
TEST_F(EngineTest, VeryPatientRetriesAtALaterShowing) {
    m_profile->WriteProfileInt("Default", "Patience", 2);
    Add(2026, 1, 1, 0, "a", FREQ_ONCE, "", "[Wave=a.wav");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    // The build waited for the count sound to end, so entry 1 found the output free.
    EXPECT_EQ(m_sounds.Paths(EKind::NoStop), std::vector<std::string>{Sound("a.wav")});
    EXPECT_TRUE(m_doc.m_arrOneTime[0]->m_strWaveTag.empty());

    Add(2026, 1, 1, 0, "b", FREQ_ONCE, "", "[Wave=b.wav");
    Rebuild();
    m_sounds.SetPlaying(true);
    engine.ShowEvent(2);
    EXPECT_EQ(m_doc.m_arrOneTime[1]->m_strWaveTag, "[Wave=b.wav") << "refused: kept for the next showing";
    m_sounds.SetPlaying(false);
    engine.ShowEvent(2);
    EXPECT_EQ(m_sounds.Paths(EKind::NoStop).back(), Sound("b.wav"));
    EXPECT_TRUE(m_doc.m_arrOneTime[1]->m_strWaveTag.empty());
}

// With "Sound Once", the first build of a day stamps month*100+day, here 1214, and keeps sounds
// on. Any later build whose date matches the stamp turns them off, and since the stamp has no
// year, the same date a year later matches too.
TEST_F(EngineTest, OnceADayStampsTheDayAndSilencesLaterStarts) {
    Set("Sound Once", 1);
    Add(2026, 1, 1, 0, "a", FREQ_ONCE, "", "[Wave=a.wav");
    Build(LocalAt(2026, 12, 14, 8));
    EXPECT_EQ(m_profile->GetProfileInt("startup", "Today", 0), 1214);
    EXPECT_TRUE(m_engine->State().m_bSound);
    EXPECT_FALSE(m_sounds.m_arrCalls.empty());

    Rebuild(); // a reload on the same day switches sounds off too
    EXPECT_FALSE(m_engine->State().m_bSound);

    m_sounds.m_arrCalls.clear();
    Build(LocalAt(2027, 12, 14, 8)); // the stamp has no year: a year later it still matches
    EXPECT_FALSE(m_engine->State().m_bSound);
    EXPECT_TRUE(m_sounds.m_arrCalls.empty());
    EXPECT_TRUE(m_engine->State().m_arrSoundQueue.empty());

    Build(LocalAt(2027, 12, 15, 8));
    EXPECT_TRUE(m_engine->State().m_bSound);
    EXPECT_EQ(m_profile->GetProfileInt("startup", "Today", 0), 1215);
}

// At 23:59 the day is stamped 1214 and sounds are on. The midnight tick reloads, stamps 1215 and
// turns sounds off, so the following ticks play nothing for the daily event.
TEST_F(EngineTest, OnceADayKeepsSoundsOffAfterMidnight) {
    Set("Sound Once", 1);
    m_profile->WriteProfileInt("Default", "Patience", 0);
    Add(2026, 1, 1, 0, "every day", FREQ_OTHER, "", "[Wave=a.wav", 1);
    CPirkoEngine& engine = Build(LocalAt(2026, 12, 14, 23, 59));
    EXPECT_TRUE(engine.State().m_bSound);
    m_sounds.m_arrCalls.clear();
    m_clock.Set(LocalAt(2026, 12, 15, 0, 0));
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER); // the change of date reloads
    ASSERT_EQ(m_window.Count("Reload"), 1);
    EXPECT_EQ(m_profile->GetProfileInt("startup", "Today", 0), 1215);
    EXPECT_FALSE(engine.State().m_bSound);
    for (int i = 0; i < 3; ++i)
        engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    // The streamed path is read only when the check fails, that is, only when the list is not
    // empty.
    EXPECT_TRUE(m_sounds.m_arrCalls.empty()) << m_sounds.m_arrCalls.front().strPath;
}

// The engine is built by hand so that SetWriteSettings(false) comes before the build. The stamp
// then stays 0 and the settings file keeps its write time. The snapshot hook is cleared and the
// fixture's engine dropped, so only this engine runs.
TEST_F(EngineTest, DryRunLeavesTheSettingsFileAlone) {
    Set("Sound Once", 1);
    const auto before = fs::last_write_time(m_strFolder + "Zelto.ini");
    m_clock.Set(LocalAt(2026, 12, 14, 8));
    CPirkoEngine engine(m_doc, *m_profile, m_clock, m_messages, m_sounds, m_shell, m_window, m_strFolder);
    m_engine.reset();
    engine.SetWriteSettings(false);
    m_window.m_fnSnapshot = nullptr;
    EXPECT_TRUE(engine.BuildFromFile(SaveFile(), CPirkoEngine::EDamagedFile::Abandon));
    EXPECT_EQ(m_profile->GetProfileInt("startup", "Today", 0), 0);
    EXPECT_EQ(fs::last_write_time(m_strFolder + "Zelto.ini"), before);
}

} // namespace
