// Sleep and wake: a clock that jumps between two ticks (or the power manager's word) makes the engine
// catch up: the change of date at once, the alarms that passed while asleep fired once each, late.
#include "EngineFixture.h"
#include "FakeAlarmListener.h"

namespace {

using Strings = std::vector<std::string>;

class WakeTest : public EngineTest {
protected:
    CPirkoEngine& Start(std::time_t now) {
        CPirkoEngine& engine = Build(now);
        engine.SetAlarmListener(&m_listener);
        return engine;
    }
    // Ticks every timer step from the clock's time up to and including the given moment.
    void TickUntil(std::time_t until) {
        while (m_clock.Now() < until) {
            m_clock.Advance(m_engine->State().m_nTimerStep);
            m_engine->OnTimer(CPirkoEngine::CYCLE_TIMER);
        }
    }
    void Tick() { m_engine->OnTimer(CPirkoEngine::CYCLE_TIMER); }

    FakeAlarmListener m_listener;
};

TEST_F(WakeTest, AlarmsThatPassedWhileAsleepFireOnceEachLateAndInOrder) {
    // By the tick's jump and by the power manager's word, which then needs no jump of its own.
    for (const bool bPowerManager : {false, true}) {
        SCOPED_TRACE(bPowerManager ? "power manager" : "clock jump");
        m_file.DeleteContents();
        m_listener.m_arrFired.clear();
        Add(2026, 3, 2, 0, "before", FREQ_ONCE, "[Time=09:00AM;000-a.wav]0");
        Add(2026, 3, 2, 0, "asleep one", FREQ_ONCE, "[Time=10:00AM;000-b.wav]0");
        Add(2026, 3, 2, 0, "asleep two", FREQ_ONCE, "[Time=11:20AM;030-c.wav]0"); // fires 10:50
        Add(2026, 3, 2, 0, "after", FREQ_ONCE, "[Time=12:00PM;000-d.wav]0");
        CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 8, 58));
        m_sounds.m_arrCalls.clear(); // the count sound
        TickUntil(LocalAt(2026, 3, 2, 9, 30));
        EXPECT_EQ(m_listener.m_arrFired, Strings{"900 before"});

        if (bPowerManager)
            engine.OnSleep();
        m_clock.Set(LocalAt(2026, 3, 2, 11, 30));
        if (bPowerManager) {
            engine.OnResume();
            EXPECT_EQ(AlarmTexts(engine.State()), (Strings{"1000!;0b.wav", "1050!;0c.wav", "1200;0d.wav"}));
        }
        Tick();
        EXPECT_EQ(m_listener.m_arrFired, (Strings{"900 before", "1000 asleep one late"}));
        // A reload between the two late ones keeps the one still due, and not the one before the sleep.
        m_window.m_arrCalls.clear();
        Rebuild();
        EXPECT_EQ(AlarmTexts(engine.State()), (Strings{"1050!;0c.wav", "1200;0d.wav"}));
        TickUntil(LocalAt(2026, 3, 2, 11, 31));
        EXPECT_EQ(m_listener.m_arrFired,
                  (Strings{"900 before", "1000 asleep one late", "1050 asleep two late"}));
        EXPECT_EQ(m_sounds.Paths(FakeSoundService::EKind::Async),
                  (Strings{Sound("a.wav"), Sound("b.wav"), Sound("c.wav")}));
        EXPECT_EQ(m_window.Count("Reload"), 0) << "the date did not change";
        TickUntil(LocalAt(2026, 3, 2, 12, 0));
        EXPECT_EQ(m_listener.m_arrFired.back(), "1200 after") << "on time, not late";
        m_sounds.m_arrCalls.clear();
    }
}

