// Alarms and tasks: which alarms a build takes, their entries, the check of each tick and the firing.
#include "CTimeSpecFields.h"
#include "EngineFixture.h"

namespace {

using EKind = FakeSoundService::EKind;

TEST(AlarmEntryTest, FireTimeIsTheTimeLessItsLead) {
    struct {
        const char* pszTag;
        const char* pszEntry;
    } const cases[] = {
        {"[Time=12:30AM;000-a.wav]0", "30;0a.wav"},   // 12 in the morning is hour 0
        {"[Time=12:30PM;000-a.wav]0", "1230;0a.wav"}, // 12 in the afternoon stays 12
        {"[Time=07:15PM;000-Alarm.wav]1", "1915;1Alarm.wav"},
        {"[Time=08:10AM;020-a.wav]1", "750;1a.wav"}, // the lead borrows an hour
        {"[Time=10:00AM;090-a.wav]0", "830;0a.wav"}, // leads over an hour
        {"[Time=12:10AM;020-x.wav]0", "0;0x.wav"},   // reaching back before midnight: due at once
        {"[Time=09:00AM;000-]0", "900;0"},           // no sound file
        {"[Time=07:30PM;010-x.wav]Task=/opt/my tools/run it;now]0", "1920;0x.wav]/opt/my tools/run it;now"},
        {"[Time=07:30PM;010-x.wav]Task=C:\\Tools\\y.exe]1", "1920;1x.wav]C:\\Tools\\y.exe"},
    };
    for (const auto& c : cases) {
        const CEvent e(2026, 1, 1, 0, "n", FREQ_ONCE, true, c.pszTag, "", 0);
        EXPECT_EQ(SAlarm::Of(e).Text(), c.pszEntry) << c.pszTag;
    }
}

// IsAlarmPending compares the hour-and-minute number to the alarm's own time, not to its fire
// time. So 08:10 with a 20-minute lead is still pending at 800 and at 810, and gone at 811.
// 12:30AM reads as 30, so it is pending at 30 and passed at 31. An empty tag is never pending,
// even at 0.
TEST(AlarmEntryTest, PendingUntilItsOwnTimeWhateverTheLead) {
    struct {
        const char* pszTag;
        int nNow;
        bool bPending;
    } const cases[] = {
        {"[Time=08:10AM;020-a.wav]0", 800, true},
        {"[Time=08:10AM;020-a.wav]0", 810, true},
        {"[Time=08:10AM;020-a.wav]0", 811, false},
        {"[Time=12:30AM;000-a.wav]0", 31, false},
        {"[Time=12:30AM;000-a.wav]0", 30, true},
        {"[Time=11:59PM;000-a.wav]0", 2359, true},
        {"", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPirkoEngine::IsAlarmPending(ReadTimeTag(c.pszTag), c.nNow), c.bPending)
            << c.pszTag << " at " << c.nNow;
}

// Only code 3 puts the path into its text. Codes not in the table, such as 5 and 42, give an empty
// string.
TEST(AlarmEntryTest, ShellFailuresHaveTheirMessages) {
    const std::pair<int, const char*> cases[] = {
        {2, "File could not be found!"},
        {3, "Path '/x/y z' is invalid!?"},
        {8, "Sorry, system is out of memory!"},
        {26, "Sharing violation!"},
        {27, "Problem with file association!"},
        {31, "File association missing!?"},
        {5, ""},
        {42, ""},
    };
    for (const auto& [n, pszMessage] : cases)
        EXPECT_EQ(CPirkoEngine::ShellFailureMessage(n, "/x/y z"), pszMessage) << n;
}

// The folder keeps its trailing separator, and both '/' and '\\' count as separators. A bare name
// with neither gives an empty folder.
TEST(AlarmEntryTest, TaskFolderIsThePathUpToItsLastSeparator) {
    EXPECT_EQ(CPirkoEngine::TaskFolder("/opt/my tools/run it"), "/opt/my tools/");
    EXPECT_EQ(CPirkoEngine::TaskFolder("C:\\Tools\\y.exe"), "C:\\Tools\\");
    EXPECT_EQ(CPirkoEngine::TaskFolder("runme"), "");
}

// Built at 8:00, only two events qualify. "inactive" has '#' where the others have '-' after the
// lead. "passed" was due at 07:00. "tomorrow" is not today even with its 3 days of notice.
// "silent" has notify off. "weekly" falls on today's weekday. The entries come one-time first, as
// 07:50 (08:10 less 20 minutes), then periodic.
TEST_F(EngineTest, BuildTakesTodaysActivePendingAlarmsOnly) {
    Add(2026, 1, 1, 0, "active", FREQ_ONCE, "[Time=08:10AM;020-a.wav]0");
    Add(2026, 1, 1, 0, "inactive", FREQ_ONCE, "[Time=09:00AM;000#a.wav]0");
    Add(2026, 1, 1, 0, "passed", FREQ_ONCE, "[Time=07:00AM;000-a.wav]0");
    Add(2026, 1, 2, 3, "tomorrow", FREQ_ONCE, "[Time=09:00AM;000-a.wav]0");
    Add(2026, 1, 1, 0, "silent", FREQ_ONCE, "[Time=09:00AM;000-a.wav]0", "", 0, false);
    Add(2026, 1, 1, 7, "weekly", FREQ_WEEKLY, "[Time=06:00PM;000-w.wav]1");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 8, 0));
    EXPECT_EQ(AlarmTexts(engine.State()), (std::vector<std::string>{"750;0a.wav", "1800;1w.wav"}));
    EXPECT_EQ(engine.State().m_nAlarms, 2);

