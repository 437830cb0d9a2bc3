// The notifier's rules without widgets: the daily build of the presentation and alarm lists, the
// presentation tick, the periodic notification, the sound queue and the alarms. The form (CPirkoView)
// owns one and forwards its timers, spin steps and focus events; tests drive it with a fixed clock.
#pragma once

#include "CSnoozeBook.h"
#include "SAlarm.h"

#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CEvent;
class CEventDocument;
class CProfile;
class IAlarmListener;
class IClock;
class IMessageSink;
class ISoundService;
class IShell;
class INotifierWindow;

// What the engine holds between its builds and ticks. The window and the tests read it through
// CPirkoEngine::State(); only the engine's builds, ticks and commands change it.
struct SPirkoState {
    // Display members, pushed to the controls by INotifierWindow::UpdateData.
    std::string m_strDateLine = "Processing...";
    int m_nCurrent = 0;
    std::string m_strNoteLine = "Just a moment.";
    int m_nTotal = 0;

    int m_nToday = 0;
    bool m_bAutomated = true;
    bool m_bAutoClosing = true;
    bool m_bAutoMinimize = true;
    bool m_bInBackground = false;
    bool m_bBackgroundOnly = true;
    int m_nCycles = 3;
    int m_nTimerStep = 3; // seconds
    bool m_bSound = true;
    unsigned m_nCycleTimer = 0;
    unsigned m_nQueueTimer = 0;
    bool m_bPeriodicNotify = false;
    int m_nNextNotify = 0;              // HHMM
    bool m_bNextNotifyTomorrow = false; // m_nNextNotify lies after midnight: not due today
    bool m_bPeriodicActive = false;
    int m_nMinutes = 120;
    int m_nCycle = 1;
    bool m_bBuilt = false;
    std::time_t m_timeTodayNoon = 0;
    int m_nAlarms = 0;
    bool m_bLooping = false;
    bool m_bAlarmsOn = true;
    bool m_bTasksOn = true;
    int m_nPatience = 1; // CPirkoEngine::EPatience
    bool m_bSoundOnce = false;
    bool m_bInTray = false;
    std::vector<CEvent*> m_listShown;        // points into the document; rebuilt after every load
    std::vector<SAlarm> m_arrAlarms;         // waiting alarms, in build order
    std::deque<std::string> m_arrSoundQueue; // event sound names waiting to play
    // Off for a dry run (zeltoctl today): the "Today" stamp is then never written.
    bool m_bWriteSettings = true;
};

class CPirkoEngine : private SPirkoState {
public:
    enum : unsigned { CYCLE_TIMER = 1, QUEUE_TIMER = 2 };
    enum EPatience { PATIENCE_INTERRUPTING = 0, PATIENCE_ONE_AFTER_ANOTHER = 1, PATIENCE_VERY_PATIENT = 2 };

    // Reads the notifier's settings from profile (its own defaults). strProgramFolder ends in '/'.
    CPirkoEngine(CEventDocument& doc, CProfile& profile, const IClock& clock, IMessageSink& messages,
                 ISoundService& sounds, IShell& shell, INotifierWindow& window, std::string strProgramFolder);
    ~CPirkoEngine();
    CPirkoEngine(const CPirkoEngine&) = delete;
    CPirkoEngine& operator=(const CPirkoEngine&) = delete;

    const SPirkoState& State() const { return *this; }

    // A second feeder of the same build: the document's lists as they stand in memory (what the
    // benchmarks time, and what the build read from the file is compared with).
    void OnInitialUpdate();
    // What a damaged or unreadable file leaves of a build read from the file.
    enum class EDamagedFile {
        BuildNothing, // the build runs to its end over no events (a reload)
        Abandon,      // the build stops: no count sound, timers, shown entry or "Today" stamp (a dry run)
    };
    // The same build read straight from the events file, event by event: the document's lists are
    // emptied, and then hold only the events the build refers to, so a large file never stands in memory
    // whole. The date update's messages come once the file has proved whole. On a damaged file the
    // reader's message is shown, both lists stay empty and the result is false.
    bool BuildFromFile(const std::string& strPath, EDamagedFile onDamaged);
    // The same in two steps, for a start that reads the file before its window exists: ReadFile resets
    // and reads without a word to the window (false on a damaged file, the build abandoned); after
    // SetWindow, FinishFileBuild shows what the reset would have, the date update's messages, writes the
    // "Today" stamp and ends the build.
    bool ReadFile(const std::string& strPath);
    void FinishFileBuild();
    // The reload ("UpdateEvents", the change of date): the events file read again, event by event, and the
    // lists rebuilt over it (over nothing when it proves damaged; false then). The presentation starts
    // again from entry 1 with all its cycles, as one the user did not ask for (in the background).
    bool ReloadFile(const std::string& strPath);
    // The window the engine works with from now on.
    void SetWindow(INotifierWindow& window);

