// The presentation tick: stepping, cycles, the end to the tray or to closing, background-only counting,
// manual stepping, the change of date and the periodic notification.
#include "EngineFixture.h"

namespace {

// One row of the cycle table: how many events to list, the four settings written before the build,
// whether the engine is then told it is in the background, and what up to twelve ticks after the
// build should show and how they end.
struct SCycleCase {
    const char* pszName;
    int nEntries;
    int nCycles;
    bool bAutoClosing, bAutoMinimize, bBackgroundOnly, bInBackground;
    // Entry shown at each tick (0: the empty list's "Nothing"), then "min", "close" or "" (never ends).
    std::vector<int> arrShown;
    std::string strEnd;
};

// Read against the first row: the build shows entry 1, the ticks show 2, 3, 1, 2, 3, and the next
// tick posts the minimize, so two cycles of three are six showings counting the build's; with
// AutoMinimize off the end is a close instead.
const SCycleCase kCycleCases[] = {
    {"ThreeEntriesTwoCyclesToTray", 3, 2, true, true, false, false, {2, 3, 1, 2, 3}, "min"},
    {"SingleEntryThreeCycles", 1, 3, true, true, false, false, {1, 1}, "min"},
    {"EmptyListClosesAtTheCyclesTick", 0, 3, true, false, false, false, {0, 0}, "close"},
    {"NoAutoClosingNeverEnds", 2, 1, false, true, false, false, {2, 1, 2, 1, 2, 1, 2}, ""},
    {"BackgroundOnlyActiveNeverEnds", 2, 1, true, true, true, false, {2, 1, 2, 1, 2, 1, 2}, ""},
    {"BackgroundOnlyInBackgroundCounts", 2, 2, true, false, true, true, {2, 1, 2}, "close"},
};

class CycleTest : public EngineTest, public ::testing::WithParamInterface<SCycleCase> {};

TEST_P(CycleTest, StepsWrapsAndEnds) {
    const SCycleCase& c = GetParam();
    Set("Cycles", c.nCycles);
    Set("Autoclosing", c.bAutoClosing);
    Set("AutoMinimize", c.bAutoMinimize);
    Set("Background", c.bBackgroundOnly);
    Set("Sound", 0);
    for (int i = 1; i <= c.nEntries; ++i)
        Add(2026, 1, 1, 0, "entry " + std::to_string(i));
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    engine.SetInBackground(c.bInBackground);
    // The build's own showing is checked here and kept out of arrShown, which gathers only what
    // ticks add.
    EXPECT_EQ(m_window.m_arrShown.back().nCurrent, c.nEntries > 0 ? 1 : 0);

    std::vector<int> arrShown;
    std::string strEnd;
    // Each tick first moves the fake clock on by three seconds; the loop stops at the first end or
    // after twelve ticks.
    for (int nTick = 0; nTick < 12 && strEnd.empty(); ++nTick) {
        const std::size_t nBefore = m_window.m_arrShown.size();
        m_clock.Advance(3);
        engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
        // The counts are cumulative, but the loop stops at the first end, so a nonzero count means
        // this tick ended it; a tick that shows nothing new adds nothing.
        if (m_window.Count("PostMinimize"))
            strEnd = "min";
        else if (m_window.Count("PostClose"))
            strEnd = "close";
        else if (m_window.m_arrShown.size() > nBefore)
            arrShown.push_back(m_window.m_arrShown.back().nCurrent);
    }
    // A never-ending row lists fewer entries than twelve ticks gather, so arrShown is cut to the
    // row's length; resize would pad with zeros if fewer were gathered.
    if (c.strEnd.empty())
        arrShown.resize(c.arrShown.size());
    EXPECT_EQ(arrShown, c.arrShown);
    EXPECT_EQ(strEnd, c.strEnd);
}

INSTANTIATE_TEST_SUITE_P(Presentation, CycleTest, ::testing::ValuesIn(kCycleCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

// With one entry and one cycle, the first tick after the build already posts the minimize.
TEST_F(EngineTest, InTrayShowsNothingAndComingBackMeetsTheWrapRule) {
    Set("Cycles", 1);
    Set("Background", 0);
    Add(2026, 1, 1, 0, "only");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    ASSERT_EQ(m_window.Count("PostMinimize"), 1);
    engine.SetInTray(true); // what the frame does on minimizing
    const std::size_t nShown = m_window.m_arrShown.size();
    // In the tray a tick neither presents anything nor minimizes again.
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.m_arrShown.size(), nShown);
    EXPECT_EQ(m_window.Count("PostMinimize"), 1);

    engine.SetInTray(false); // restored by the user: the cycle counter is spent, so it ends at once
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.Count("PostMinimize"), 2);
}

// With Automated off the arrows move the shown entry one step and stop at both ends; the lambda
// returns the newly shown entry, or 0 when nothing new was shown.
TEST_F(EngineTest, ManualSteppingWithTheArrows) {
    Set("Automated", 0);
    for (const char* psz : {"one", "two", "three"})
        Add(2026, 1, 1, 0, psz);
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    EXPECT_EQ(engine.State().m_nCurrent, 1);
    auto shownAfter = [&](int nDelta) {
        const std::size_t nBefore = m_window.m_arrShown.size();
        engine.OnDeltaPos(nDelta);
        return m_window.m_arrShown.size() > nBefore ? m_window.m_arrShown.back().nCurrent : 0;
    };
    EXPECT_EQ(shownAfter(-1), 0) << "upper arrow on entry 1 shows nothing new";
    EXPECT_EQ(shownAfter(+1), 2);
    EXPECT_EQ(shownAfter(+1), 3);
    EXPECT_EQ(shownAfter(+1), 0) << "lower arrow on the last entry shows nothing new";
    EXPECT_EQ(shownAfter(-1), 2);

    const std::size_t nBefore = m_window.m_arrShown.size();
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER); // manual mode: the tick presents nothing
    EXPECT_EQ(m_window.m_arrShown.size(), nBefore);
}