    // At 8:11 the 08:10 alarm is no longer pending, so only the 18:00 weekly entry remains.
    Build(LocalAt(2026, 1, 1, 8, 11));
    EXPECT_EQ(AlarmTexts(m_engine->State()), std::vector<std::string>{"1800;1w.wav"});
}

// The fire time 07:50 is already behind the 08:00 clock, so the first tick fires it. The build's
// own calls are cleared so that only the firing is counted. Repeat flag 0 gives a one-shot async
// play that may fall back to the default alert.
TEST_F(EngineTest, AlarmFiresAtFirstTickWhenItsLeadHasPassed) {
    Add(2026, 1, 1, 0, "dentist", FREQ_ONCE, "[Time=08:10AM;020-Bell.wav]0");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 8, 0));
    engine.SetInTray(true);
    m_sounds.m_arrCalls.clear();
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(engine.State().m_nAlarms, 0);
    EXPECT_TRUE(engine.State().m_arrAlarms.empty());
    EXPECT_FALSE(engine.State().m_bInTray) << "an alarm without a task brings the window back";
    EXPECT_EQ(m_window.Count("Restore"), 1);
    ASSERT_EQ(m_sounds.m_arrCalls.size(), 1u);
    EXPECT_EQ(m_sounds.m_arrCalls[0].kind, EKind::Async);
    EXPECT_EQ(m_sounds.m_arrCalls[0].strPath, Sound("Bell.wav"));
    EXPECT_TRUE(m_sounds.m_arrCalls[0].bDefaultAlert);
    EXPECT_FALSE(engine.State().m_bLooping);
}

// With the tray icon present, each firing updates the tray tip once, which the counts below rely
// on.
TEST_F(EngineTest, TwoAlarmsInOneMinuteFireOneTickApartInListOrder) {
    m_window.m_bTrayIcon = true;
    Add(2026, 1, 1, 0, "first", FREQ_ONCE, "[Time=12:30AM;000-one.wav]0");
    Add(2026, 1, 1, 0, "second", FREQ_ONCE, "[Time=12:30AM;000-two.wav]0");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 0, 5));
    m_sounds.m_arrCalls.clear();
    // At 00:05 neither alarm is due, so the tick plays nothing.
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_TRUE(m_sounds.m_arrCalls.empty()) << "not yet 00:30";

    m_clock.Set(LocalAt(2026, 1, 1, 0, 30));
    // Both alarms are due at 00:30, but each tick fires just one, the earlier in the list. The
    // second waits for the next tick, and a third tick finds nothing left.
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_sounds.Paths(EKind::Async), std::vector<std::string>{Sound("one.wav")});
    EXPECT_EQ(engine.State().m_nAlarms, 1);
    EXPECT_EQ(m_window.Count("UpdateTrayTip"), 1);
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_sounds.Paths(EKind::Async), (std::vector<std::string>{Sound("one.wav"), Sound("two.wav")}));
    EXPECT_EQ(engine.State().m_nAlarms, 0);
    EXPECT_EQ(m_window.Count("UpdateTrayTip"), 2);
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_sounds.Paths(EKind::Async).size(), 2u);
}

