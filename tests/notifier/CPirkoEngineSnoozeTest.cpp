// Snooze: the alarm that rang is put off by the delay of "Snooze" in [Startup] and rings again as it rang
// first (sound, loop, notice marked snoozed), again and again if put off again; a reload, a restart and a
// sleep keep it (after a sleep it rings once, late); the change of date ends it; a task never starts twice.
#include "CSnoozeBook.h"
#include "EngineFixture.h"
#include "FakeAlarmListener.h"

namespace {

using Strings = std::vector<std::string>;
using EKind = FakeSoundService::EKind;

// Start builds through the fixture and attaches the listener, which records each ring's text and
// each snooze's due time; Tick and TickUntil drive m_engine, so after a second Start they drive
// the newest engine.
class SnoozeTest : public EngineTest {
protected:
    CPirkoEngine& Start(std::time_t now) {
        CPirkoEngine& engine = Build(now);
        engine.SetAlarmListener(&m_listener);
        return engine;
    }
    // Ticks every timer step from the clock's time up to and including the given moment.
    void TickUntil(std::time_t until) {
        // Each step advances by the engine's timer step, so the last tick may land past until by
        // less than a step, which is why the tests aim a few seconds beyond a due moment.
        while (m_clock.Now() < until) {
            m_clock.Advance(m_engine->State().m_nTimerStep);
            m_engine->OnTimer(CPirkoEngine::CYCLE_TIMER);
        }
    }
    void Tick() { m_engine->OnTimer(CPirkoEngine::CYCLE_TIMER); }
    // A missing state file reads as an empty string.
    std::string StateFile() const { return ReadAll(m_strFolder + CSnoozeBook::kFileName); }
    static std::string ReadAll(const std::string& strPath) {
        std::ifstream in(strPath, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    FakeAlarmListener m_listener;
};

TEST_F(SnoozeTest, ASnoozedAlarmRingsAgainAsItRangFirstAndCanBeSnoozedAgain) {
    // A bare 5 is read as minutes, so the snooze is due at 7:05.
    m_profile->WriteProfileString("Startup", "Snooze", "5");
    // Each pass starts over: no events, no recorded rings, no state file.
    for (const bool bLoop : {true, false}) {
        SCOPED_TRACE(bLoop ? "looping" : "single");
        m_file.DeleteContents();
        m_listener.m_arrFired.clear();
        fs::remove(m_strFolder + CSnoozeBook::kFileName);
        Add(2026, 3, 2, 0, "wake", FREQ_ONCE,
            std::string("[Time=07:00AM;000-Wake.wav]") + (bLoop ? "1" : "0"));
        CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 6, 59));
        // Before any ring nothing can be snoozed, and the refusal writes no state file.
        EXPECT_FALSE(engine.SnoozeAlarm()) << "nothing has rung";
        EXPECT_FALSE(fs::exists(m_strFolder + CSnoozeBook::kFileName)) << StateFile();
        const EKind kind = bLoop ? EKind::Loop : EKind::Async;
        m_sounds.m_arrCalls.clear();
        TickUntil(LocalAt(2026, 3, 2, 7, 0));
        EXPECT_EQ(m_sounds.Paths(kind), Strings{Sound("Wake.wav")});
        const std::string strLoop = bLoop ? " looping" : "";
        EXPECT_EQ(m_listener.m_arrFired, Strings{"700 wake" + strLoop});

        // Snoozing stops the loop and reports 7:05 to the listener.
        ASSERT_TRUE(engine.SnoozeAlarm());
        EXPECT_FALSE(engine.State().m_bLooping);
        EXPECT_EQ(m_listener.m_arrSnoozedUntil.back(), LocalAt(2026, 3, 2, 7, 5));
        EXPECT_FALSE(engine.SnoozeAlarm()) << "one snooze per ring";
        TickUntil(LocalAt(2026, 3, 2, 7, 4) + 50);
        EXPECT_EQ(m_sounds.Paths(kind).size(), 1u) << "silent until the delay is over";
        // The second ring plays the same sound in the same way, looping again if the first looped,
        // and its text gains the snooze count.
        TickUntil(LocalAt(2026, 3, 2, 7, 5) + 2);
        EXPECT_EQ(m_sounds.Paths(kind), (Strings{Sound("Wake.wav"), Sound("Wake.wav")}));
        EXPECT_EQ(engine.State().m_bLooping, bLoop);
        EXPECT_EQ(m_listener.m_arrFired,
                  (Strings{"700 wake" + strLoop, "700 wake" + strLoop + " snoozed 1"}));

        ASSERT_TRUE(engine.SnoozeAlarm());
        TickUntil(LocalAt(2026, 3, 2, 7, 12));
        EXPECT_EQ(m_listener.m_arrFired.back(), "700 wake" + strLoop + " snoozed 2");
        EXPECT_EQ(m_sounds.Paths(kind).size(), 3u);
        // Rung and not put off again: nothing more.
        TickUntil(LocalAt(2026, 3, 2, 8, 0));
        EXPECT_EQ(m_listener.m_arrFired.size(), 3u);
        // After the last snoozed ring the state file holds no entries.
        EXPECT_EQ(CSnoozeBook::Read(StateFile()).size(), 0u);
    }
}

// "10m" is ten minutes, so the 9:00 ring is due again at 9:10 whichever engine is running then.
TEST_F(SnoozeTest, AReloadAndARestartKeepTheSnoozeAndItRingsOnce) {
    m_profile->WriteProfileString("Startup", "Snooze", "10m");
    Add(2026, 3, 2, 0, "meeting", FREQ_ONCE, "[Time=09:00AM;000-Bell.wav]1");
    Add(2026, 3, 2, 0, "later", FREQ_ONCE, "[Time=09:30AM;000-Later.wav]0");
    CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 8, 59));
    TickUntil(LocalAt(2026, 3, 2, 9, 0));
    ASSERT_TRUE(engine.SnoozeAlarm());
    Rebuild(); // the reload a save of the event manager brings
    m_clock.Advance(60);
    // The restart: another engine on the same program folder.
    CPirkoEngine& restarted = Start(m_clock.Now());
    // Clears the calls made so far, so only the snoozed ring is counted below.
    m_sounds.m_arrCalls.clear();
    TickUntil(LocalAt(2026, 3, 2, 9, 9) + 50);
    EXPECT_TRUE(m_sounds.Paths(EKind::Loop).empty());
    TickUntil(LocalAt(2026, 3, 2, 9, 10) + 3);
    EXPECT_EQ(m_sounds.Paths(EKind::Loop), Strings{Sound("Bell.wav")});
    EXPECT_EQ(m_listener.m_arrFired, (Strings{"900 meeting looping", "900 meeting looping snoozed 1"}));
    // Another restart after it rang: it is gone from the state file and never rings twice.
    restarted.StopLoopingAlarm();
    // The third engine does not repeat the 9:00 ring, while the 9:30 alarm still rings on time.
    Start(m_clock.Now());
    TickUntil(LocalAt(2026, 3, 2, 9, 29));
    EXPECT_EQ(m_listener.m_arrFired, (Strings{"900 meeting looping", "900 meeting looping snoozed 1"}));
    TickUntil(LocalAt(2026, 3, 2, 9, 31));
    EXPECT_EQ(m_listener.m_arrFired.back(), "930 later");
}