TEST_F(EngineTest, ArrowsStopALoopingAlarmAndDoNothingElseWhenAutomated) {
    Add(2026, 1, 1, 0, "one");
    // The trailing 1 of the tag makes this alarm loop; as the only alarm it is the one
    // FireAlarm(0) takes.
    Add(2026, 1, 1, 0, "two", FREQ_ONCE, "[Time=11:00AM;000-Wake.wav]1");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 10));
    engine.FireAlarm(0); // the continuous alarm of "two"
    ASSERT_TRUE(engine.State().m_bLooping);
    const std::size_t nBefore = m_window.m_arrShown.size();
    // Automated, an arrow shows nothing new and only stops the loop, the last sound call being a
    // Stop.
    engine.OnDeltaPos(+1);
    EXPECT_EQ(m_window.m_arrShown.size(), nBefore);
    EXPECT_FALSE(engine.State().m_bLooping);
    EXPECT_EQ(m_sounds.m_arrCalls.back().kind, FakeSoundService::EKind::Stop);

    engine.FireAlarm(0);
    ASSERT_TRUE(engine.State().m_bLooping);
    engine.OnEditFocus();
    EXPECT_FALSE(engine.State().m_bLooping);
    EXPECT_EQ(m_window.m_nFocusSpin, 2);
}

// Built at 23:59 the event of 2 January is not yet counted; only the first tick of the new date
// asks for a reload, after which the event counts as today.
TEST_F(EngineTest, ChangeOfDateReloadsAndRebuildsForTheNewDay) {
    Add(2026, 1, 2, 0, "tomorrow");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 23, 59));
    EXPECT_EQ(engine.State().m_nTotal, 0);
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.Count("Reload"), 0);
    m_clock.Set(LocalAt(2026, 1, 2, 0, 0));
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.Count("Reload"), 1);
    EXPECT_EQ(engine.State().m_nTotal, 1);
    EXPECT_EQ(engine.State().m_nToday, 1);
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.Count("Reload"), 1);
}

// Times are hhmm numbers and minutes carry into hours: 959 plus 15 gives 1014, and 2330 plus 120
// passes midnight to 130 with the tomorrow flag set.
TEST_F(EngineTest, ScheduleNextNotifyAddsTheMinutesAndWrapsAtMidnight) {
    struct {
        int nMinutes, nNow, nNext;
        bool bTomorrow;
    } const cases[] = {{120, 1000, 1200, false}, {90, 1045, 1215, false}, {15, 959, 1014, false},
                       {120, 2330, 130, true},   {30, 2345, 15, true},    {600, 1800, 400, true}};
    for (const auto& c : cases) {
        Set("Minutes", c.nMinutes);
        Build(LocalAt(2026, 1, 1, 10));
        m_engine->ScheduleNextNotify(c.nNow);
        EXPECT_EQ(m_engine->State().m_nNextNotify, c.nNext) << c.nNow << " + " << c.nMinutes;
        EXPECT_EQ(m_engine->State().m_bNextNotifyTomorrow, c.bTomorrow);
    }
}

// Built at 23:30 with 120 minutes, the next notice is 0130 of tomorrow.
TEST_F(EngineTest, PeriodicNotificationAcrossMidnight) {
    Set("Periodic Notify", 1);
    Set("Minutes", 120);
    Add(2026, 1, 2, 3, "soon");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 23, 30));
    EXPECT_EQ(engine.State().m_nNextNotify, 130);
    engine.SetInTray(true);
    m_sounds.m_arrCalls.clear();

    m_clock.Set(LocalAt(2026, 1, 1, 23, 45)); // 2345 is later than 0130, but 0130 is tomorrow's
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.Count("Restore"), 0);

    m_clock.Set(LocalAt(2026, 1, 2, 0, 0)); // the reload at the change of date schedules afresh
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.Count("Reload"), 1);
    EXPECT_EQ(engine.State().m_nNextNotify, 200);
    EXPECT_EQ(m_window.Count("Restore"), 0);

    // Back in the tray, the notice comes at 2:00 and not a minute earlier; it takes the engine out
    // of the tray, schedules 400 and plays the count sound for the one listed entry.
    engine.SetInTray(true);
    m_clock.Set(LocalAt(2026, 1, 2, 1, 59));
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.Count("Restore"), 0);
    m_clock.Set(LocalAt(2026, 1, 2, 2, 0));
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_window.Count("Restore"), 1);
    EXPECT_FALSE(engine.State().m_bInTray);
    EXPECT_EQ(engine.State().m_nNextNotify, 400);
    EXPECT_EQ(m_sounds.Paths(FakeSoundService::EKind::Async).back(), Sound("1.wav"));
}

// Neither a notice skipped through SetPeriodicActive(false) nor the setting turned off brings a
// restore ten hours later.
TEST_F(EngineTest, SkippedOrDisabledPeriodicNotificationNeverComes) {
    for (const bool bSkip : {true, false}) {
        Set("Periodic Notify", bSkip ? 1 : 0);
        CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 8));
        if (bSkip)
            engine.SetPeriodicActive(false);
        m_clock.Set(LocalAt(2026, 1, 1, 18));
        engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
        EXPECT_EQ(m_window.Count("Restore"), 0);
    }
}

} // namespace