// The fire time 00:10 less 20 minutes would fall before midnight. It is held at 0, so the very
// first tick of the day fires it.
TEST_F(EngineTest, LeadAcrossMidnightIsDueFromTheFirstTickOfTheDay) {
    Add(2026, 1, 1, 0, "early", FREQ_ONCE, "[Time=12:10AM;020-x.wav]0");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 0, 0));
    EXPECT_EQ(AlarmTexts(engine.State()), std::vector<std::string>{"0;0x.wav"});
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(engine.State().m_nAlarms, 0);
    EXPECT_EQ(m_sounds.Paths(EKind::Async).back(), Sound("x.wav"));
}

// Repeat flag 1 makes the sound a Loop and sets m_bLooping. StopLoopingAlarm clears the flag and
// stops the output. Once nothing loops, another call records no sound call at all.
TEST_F(EngineTest, ContinuousAlarmLoopsUntilStopped) {
    Add(2026, 1, 1, 0, "wake", FREQ_ONCE, "[Time=07:00AM;000-Wake.wav]1");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 6, 59));
    m_clock.Set(LocalAt(2026, 1, 1, 7, 0));
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_sounds.Paths(EKind::Loop), std::vector<std::string>{Sound("Wake.wav")});
    EXPECT_TRUE(engine.State().m_bLooping);
    engine.StopLoopingAlarm();
    EXPECT_FALSE(engine.State().m_bLooping);
    EXPECT_FALSE(m_sounds.IsPlaying());
    const std::size_t nCalls = m_sounds.m_arrCalls.size();
    engine.StopLoopingAlarm(); // nothing loops any more: no second stop
    EXPECT_EQ(m_sounds.m_arrCalls.size(), nCalls);
}

// Patience 0 makes event sounds interrupt on showing. The second event has a sound tag but no time
// tag, so it is listed without being an alarm. CheckAlarms is called directly to fire at 07:00.
// The next cycle tick then shows entry 2, whose unplayable sound must not keep the stop from
// reaching the output.
TEST_F(EngineTest, InterruptingSoundThatCannotPlayLeavesTheLoopStoppable) {
    m_profile->WriteProfileInt("Default", "Patience", 0);
    Add(2026, 1, 1, 0, "wake", FREQ_ONCE, "[Time=07:00AM;000-Wake.wav]1");
    Add(2026, 1, 1, 0, "gone", FREQ_ONCE, "", "[Wave=Missing.wav");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 6, 59));
    m_sounds.Unplayable(Sound("Missing.wav"));
    m_clock.Set(LocalAt(2026, 1, 1, 7, 0));
    engine.CheckAlarms();
    ASSERT_TRUE(engine.State().m_bLooping);
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER); // shows entry 2, whose sound does not play
    ASSERT_TRUE(m_sounds.IsPlaying());
    EXPECT_EQ(m_sounds.m_arrCalls.back().strPath, Sound("Missing.wav"));
    EXPECT_FALSE(m_sounds.m_arrCalls.back().bStarted);
    engine.StopLoopingAlarm(); // the user's click
    EXPECT_FALSE(m_sounds.IsPlaying());
    EXPECT_EQ(m_sounds.m_arrCalls.back().kind, EKind::Stop);
}

// Everything after "Task=" up to the closing "]" is the program, ";now" included. Its working
// folder comes from TaskFolder. A task keeps the window in the tray and shows no message, yet
// still plays the alarm's sound.
TEST_F(EngineTest, TaskStartsItsProgramWithoutShowingTheWindow) {
    Add(2026, 1, 1, 0, "backup", FREQ_ONCE, "[Time=09:00AM;000-b.wav]Task=/opt/my tools/back up;now]0");
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 9, 0));
    engine.SetInTray(true);
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    ASSERT_EQ(m_shell.m_arrCalls.size(), 1u);
    EXPECT_EQ(m_shell.m_arrCalls[0].strPath, "/opt/my tools/back up;now");
    EXPECT_EQ(m_shell.m_arrCalls[0].strWorkDir, "/opt/my tools/");
    EXPECT_EQ(m_window.Count("Restore"), 0);
    EXPECT_TRUE(engine.State().m_bInTray);
    EXPECT_EQ(m_sounds.Paths(EKind::Async).back(), Sound("b.wav")) << "the sound still plays";
    EXPECT_TRUE(m_messages.m_arrMessages.empty());
}