    // Commands of the window and the tray menu.
    void SetAlarmsOn(bool bOn); // "Suspend Alarms"
    void SetTasksOn(bool bOn);  // "Suspend Tasks"
    // "Skip Notifications": active again, the next periodic notification comes a full period from now.
    void SetPeriodicActive(bool bActive);
    // The window went to the tray (no entries are presented there) or came back from it.
    void SetInTray(bool bInTray);
    // The user has turned to another program (true) or to the notifier.
    void SetInBackground(bool bInBackground);
    // A dry run (zeltoctl today, benchmarks): no "Today" stamp written; no sounds.
    void SetWriteSettings(bool bWrite);
    void SetSound(bool bSound);
    // Shows entry n (1-based) of the presentation list, or "Nothing" when it is out of range.
    void ShowEvent(int n);
    // Id 2 steps the sound queue; any other id is the presentation tick.
    void OnTimer(unsigned nIdEvent);
    // The periodic notification: window back, count sound, next time scheduled.
    void NotifyNow();
    // m_nNextNotify = now + m_nMinutes, as a time of day (wraps past midnight).
    void ScheduleNextNotify();
    void ScheduleNextNotify(int nNowHHMM);
    // The up-down control: nDelta < 0 is the upper arrow (previous entry), > 0 the lower (next).
    void OnDeltaPos(int nDelta);
    // An edit control of the form took the focus: silence the alarm, hand the focus to the spin.
    void OnEditFocus();
    // The window goes away: timers stopped, entries and queued names dropped.
    void OnDestroy();

    void PlayCountSound(int n, bool bWait);
    // nMode 0 interrupts any sound of ours, 1 refuses while one plays; true when it started.
    bool PlayEventSound(const std::string& strName, int nMode);
    void StopLoopingAlarm();

    // Alarms. nNowHHMM is hours * 100 + minutes. A build takes a tag that rings and is pending.
    static bool IsAlarmPending(const STimeTag& tag, int nNowHHMM);
    // The numbered shell failures that have a message; "" for all others.
    static std::string ShellFailureMessage(int nResult, const std::string& strProgram);
    // The working folder of a task: up to and including its last '/' or '\', or "".
    static std::string TaskFolder(const std::string& strProgram);
    // True when an alarm fired (one per tick).
    bool CheckAlarms();
    void FireAlarm(int i);

    // Snooze. The alarm that rang last today (looping or not, stopped or not) can be put off by the delay of
    // "Snooze" in [Startup] (CSnoozeBook::DelaySeconds); it then rings again as it rang first, without its
    // task, and can be put off again. The snoozed alarms live in the program folder's state file, so a
    // reload or a restart keeps them; the change of date ends them.
    bool CanSnooze() const { return m_lastRung.has_value(); }
    // Silences the alarm and puts it off; false (nothing changes) when no alarm can be snoozed.
    bool SnoozeAlarm();
    int SnoozeSeconds() const { return m_nSnoozeSeconds; }
    const std::vector<SSnoozed>& Snoozed() const { return m_arrSnoozed; }
    std::string SnoozeFilePath() const;
    // The message for a task refused because other users can change the events file strPath.
    static std::string TaskRefusedMessage(const std::string& strProgram, const std::string& strPath,
                                          const std::string& strWhy);