// A short sleep (less than the jump a tick notices by itself): the window of the catch-up runs from the
// last tick before the sleep to the wake, whether the first tick after the thaw or the power manager's
// word comes first; the ticks in between the word and the freeze are the machine's last ones.
TEST_F(WakeTest, AShortSleepMarksItsAlarmsLateWhicheverComesFirstTickOrWakeWord) {
    for (const bool bTickFirst : {true, false}) {
        SCOPED_TRACE(bTickFirst ? "tick first" : "wake word first");
        m_file.DeleteContents();
        m_listener.m_arrFired.clear();
        Add(2026, 3, 2, 0, "asleep", FREQ_ONCE, "[Time=09:31AM;000-a.wav]0");
        Add(2026, 3, 2, 0, "after", FREQ_ONCE, "[Time=09:33AM;000-b.wav]0");
        CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 9, 29));
        TickUntil(LocalAt(2026, 3, 2, 9, 30) + 54);
        engine.OnSleep();
        Tick();                                  // a tick between the word and the freeze, on time
        m_clock.Set(LocalAt(2026, 3, 2, 9, 32)); // slept for a minute
        if (bTickFirst) {
            Tick();
            engine.OnResume();
        } else {
            engine.OnResume();
            Tick();
        }
        EXPECT_EQ(m_listener.m_arrFired, Strings{"931 asleep late"});
        TickUntil(LocalAt(2026, 3, 2, 9, 33));
        EXPECT_EQ(m_listener.m_arrFired, (Strings{"931 asleep late", "933 after"}));
        m_sounds.m_arrCalls.clear();
    }
}

TEST_F(WakeTest, AJumpAcrossMidnightRunsTheChangeOfDateAndFiresTheNewDaysPassedAlarms) {
    m_window.m_fnReload = [this] { m_engine->ReloadFile(SaveFile()); };
    Add(2026, 3, 2, 0, "daily early", FREQ_OTHER, "[Time=07:00AM;000-e.wav]1", "", 1);
    Add(2026, 3, 2, 0, "daily late", FREQ_OTHER, "[Time=10:00AM;000-f.wav]0", "", 1);
    Add(2026, 3, 3, 0, "tomorrow only", FREQ_ONCE, "[Time=06:00AM;000-g.wav]0");
    CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 22, 0));
    Tick();
    m_clock.Set(LocalAt(2026, 3, 3, 8, 0)); // slept through the night
    Tick();
    EXPECT_EQ(m_window.Count("Reload"), 1);
    EXPECT_EQ(engine.State().m_timeTodayNoon, LocalAt(2026, 3, 3, 12, 0));
    EXPECT_EQ(engine.State().m_nToday, 3);
    // In list order, one a tick: the one-time list's first.
    EXPECT_EQ(m_listener.m_arrFired, Strings{"600 tomorrow only late"});
    EXPECT_EQ(AlarmTexts(engine.State()), (Strings{"700!;1e.wav", "1000;0f.wav"}));
    Tick();
    EXPECT_EQ(m_listener.m_arrFired, (Strings{"600 tomorrow only late", "700 daily early late looping"}));
    Tick();
    EXPECT_EQ(m_listener.m_arrFired.size(), 2u);
    EXPECT_EQ(m_window.Count("Reload"), 1);
}

TEST_F(WakeTest, AClockSetBackFiresNothingAgain) {
    Add(2026, 3, 2, 0, "once", FREQ_ONCE, "[Time=09:00AM;000-a.wav]0");
    CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 8, 59));
    TickUntil(LocalAt(2026, 3, 2, 9, 1));
    m_clock.Set(LocalAt(2026, 3, 2, 8, 30));
    Tick();
    Rebuild(); // a reload under the earlier clock
    TickUntil(LocalAt(2026, 3, 2, 9, 5));
    EXPECT_EQ(m_listener.m_arrFired, Strings{"900 once"});
    EXPECT_TRUE(engine.State().m_arrAlarms.empty());
}

TEST_F(WakeTest, AReloadAfterAnAlarmFiredDoesNotTakeItAgain) {
    // Fired at 9:40 for 10:00: its own time has not passed, which alone would take it again.
    Add(2026, 3, 2, 0, "lead", FREQ_ONCE, "[Time=10:00AM;020-a.wav]0");
    Add(2026, 3, 2, 0, "lead", FREQ_ONCE, "[Time=10:00AM;020-a.wav]0"); // a twin still fires once
    CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 9, 39));
    TickUntil(LocalAt(2026, 3, 2, 9, 40));
    EXPECT_EQ(m_listener.m_arrFired, Strings{"940 lead"});
    Rebuild();
    EXPECT_EQ(AlarmTexts(engine.State()), Strings{"940;0a.wav"});
    TickUntil(LocalAt(2026, 3, 2, 9, 50));
    Rebuild();
    EXPECT_TRUE(engine.State().m_arrAlarms.empty());
    EXPECT_EQ(m_listener.m_arrFired, (Strings{"940 lead", "940 lead"}));
}

} // namespace