TEST_F(SnoozeTest, AfterASleepOrAStoppedNotifierItRingsOnceLate) {
    m_profile->WriteProfileString("Startup", "Snooze", "5");
    for (const bool bRestart : {false, true}) {
        SCOPED_TRACE(bRestart ? "notifier stopped across the time" : "machine asleep");
        fs::remove(m_strFolder + CSnoozeBook::kFileName);
        m_listener.m_arrFired.clear();
        m_file.DeleteContents();
        Add(2026, 3, 2, 0, "wake", FREQ_ONCE, "[Time=07:00AM;000-Wake.wav]1");
        CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 6, 59));
        TickUntil(LocalAt(2026, 3, 2, 7, 0));
        ASSERT_TRUE(engine.SnoozeAlarm());
        TickUntil(LocalAt(2026, 3, 2, 7, 1));
        // The clock jumps from 7:01 to 8:40, past the 7:05 due time, with or without a new engine.
        m_clock.Set(LocalAt(2026, 3, 2, 8, 40));
        if (bRestart)
            Start(m_clock.Now());
        // Two ticks at the same moment, then more: the overdue snooze rings just once, marked
        // late.
        Tick();
        Tick();
        TickUntil(LocalAt(2026, 3, 2, 9, 0));
        EXPECT_EQ(m_listener.m_arrFired, (Strings{"700 wake looping", "700 wake late looping snoozed 1"}));
    }
}