// The fake shell answers 3 for this path. The engine shows that code's message with an exclamation
// icon, drops the alarm all the same, and still plays its sound.
TEST_F(EngineTest, TaskThatCannotStartIsReportedAndConsumed) {
    Add(2026, 1, 1, 0, "t", FREQ_ONCE, "[Time=09:00AM;000-b.wav]Task=/no/such dir/prog]0");
    m_shell.Result("/no/such dir/prog", 3);
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 9, 0));
    engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Path '/no/such dir/prog' is invalid!?"});
    EXPECT_EQ(m_messages.m_arrMessages[0].icon, EMsgIcon::Exclamation);
    EXPECT_EQ(engine.State().m_nAlarms, 0);
    EXPECT_EQ(m_sounds.Paths(EKind::Async).back(), Sound("b.wav"));
}

// The time dialog and the alarm read a damaged tag alike: the alarm starts the program the dialog shows
// (none when it shows none) and plays the dialog's sound, looping when the dialog says "continuously".
TEST_F(EngineTest, TheTimeDialogAndTheAlarmReadADamagedTagAlike) {
    // Each tag is damaged differently. The expectations come from CTimeSpecFields::FillFromTag
    // rather than fixed values, so the alarm must read each tag the way the dialog does.
    const char* const tags[] = {
        "[Time=09:00AM;000-b.wav]Task=/usr/bin/true1",  // a program without its "]"
        "[Time=09:00AM;000-b.wavTask=/usr/bin/true]0",  // a sound without its "]"
        "[Time=09:00AM;000-b.wav]Task=/usr/bin/true]2", // a repeat flag other than 0 or 1
        "[Time=09:00AM;000-b.wav]",                     // no repeat flag
    };
    for (const char* pszTag : tags) {
        SCOPED_TRACE(pszTag);
        CTimeSpecFields dialog;
        dialog.FillFromTag(pszTag);
        // The events are emptied on each pass, so exactly one alarm is built from each tag.
        m_file.DeleteContents();
        Add(2026, 1, 1, 0, "x", FREQ_ONCE, pszTag);
        m_shell.m_arrCalls.clear();
        CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 9, 0));
        // The build's count sound is cleared so that the single expected call is the alarm's own.
        m_sounds.m_arrCalls.clear();
        engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
        std::vector<std::string> arrStarted;
        for (const auto& call : m_shell.m_arrCalls)
            arrStarted.push_back(call.strPath);
        EXPECT_EQ(arrStarted, dialog.m_bExecute ? std::vector<std::string>{dialog.m_strProgram}
                                                : std::vector<std::string>{});
        ASSERT_EQ(m_sounds.m_arrCalls.size(), 1u);
        EXPECT_EQ(m_sounds.m_arrCalls[0].strPath, Sound(dialog.m_strSound));
        EXPECT_EQ(m_sounds.m_arrCalls[0].kind, dialog.m_bContinuous ? EKind::Loop : EKind::Async);
    }
}