    // Sleep and wake. A tick this many seconds later than its timer step, or earlier than the last
    // tick, means the machine slept or the clock was set: the tick catches up first.
    static constexpr std::time_t kClockJump = 90;
    // Between the power manager's word of a sleep and the wake, a tick this many seconds late beyond its
    // step is the first after the thaw (ticks come a few seconds late on a loaded machine; a shorter sleep
    // is caught up by the word of the wake).
    static constexpr std::time_t kSleepTickSlack = 5;
    // The machine is about to sleep / has woken (the session's power manager says so).
    void OnSleep();
    void OnResume();
    // Catching up after the clock jumped from since to now: the change-of-date check at once (its
    // build takes today's alarms from 00:00, or from since's time on the same day, marked late where their
    // time has passed); on the same day the waiting entries whose time passed are marked late. Due entries
    // then fire one per tick, in list order, as always.
    void CatchUp(std::time_t since);
    // Who hears of fired alarms besides the window (may be null).
    void SetAlarmListener(IAlarmListener* pListener) { m_pAlarmListener = pListener; }

    // The sounds folder: program folder + "Sounds/"; names inside it match without regard to case.
    std::string SoundsFolder() const;
    std::string SoundPath(const std::string& strName) const;

private:
    struct SBuild;
    // bWindow false: the form and what it shows are left alone (there is no window yet) until ResetForm.
    void ResetBuild(bool bWindow = true);
    void ResetForm();
    // Each event in file order through AddOneTime, then AddPeriodic (its date already moved as
    // UpdatePeriodicDates would). An Add returns true when the build refers to the event, which must then
    // live as long as the shown list.
    bool AddOneTime(CEvent& e);
    bool AddPeriodic(CEvent& e);
    void EndBuild();
    bool ReadIntoBuild(const std::string& strPath);
    // bDeferStamp: the "Today" stamp waits for WriteStamp (a build read from a file that may prove damaged).
    void StartBuild(bool bDeferStamp = false);
    void WriteStamp();
    void AlarmStep(CEvent& e);
    // Sound, window and notice of an alarm; nSnoozed: how often it was put off before this ring.
    void Ring(const SAlarm& alarm, int nSnoozed);
    // The snoozed alarm due now, when no alarm fired at this tick; the entries of other days end.
    void CheckSnoozes();
    void EndOtherDaysSnoozes(std::time_t todayNoon);
    void WriteSnoozes();
    void EraseAlarm(std::size_t i);
    void QueueStep(const CEvent& e);
    void PresentationStep();
    void QueueTick();

    CEventDocument& m_doc;
    CProfile& m_profile;
    const IClock& m_clock;
    IMessageSink& m_messages;
    ISoundService& m_sounds;
    IShell& m_shell;
    INotifierWindow* m_pWindow; // never null
    std::string m_strProgramFolder;
    std::unique_ptr<SBuild> m_pBuild; // between StartBuild and EndBuild
    IAlarmListener* m_pAlarmListener = nullptr;

    std::time_t m_timeLastTick = 0; // the clock at the last presentation tick or build; 0 before any
    // Awake; the sleep was announced (its window begins at m_timeLastTick); or the first tick after the
    // thaw has caught up before the word of the wake came.
    enum class ESleep { Awake, Announced, WokeByTick };
    ESleep m_eSleep = ESleep::Awake;
    std::time_t m_timeSleepFrom = 0; // the last tick before the word of the sleep
    // After a wake on the day of m_timeCatchUpNoon: builds take the alarms from m_nCatchUpFrom (HHMM) on,
    // and those whose fire time lies before m_nCatchUpTo are late.
    std::time_t m_timeCatchUpNoon = 0;
    int m_nCatchUpFrom = 0;
    int m_nCatchUpTo = 0;
    // The alarms fired on the day of m_timeFiredNoon: a build never takes them again.
    std::time_t m_timeFiredNoon = 0;
    std::vector<SAlarm> m_arrFired;

    int m_nSnoozeSeconds = CSnoozeBook::kDefaultSeconds;
    std::vector<SSnoozed> m_arrSnoozed; // as in the state file
    std::optional<SAlarm> m_lastRung;   // what "Snooze" puts off: the last alarm that rang today
    int m_nLastRungSnoozes = 0;         // how often that one was put off before
};