TEST_F(SnoozeTest, TheChangeOfDateEndsASnooze) {
    m_profile->WriteProfileString("Startup", "Snooze", "10");
    Add(2026, 3, 2, 0, "late night", FREQ_ONCE, "[Time=11:55PM;000-Owl.wav]1");
    CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 23, 54));
    TickUntil(LocalAt(2026, 3, 2, 23, 55));
    ASSERT_TRUE(engine.SnoozeAlarm()); // due at 00:05 of the next day
    // Ticking past 00:05 rings nothing, and the state file is emptied.
    TickUntil(LocalAt(2026, 3, 3, 0, 30));
    EXPECT_EQ(m_listener.m_arrFired, Strings{"2355 late night looping"});
    EXPECT_TRUE(CSnoozeBook::Read(StateFile()).empty());
    EXPECT_FALSE(engine.CanSnooze()) << "yesterday's alarm is not put off into today";

    // A state file left from an earlier day ends at the start.
    const SSnoozed old = CSnoozeBook::Snooze(SAlarm::Of(*m_file.m_arrOneTime[0]), 0,
                                             LocalAt(2026, 3, 2, 23, 0), LocalAt(2026, 3, 2), 600);
    // The entry was snoozed at 23:00 on 2 March for 600 seconds; started on 3 March, the engine
    // ends it unrung and empties the file.
    std::ofstream(m_strFolder + CSnoozeBook::kFileName) << CSnoozeBook::Write({old});
    Start(LocalAt(2026, 3, 3, 8, 0));
    TickUntil(LocalAt(2026, 3, 3, 8, 5));
    EXPECT_EQ(m_listener.m_arrFired, Strings{"2355 late night looping"});
    EXPECT_TRUE(CSnoozeBook::Read(StateFile()).empty());
}

TEST_F(SnoozeTest, ATaskIsStartedOnceASnoozeRingsOnlyItsSound) {
    // The tag names a program for the shell as well as a sound; no snooze delay is set here, so
    // the default ten minutes applies and the ring comes before 9:11.
    Add(2026, 3, 2, 0, "backup", FREQ_ONCE, "[Time=09:00AM;000-b.wav]Task=/usr/bin/backup]0");
    CPirkoEngine& engine = Start(LocalAt(2026, 3, 2, 8, 59));
    TickUntil(LocalAt(2026, 3, 2, 9, 0));
    ASSERT_EQ(m_shell.m_arrCalls.size(), 1u);
    ASSERT_TRUE(engine.SnoozeAlarm());
    // The state file keeps the note but not the program, and the snoozed ring plays only the
    // sound.
    EXPECT_EQ(StateFile().find("backup\n") != std::string::npos, true);
    EXPECT_EQ(StateFile().find("/usr/bin"), std::string::npos) << "the state file names no program";
    m_sounds.m_arrCalls.clear();
    TickUntil(LocalAt(2026, 3, 2, 9, 11));
    EXPECT_EQ(m_sounds.Paths(EKind::Async), Strings{Sound("b.wav")});
    EXPECT_EQ(m_shell.m_arrCalls.size(), 1u) << "the program is not started again";
    EXPECT_EQ(m_listener.m_arrFired.back(), "900 backup snoozed 1");
}