// Each case sets both switches after the build and before the tick. It then counts program starts,
// window restores and sound calls, with the window starting in the tray.
TEST_F(EngineTest, SuspensionSwitchesDecideWhatAnAlarmDoes) {
    struct {
        bool bAlarmsOn, bTasksOn, bTask;
        int nExecutes, nRestores, nSounds;
    } const cases[] = {
        {true, false, true, 0, 1, 1},  // tasks suspended: the window comes back and the sound plays
        {false, false, true, 0, 0, 0}, // both suspended: consumed silently
        {false, true, true, 1, 0, 0},  // alarms suspended: the task still starts, no sound
        {false, true, false, 0, 0, 0}, // alarms suspended, no task: consumed silently
    };
    for (const auto& c : cases) {
        m_file.DeleteContents();
        Add(2026, 1, 1, 0, "x", FREQ_ONCE,
            c.bTask ? "[Time=09:00AM;000-s.wav]Task=/bin/true]0" : "[Time=09:00AM;000-s.wav]0");
        m_shell.m_arrCalls.clear();
        m_window.m_arrCalls.clear();
        CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 9, 0));
        m_sounds.m_arrCalls.clear();
        engine.SetAlarmsOn(c.bAlarmsOn);
        engine.SetTasksOn(c.bTasksOn);
        engine.SetInTray(true);
        engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
        EXPECT_EQ(static_cast<int>(m_shell.m_arrCalls.size()), c.nExecutes);
        EXPECT_EQ(m_window.Count("Restore"), c.nRestores);
        EXPECT_EQ(static_cast<int>(m_sounds.m_arrCalls.size()), c.nSounds);
        // The window stays in the tray exactly when the alarm did not restore it.
        EXPECT_EQ(engine.State().m_bInTray, c.nRestores == 0);
        EXPECT_EQ(engine.State().m_nAlarms, 0) << "an entry is gone whatever firing did";
    }
}

// No events means no alarms, so firing index 0 has no entry to act on and is reported.
TEST_F(EngineTest, FiringAMissingEntryIsReported) {
    CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 9, 0));
    engine.FireAlarm(0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Strange Occurence with alarms!"});
}

} // namespace

namespace {

// A task comes from the events file: while other users can change that file or its folder, the task is
// refused with a message naming the file, and the alarm shows and rings as one without a task.
TEST_F(EngineTest, ATaskOfAFileOthersCanChangeIsRefusedUntilItsModeIsFixed) {
    // Events.zlt in the fixture's folder is the file the task check looks at.
    const std::string strEvents = m_strFolder + "Events.zlt"; // where Build writes the events
    // Group write (0620) is refused just like world write. Read bits for others (0644, 0755) are
    // not.
    struct {
        mode_t nFile, nFolder;
        const char* pszWhy; // "" when the task runs
    } const cases[] = {
        {0666, 0700, "the file is writable by other users"},
        {0620, 0700, "the file is writable by other users"},
        {0600, 0770, "its folder is writable by other users"},
        {0600, 0700, ""},
        {0644, 0755, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        m_file.DeleteContents();
        Add(2026, 1, 1, 0, "backup", FREQ_ONCE, "[Time=09:00AM;000-Bell.wav]Task=/usr/bin/backup]0");
        // The modes change only after Build, so the test shows the file and folder are checked
        // when the alarm fires on the tick, not when the list is built.
        CPirkoEngine& engine = Build(LocalAt(2026, 1, 1, 9, 0));
        ::chmod(strEvents.c_str(), c.nFile);
        ::chmod(m_strFolder.c_str(), c.nFolder);
        m_shell.m_arrCalls.clear();
        m_messages.Clear();
        m_window.m_arrCalls.clear();
        m_sounds.m_arrCalls.clear();
        engine.OnTimer(CPirkoEngine::CYCLE_TIMER);
        EXPECT_EQ(m_sounds.Paths(EKind::Async), std::vector<std::string>{Sound("Bell.wav")});
        // An empty reason marks a case in which the program runs.
        if (*c.pszWhy) {
            EXPECT_TRUE(m_shell.m_arrCalls.empty());
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{CPirkoEngine::TaskRefusedMessage(
                                              "/usr/bin/backup", strEvents, c.pszWhy)});
            // The refusal text quotes the events file path in single quotes.
            EXPECT_NE(m_messages.Texts().at(0).find("'" + strEvents + "'"), std::string::npos);
            EXPECT_EQ(m_window.Count("Restore"), 1) << "shown as an alarm without a task";
        } else {
            ASSERT_EQ(m_shell.m_arrCalls.size(), 1u);
            EXPECT_EQ(m_shell.m_arrCalls[0].strPath, "/usr/bin/backup");
            EXPECT_TRUE(m_messages.Texts().empty());
            EXPECT_EQ(m_window.Count("Restore"), 0);
        }
    }
    ::chmod(m_strFolder.c_str(), 0700);
}

} // namespace