// A plain number or an m suffix means minutes, an s suffix seconds, and surrounding spaces are
// dropped; 720 minutes is the most accepted, and anything over it, zero, negative, fractional or
// otherwise unreadable falls back to 600 seconds.
TEST(SnoozeBookTest, TheDelaySettingReadsMinutesOrSecondsAndDefaultsToTenMinutes) {
    const struct {
        const char* pszSetting;
        int nSeconds;
    } cases[] = {
        {"", 600},    {"10", 600},    {"5", 300},        {" 5m ", 300}, {"30s", 30},
        {"1s", 1},    {"720", 43200}, {"721", 600},      {"0", 600},    {"-5", 600},
        {"abc", 600}, {"5 min", 600}, {"99999999", 600}, {"1.5", 600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSnoozeBook::DelaySeconds(c.pszSetting), c.nSeconds) << c.pszSetting;
}

// The notes carry tabs, line breaks, backslashes, nothing at all and non-ASCII text, and the
// repeat flag alternates, so every field must survive Write and Read unchanged.
TEST(SnoozeBookTest, TheStateFileReadsBackWhatWasWrittenAndSkipsWhatDoesNotRead) {
    std::vector<SSnoozed> arr;
    for (const char* pszNote : {"plain", "tab\there", "lines\r\nand\\ slashes", "", "ünïcode ✓"}) {
        SAlarm alarm;
        alarm.nFire = 745;
        alarm.strNote = pszNote;
        alarm.tag.strSound = "My Sound.wav";
        alarm.tag.bRepeat = arr.size() % 2 == 0;
        // The first entry is due 1'700'000'300, each later one 60 seconds after the one before.
        arr.push_back(CSnoozeBook::Snooze(alarm, static_cast<int>(arr.size()),
                                          1'700'000'000 + 60 * static_cast<int>(arr.size()), 1'699'990'000,
                                          300));
    }
    EXPECT_EQ(CSnoozeBook::Read(CSnoozeBook::Write(arr)), arr);
    // Damaged lines are skipped, the others kept; another first line is no state of ours.
    const std::string strText = CSnoozeBook::Write({arr[0]}) + "garbage\n1\t2\n" + "x\t1\t1\t700\t0\ta\tb\n" +
                                CSnoozeBook::Write({arr[1]}).substr(std::string("zelto-snooze 1\n").size());
    // Lines that do not parse are dropped, while the later good entry, appended without Write's
    // header line, is kept.
    EXPECT_EQ(CSnoozeBook::Read(strText), (std::vector<SSnoozed>{arr[0], arr[1]}));
    // A text whose first line is not that header yields no entries at all.
    EXPECT_TRUE(CSnoozeBook::Read("something else\n" + CSnoozeBook::Write(arr)).empty());
}

// Each entry is due at its snooze moment plus the delay, as the row comments show; the entry of
// another day's noon is ended at every tick, even one where nothing rings.
TEST(SnoozeBookTest, OneTickRingsTheEarliestDueEntryOfTodayAndEndsOtherDays) {
    SAlarm a;
    const std::time_t noon = 1'000'000, otherNoon = noon - 86400;
    const std::vector<SSnoozed> arr = {
        CSnoozeBook::Snooze(a, 0, 500, noon, 100),      // due 600
        CSnoozeBook::Snooze(a, 0, 400, noon, 100),      // due 500
        CSnoozeBook::Snooze(a, 0, 100, otherNoon, 100), // of yesterday
        CSnoozeBook::Snooze(a, 0, 900, noon, 100),      // due 1000
    };
    const CSnoozeBook::SPlan early = CSnoozeBook::PlanTick(arr, 499, noon, 90);
    EXPECT_EQ(early.arrEnded, std::vector<std::size_t>{2});
    EXPECT_FALSE(early.nRing);
    // At 550 only the entry due 500 has come, so it rings and not the one due 600; 50 seconds past
    // due is on time.
    const CSnoozeBook::SPlan due = CSnoozeBook::PlanTick(arr, 550, noon, 90);
    EXPECT_EQ(due.nRing, std::optional<std::size_t>{1});
    EXPECT_FALSE(due.bLate);
    // At 591 it is 91 seconds past due, beyond the 90 given, so the ring is late.
    EXPECT_TRUE(CSnoozeBook::PlanTick(arr, 591, noon, 90).bLate);
}

} // namespace
