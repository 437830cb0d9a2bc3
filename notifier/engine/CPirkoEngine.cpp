#include "CPirkoEngine.h"

#include "AtomicFile.h"
#include "CEvent.h"
#include "CEventDocument.h"
#include "CNoonCache.h"
#include "CProfile.h"
#include "CTimeTag.h"
#include "DateEngine.h"
#include "DateMath.h"
#include "EventTexts.h"
#include "FileTrust.h"
#include "IAlarmListener.h"
#include "IClock.h"
#include "IMessageSink.h"
#include "INotifierWindow.h"
#include "IShell.h"
#include "ISoundService.h"
#include "ProgramFolder.h"
#include "SettingsKeys.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

constexpr std::time_t kDay = 86400;
// Notice windows longer than this come only from a damaged file; counting their days one by one would
// hold the notifier for minutes, so they are looked at over their first 3000 days (as the due test does).
constexpr int kMaxNoticeDays = 3000;
// A one-time event this many days or more away from today or from the end of its window is decided by
// the day count alone: a zone's offset (under a day) and the moves of noon across a change of clock
// (a day at most, in any zone's rules) shift the noons of both days by far less.
constexpr std::int64_t kExactDays = 8;

std::tm LocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

int HHMM(const std::tm& tm) {
    return tm.tm_hour * 100 + tm.tm_min;
}

std::time_t NoonOfDay(const std::tm& tm) {
    return NoonOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

} // namespace

// The state of one build between its steps.
struct CPirkoEngine::SBuild {
    std::time_t now = 0;
    int nNowHHMM = 0;
    int nTakeFrom = 0; // alarms whose time is at least this HHMM are taken
    bool bCatchUp = false;
    int nStamp = 0;           // "Today" stamp still to be written, or 0
    int nUpdateErrors = 0;    // periodic events the date update could not move, as read
    bool bWindowLate = false; // the reset left the window alone: it did not exist yet
    std::time_t todayNoon = 0;
    std::tm tmTodayNoon{};
    std::int64_t nTodayDayNumber = 0;
    std::vector<SAlarm> arrPending;
    // Many events share a date, and every event of the window's loop looks at the same days: each noon
    // and each local day of the window is asked of the C library once per build.
    CNoonCache noons;
    std::vector<std::tm> arrWindowDays;
    const std::tm& WindowDay(int k) {
        while (static_cast<int>(arrWindowDays.size()) <= k)
            arrWindowDays.push_back(
                LocalTime(todayNoon + static_cast<std::time_t>(arrWindowDays.size()) * kDay));
        return arrWindowDays[static_cast<std::size_t>(k)];
    }
};

CPirkoEngine::CPirkoEngine(CEventDocument& doc, CProfile& profile, const IClock& clock,
                           IMessageSink& messages, ISoundService& sounds, IShell& shell,
                           INotifierWindow& window, std::string strProgramFolder)
    : m_doc(doc), m_profile(profile), m_clock(clock), m_messages(messages), m_sounds(sounds), m_shell(shell),
      m_pWindow(&window), m_strProgramFolder(std::move(strProgramFolder)) {
    using namespace ZeltoKeys;
    // The notifier's own defaults, which differ from the manager's for "background" and "Periodic Notify".
    m_bAutomated = m_profile.GetProfileInt(kStartupAutomatedRead) != 0;
    m_bAutoClosing = m_profile.GetProfileInt(kStartupAutoclosingRead) != 0;
    m_bAutoMinimize = m_profile.GetProfileInt(kStartupAutoMinimize) != 0;
    m_bBackgroundOnly = m_profile.GetProfileInt(kStartupBackgroundNotifier) != 0;
    m_nCycles = m_profile.GetProfileInt(kStartupCyclesRead);
    m_nTimerStep = m_profile.GetProfileInt(kStartupTimerStepRead);
    // 0 means one second; a negative step would make the timer fire never or all the time.
    if (m_nTimerStep <= 0)
        m_nTimerStep = 1;
    if (!m_bAutomated)
        m_nTimerStep = 30;
    m_bSound = m_profile.GetProfileInt(kStartupSoundRead) != 0;
    m_bPeriodicNotify = m_profile.GetProfileInt(kStartupPeriodicNotifyNotifier) != 0;
    m_bPeriodicActive = m_bPeriodicNotify;
    m_nMinutes = m_profile.GetProfileInt(kStartupMinutesRead);
    m_nPatience = m_profile.GetProfileInt(kPatience);
    m_bSoundOnce = m_profile.GetProfileInt(kStartupSoundOnceRead) != 0;
    m_nSnoozeSeconds = CSnoozeBook::DelaySeconds(m_profile.GetProfileString(kStartupSnooze));
    if (!m_strProgramFolder.empty()) {
        std::ifstream in(SnoozeFilePath(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        m_arrSnoozed = CSnoozeBook::Read(ss.str());
    }
}

std::string CPirkoEngine::SnoozeFilePath() const {
    return m_strProgramFolder + CSnoozeBook::kFileName;
}

CPirkoEngine::~CPirkoEngine() = default;

std::string CPirkoEngine::SoundsFolder() const {
    return m_strProgramFolder + "Sounds/";
}

std::string CPirkoEngine::SoundPath(const std::string& strName) const {
    if (strName.empty())
        return SoundsFolder();
    return ResolveInFolder(SoundsFolder(), strName);
}

void CPirkoEngine::OnInitialUpdate() {
    ResetBuild();
    // 3. Periodic dates, in memory only: the notifier never writes the file.
    UpdatePeriodicDates(m_doc.m_arrPeriodic, m_clock, m_messages, EUpdateVariant::Notifier);
    StartBuild();
    // 7. One-time list.
    for (const auto& pEvent : m_doc.m_arrOneTime)
        AddOneTime(*pEvent);
    // 8. Periodic list.
    for (const auto& pEvent : m_doc.m_arrPeriodic)
        AddPeriodic(*pEvent);
    EndBuild();
}

bool CPirkoEngine::BuildFromFile(const std::string& strPath, EDamagedFile onDamaged) {
    ResetBuild();
    const bool bRead = ReadIntoBuild(strPath);
    if (!bRead && onDamaged == EDamagedFile::Abandon) {
        m_pBuild.reset();
        return false;
    }
    FinishFileBuild();
    return bRead;
}

bool CPirkoEngine::ReadFile(const std::string& strPath) {
    ResetBuild(false);
    if (ReadIntoBuild(strPath)) {
        m_pBuild->bWindowLate = true;
        return true;
    }
    m_pBuild.reset();
    return false;
}

void CPirkoEngine::SetWindow(INotifierWindow& window) {
    m_pWindow = &window;
}

bool CPirkoEngine::ReloadFile(const std::string& strPath) {
    // Nothing may point into the events while they are renewed (a message box of the load runs the
    // event loop).
    m_listShown.clear();
    m_nTotal = 0;
    m_doc.OnNewDocument();
    const bool bRead = BuildFromFile(strPath, EDamagedFile::BuildNothing);
    // Every reload presents all its cycles again, not only what the last presentation left of them.
    m_nCycle = 1;
    m_bInBackground = true;
    return bRead;
}

void CPirkoEngine::SetAlarmsOn(bool bOn) {
    m_bAlarmsOn = bOn;
}

void CPirkoEngine::SetTasksOn(bool bOn) {
    m_bTasksOn = bOn;
}

void CPirkoEngine::SetPeriodicActive(bool bActive) {
    m_bPeriodicActive = bActive;
    if (bActive)
        ScheduleNextNotify(); // a full period from now
}

void CPirkoEngine::SetInTray(bool bInTray) {
    m_bInTray = bInTray;
}

void CPirkoEngine::SetInBackground(bool bInBackground) {
    m_bInBackground = bInBackground;
}

void CPirkoEngine::SetWriteSettings(bool bWrite) {
    m_bWriteSettings = bWrite;
}

void CPirkoEngine::SetSound(bool bSound) {
    m_bSound = bSound;
}

bool CPirkoEngine::ReadIntoBuild(const std::string& strPath) {
    m_doc.DeleteContents();
    StartBuild(true);
    SBuild& b = *m_pBuild;
    const SDate today = LocalDate(b.now);
    const bool bRead =
        CEventDocument::ReadEvents(strPath, m_messages, [&](std::unique_ptr<CEvent>& p, bool bPeriodic) {
            // 3. Periodic dates, in memory only, each as it comes.
            if (bPeriodic && !UpdateEventDate(*p, b.now, today, EUpdateVariant::Notifier, b.noons))
                ++b.nUpdateErrors;
            if (bPeriodic ? AddPeriodic(*p) : AddOneTime(*p))
                (bPeriodic ? m_doc.m_arrPeriodic : m_doc.m_arrOneTime).push_back(std::move(p));
        });
    if (bRead) {
        m_doc.SetPathName(strPath);
        return true;
    }
    // The events handed out before the damage showed are not part of the file as loaded: nothing is.
    m_listShown.clear();
    m_arrSoundQueue.clear();
    b.arrPending.clear();
    b.nUpdateErrors = 0;
    m_nToday = 0;
    m_nAlarms = 0;
    m_doc.DeleteContents();
    return false;
}

void CPirkoEngine::FinishFileBuild() {
    SBuild& b = *m_pBuild;
    if (b.bWindowLate)
        ResetForm();
    // As after a whole load: the update's complaints come once the file has proved whole.
    for (int i = 0; i < b.nUpdateErrors; ++i)
        m_messages.MessageBox(MSG_UPDATE_ERROR, EMsgIcon::Exclamation, EMsgButtons::Ok);
    WriteStamp();
    EndBuild();
}

void CPirkoEngine::ResetBuild(bool bWindow) {
    if (bWindow)
        ResetForm();

    // 2. Reset.
    m_arrAlarms.clear();
    m_arrSoundQueue.clear();
    m_listShown.clear();
    m_nToday = 0;
    m_nAlarms = 0;
    m_bInTray = false;
}

void CPirkoEngine::ResetForm() {
    // 1. The form first shows what the members hold ("Processing..." at the very first build).
    m_pWindow->UpdateData();
    if (!m_bBuilt)
        m_pWindow->FitFrameToForm();
    // 2. Reset of what it shows.
    m_strDateLine = "Nothing";
    m_nCurrent = 0;
    m_strNoteLine = "Nothing for today";
    m_nTotal = 0;
}

void CPirkoEngine::StartBuild(bool bDeferStamp) {
    m_pBuild = std::make_unique<SBuild>();
    SBuild& b = *m_pBuild;

    // 4. One reading of the clock for the whole build.
    const std::time_t now = m_clock.Now();
    b.now = now;
    const std::tm tmNow = LocalTime(now);
    b.nNowHHMM = HHMM(tmNow);
    b.nTakeFrom = b.nNowHHMM;
    m_timeLastTick = now;

    // 5. "Once a day": only ever switches sounds off.
    if (m_bSoundOnce) {
        const int nKey = (tmNow.tm_mon + 1) * 100 + tmNow.tm_mday;
        if (m_profile.GetProfileInt(ZeltoKeys::kStartupTodayRead) == nKey) {
            m_bSound = false;
        } else {
            if (m_bWriteSettings)
                b.nStamp = nKey;
            // A rebuild is never the day's first start: the notifier has sounded already, on the day
            // before when the date changed while it ran.
            if (m_bBuilt)
                m_bSound = false;
        }
    }
    if (!bDeferStamp)
        WriteStamp();

    // 6.
    b.todayNoon = NoonOfDay(tmNow);
    m_timeTodayNoon = b.todayNoon;
    b.tmTodayNoon = LocalTime(b.todayNoon);
    b.nTodayDayNumber = DayNumber(tmNow.tm_year + 1900, tmNow.tm_mon + 1, tmNow.tm_mday);
    // After a wake, the alarms that passed while asleep are taken as well.
    if (m_timeCatchUpNoon == b.todayNoon && m_nCatchUpFrom < b.nTakeFrom) {
        b.nTakeFrom = m_nCatchUpFrom;
        b.bCatchUp = true;
    }
    if (m_timeFiredNoon != b.todayNoon) {
        m_timeFiredNoon = b.todayNoon;
        m_arrFired.clear();
        // The change of date ends what was snoozed; an alarm of yesterday is not put off into today.
        m_lastRung.reset();
        if (m_bWriteSettings)
            EndOtherDaysSnoozes(b.todayNoon);
    }
}

void CPirkoEngine::WriteStamp() {
    if (const int nKey = std::exchange(m_pBuild->nStamp, 0))
        m_profile.WriteProfileInt(ZeltoKeys::kStartupToday, nKey);
}

bool CPirkoEngine::AddOneTime(CEvent& e) {
    SBuild& b = *m_pBuild;
    if (!e.m_bNotify)
        return false;
    // Most of a long list lies years away: neither today nor inside its window, whatever the clock does.
    const std::int64_t nDays = DayNumber(e.m_nYear, e.m_nMonth, e.m_nDay) - b.nTodayDayNumber;
    if (nDays <= -kExactDays || nDays >= std::max<std::int64_t>(e.m_nAdvanceDays, 0) + kExactDays)
        return false;
    const std::size_t nShown = m_listShown.size(); // alarms are copies: only the shown list refers to it
    const std::time_t eventNoon = b.noons.NoonOf(e.m_nYear, e.m_nMonth, e.m_nDay);
    if (eventNoon == b.todayNoon) {
        ++m_nToday;
        AlarmStep(e);
    }
    // The hour test lets a day shortened by daylight saving count as whole.
    const std::time_t span = eventNoon - b.todayNoon;
    if (span / 3600 >= 0 && span <= static_cast<std::time_t>(e.m_nAdvanceDays) * kDay) {
        m_listShown.push_back(&e);
        QueueStep(e);
    }
    return m_listShown.size() != nShown;
}

bool CPirkoEngine::AddPeriodic(CEvent& e) {
    SBuild& b = *m_pBuild;
    if (!e.m_bNotify)
        return false;
    const std::size_t nShown = m_listShown.size(); // alarms are copies: only the shown list refers to it
    const std::time_t todayNoon = b.todayNoon;
    switch (e.m_nFrequency) {
    case FREQ_WEEKLY: {
        const int a = e.m_nAdvanceDays % 7;
        int d = b.noons.NoonWeekday(e.m_nYear, e.m_nMonth, e.m_nDay) - b.tmTodayNoon.tm_wday;
        if (d == 0) {
            ++m_nToday;
            AlarmStep(e);
        }
        if (d < 0)
            d += 7;
        if (d <= a) {
            m_listShown.push_back(&e);
            QueueStep(e);
        }
        break;
    }
    case FREQ_MONTHLY:
    case FREQ_ANNUALY: {
        const bool bAnnual = e.m_nFrequency == FREQ_ANNUALY;
        auto matches = [&](const std::tm& tm) {
            return tm.tm_mday == e.m_nDay && (!bAnnual || tm.tm_mon + 1 == e.m_nMonth);
        };
        if (matches(b.tmTodayNoon)) {
            ++m_nToday;
            AlarmStep(e);
        }
        // Every matching day of the window lists the event once more.
        const int nLast = std::min(e.m_nAdvanceDays, kMaxNoticeDays);
        for (int k = 0; k <= nLast; ++k) {
            if (matches(b.WindowDay(k))) {
                m_listShown.push_back(&e);
                QueueStep(e);
            }
        }
        break;
    }
    case FREQ_OTHER:
        if (e.m_nCustomPeriod / 1000 == 0) {
            ++m_nToday;
            AlarmStep(e);
            m_listShown.push_back(&e);
            QueueStep(e);
        } else {
            const std::time_t eventNoon = b.noons.NoonOf(e.m_nYear, e.m_nMonth, e.m_nDay);
            if (eventNoon == todayNoon) {
                ++m_nToday;
                AlarmStep(e);
            }
            if (eventNoon <= todayNoon + static_cast<std::time_t>(e.m_nAdvanceDays) * kDay) {
                m_listShown.push_back(&e);
                QueueStep(e);
            }
        }
        break;
    default:
        break;
    }
    return m_listShown.size() != nShown;
}

void CPirkoEngine::EndBuild() {
    const std::unique_ptr<SBuild> pBuild = std::move(m_pBuild);
    // 11.
    m_nTotal = static_cast<int>(m_listShown.size());

    // 12. The count sound; outside "One after another" the build waits for its end.
    if (!m_bBuilt && m_bSound)
        PlayCountSound(m_nTotal, m_nPatience != PATIENCE_ONE_AFTER_ANOTHER);

    // 13.
    m_nCurrent = 1;
    ShowEvent(1);
    if (m_bAutomated)
        ++m_nCurrent;

    // 14.
    if (m_bPeriodicNotify)
        ScheduleNextNotify(pBuild->nNowHHMM);

    // 15. The pending alarms wait in the list, in build order. One that fired today already (before a
    // reload, or before the machine slept) never fires again.
    std::vector<SAlarm> arrFired = m_arrFired;
    for (SAlarm& alarm : pBuild->arrPending) {
        const auto it = std::find_if(arrFired.begin(), arrFired.end(),
                                     [&](const SAlarm& fired) { return fired.SameAs(alarm); });
        if (it != arrFired.end()) {
            arrFired.erase(it);
            continue;
        }
        alarm.bLate = pBuild->bCatchUp && alarm.nFire >= m_nCatchUpFrom && alarm.nFire < m_nCatchUpTo;
        m_arrAlarms.push_back(std::move(alarm));
    }
    m_nAlarms = static_cast<int>(m_arrAlarms.size());

    // 16.
    if (!m_bBuilt) {
        m_pWindow->SetTimer(CYCLE_TIMER, m_nTimerStep * 1000);
        m_nCycleTimer = CYCLE_TIMER;
    }

    // 17.
    m_pWindow->FocusSpin();

    // 18.
    if (!m_arrSoundQueue.empty()) {
        m_pWindow->SetTimer(QUEUE_TIMER, 500);
        m_nQueueTimer = QUEUE_TIMER;
    }

    // 19.
    m_bBuilt = true;
}

void CPirkoEngine::AlarmStep(CEvent& e) {
    if (e.m_strTimeTag.empty())
        return;
    if (SAlarm alarm = SAlarm::Of(e); alarm.tag.Rings() && IsAlarmPending(alarm.tag, m_pBuild->nTakeFrom)) {
        m_pBuild->arrPending.push_back(std::move(alarm));
        ++m_nAlarms;
    }
}

void CPirkoEngine::QueueStep(const CEvent& e) {
    if (!e.m_strWaveTag.empty() && m_nPatience == PATIENCE_ONE_AFTER_ANOTHER && !m_bBuilt && m_bSound)
        m_arrSoundQueue.push_back(ReadWaveTag(e.m_strWaveTag));
}

void CPirkoEngine::ShowEvent(int n) {
    if (n < 1 || n > m_nTotal) {
        m_nCurrent = 0;
        m_pWindow->UpdateData();
        return;
    }
    CEvent& e = *m_listShown[static_cast<std::size_t>(n - 1)];
    m_strNoteLine = FormatNoteLine(e);
    m_nCurrent = n;
    m_strDateLine = FormatDateLine(e);
    m_pWindow->UpdateData();
    if (e.m_strWaveTag.empty() || !m_bSound)
        return;
    const std::string strName = ReadWaveTag(e.m_strWaveTag);
    if (m_nPatience == PATIENCE_INTERRUPTING) {
        PlayEventSound(strName, 0);
        e.m_strWaveTag.clear();
    } else if (m_nPatience == PATIENCE_VERY_PATIENT) {
        // Refused while another sound plays: tried again at the next showing.
        if (PlayEventSound(strName, 1))
            e.m_strWaveTag.clear();
    }
}

void CPirkoEngine::OnTimer(unsigned nIdEvent) {
    if (nIdEvent == QUEUE_TIMER) {
        QueueTick();
        return;
    }
    // A tick long after the last one (the machine slept) or before it (the clock was set back) first
    // catches up with the time that passed.
    // Once the power manager has said the machine goes to sleep, the first tick late by more than its
    // slack is the first after the thaw: it may come before the word of the wake.
    const std::time_t tickNow = m_clock.Now();
    const std::time_t nJump = m_eSleep == ESleep::Announced ? kSleepTickSlack : kClockJump;
    if (m_timeLastTick != 0 &&
        (tickNow - m_timeLastTick > m_nTimerStep + nJump || tickNow < m_timeLastTick - kClockJump)) {
        if (m_eSleep == ESleep::Announced) {
            CatchUp(m_timeSleepFrom);
            m_eSleep = ESleep::WokeByTick;
        } else {
            CatchUp(m_timeLastTick);
        }
    }
    m_timeLastTick = tickNow;

    // 1. Presentation.
    if (m_bAutomated && !m_bInTray)
        PresentationStep();

    // 2. Change of date: the reload rebuilds at once, so the steps below see the new lists.
    const std::tm tmNow = LocalTime(m_clock.Now());
    if (NoonOfDay(tmNow) != m_timeTodayNoon)
        m_pWindow->Reload();

    // 3. Periodic notification; a time scheduled past midnight waits for the date to change.
    if (m_bPeriodicNotify && m_bPeriodicActive && !m_bNextNotifyTomorrow &&
        HHMM(LocalTime(m_clock.Now())) >= m_nNextNotify)
        NotifyNow();

    // 4. Alarms, then snoozed alarms: one rings per tick.
    if (!CheckAlarms())
        CheckSnoozes();
}

void CPirkoEngine::PresentationStep() {
    int n = m_nCurrent;
    if (n > m_nTotal) {
        bool bEnd = false;
        auto countCycle = [&] {
            if (m_nCycle < m_nCycles) {
                ++m_nCycle;
                n = 1;
            } else {
                bEnd = true;
            }
        };
        if (m_bBackgroundOnly) {
            if (m_bInBackground && m_bAutoClosing) {
                countCycle();
            } else {
                m_nCycle = 1;
                n = 1;
            }
        } else if (m_bAutoClosing) {
            countCycle();
        } else {
            n = 1;
        }
        if (bEnd) {
            if (m_bAutoMinimize)
                m_pWindow->PostMinimize();
            else
                m_pWindow->PostClose();
            return;
        }
    }
    ShowEvent(n);
    ++m_nCurrent;
}

void CPirkoEngine::NotifyNow() {
    m_pWindow->RestoreAndForeground();
    m_bInTray = false;
    if (m_bSound)
        PlayCountSound(m_nTotal, false);
    ScheduleNextNotify();
}

void CPirkoEngine::ScheduleNextNotify() {
    ScheduleNextNotify(HHMM(LocalTime(m_clock.Now())));
}

void CPirkoEngine::ScheduleNextNotify(int nNowHHMM) {
    int nMinutes = nNowHHMM % 100 + m_nMinutes % 60;
    int nHours = nNowHHMM / 100 + m_nMinutes / 60;
    if (nMinutes >= 60) {
        nHours += 1;
        nMinutes -= 60;
    }
    m_bNextNotifyTomorrow = nHours >= 24;
    if (nHours >= 24)
        nHours %= 24;
    m_nNextNotify = nHours * 100 + nMinutes;
}

void CPirkoEngine::OnDeltaPos(int nDelta) {
    StopLoopingAlarm();
    if (m_bAutomated)
        return;
    if (nDelta < 0 && m_nCurrent > 1)
        ShowEvent(m_nCurrent - 1);
    else if (nDelta > 0 && m_nCurrent < m_nTotal)
        ShowEvent(m_nCurrent + 1);
}

void CPirkoEngine::OnEditFocus() {
    StopLoopingAlarm();
    m_pWindow->FocusSpin();
}

void CPirkoEngine::OnDestroy() {
    if (m_nCycleTimer != 0)
        m_pWindow->KillTimer(m_nCycleTimer);
    if (m_nQueueTimer != 0)
        m_pWindow->KillTimer(m_nQueueTimer);
    m_nCycleTimer = m_nQueueTimer = 0;
    m_listShown.clear(); // the document is emptied next
    m_arrAlarms.clear();
    m_arrSoundQueue.clear();
}

void CPirkoEngine::PlayCountSound(int n, bool bWait) {
    const std::string strName = n >= 10 ? std::string("9plus.wav") : std::to_string(n < 0 ? 0 : n) + ".wav";
    const std::string strPath = SoundPath(strName);
    if (bWait)
        m_sounds.PlaySync(strPath, true);
    else
        m_sounds.PlayAsync(strPath, true);
}

bool CPirkoEngine::PlayEventSound(const std::string& strName, int nMode) {
    const std::string strPath = SoundPath(strName);
    switch (nMode) {
    case 0: {
        // Interrupting ends a looping alarm, which then no longer needs stopping; a file that does not
        // play replaces nothing, and the loop must stay stoppable.
        const bool bStarted = m_sounds.PlayAsync(strPath, false);
        if (bStarted)
            m_bLooping = false;
        return bStarted;
    }
    case 1:
        return m_sounds.PlayNoStop(strPath);
    default:
        return false;
    }
}

void CPirkoEngine::StopLoopingAlarm() {
    if (!m_bLooping)
        return;
    m_sounds.StopAll();
    m_bLooping = false;
    if (m_pAlarmListener)
        m_pAlarmListener->LoopStopped();
}

void CPirkoEngine::QueueTick() {
    if (!m_arrSoundQueue.empty() && PlayEventSound(m_arrSoundQueue.front(), 1))
        m_arrSoundQueue.pop_front();
    // A sound that did not start stays at the head and is tried again at the next tick.
    if (m_arrSoundQueue.empty()) {
        m_pWindow->KillTimer(QUEUE_TIMER);
        m_nQueueTimer = 0;
    }
}

bool CPirkoEngine::IsAlarmPending(const STimeTag& tag, int nNowHHMM) {
    return tag.bValid && tag.HourMinute() >= nNowHHMM;
}

std::string CPirkoEngine::ShellFailureMessage(int nResult, const std::string& strProgram) {
    switch (nResult) {
    case 2:
        return "File could not be found!";
    case 3:
        return "Path '" + strProgram + "' is invalid!?";
    case 8:
        return "Sorry, system is out of memory!";
    case 26:
        return "Sharing violation!";
    case 27:
        return "Problem with file association!";
    case 31:
        return "File association missing!?";
    default:
        return {};
    }
}

std::string CPirkoEngine::TaskFolder(const std::string& strProgram) {
    const auto nPos = strProgram.find_last_of("/\\");
    return nPos == std::string::npos ? std::string() : strProgram.substr(0, nPos + 1);
}

bool CPirkoEngine::CheckAlarms() {
    if (m_nAlarms == 0)
        return false;
    const int nNowHHMM = HHMM(LocalTime(m_clock.Now()));
    for (int i = 0; i < m_nAlarms && i < static_cast<int>(m_arrAlarms.size()); ++i) {
        if (m_arrAlarms[static_cast<std::size_t>(i)].nFire <= nNowHHMM) {
            m_arrFired.push_back(m_arrAlarms[static_cast<std::size_t>(i)]);
            FireAlarm(i);
            m_nAlarms -= 1;
            if (m_pWindow->HasTrayIcon())
                m_pWindow->UpdateTrayTip();
            if (i < static_cast<int>(m_arrAlarms.size()))
                EraseAlarm(static_cast<std::size_t>(i));
            return true; // one alarm per tick
        }
    }
    return false;
}

void CPirkoEngine::FireAlarm(int i) {
    if (i < 0 || i >= static_cast<int>(m_arrAlarms.size())) {
        m_messages.MessageBox("Strange Occurence with alarms!", EMsgIcon::Exclamation, EMsgButtons::Ok);
        return;
    }
    Ring(m_arrAlarms[static_cast<std::size_t>(i)], 0);
}

void CPirkoEngine::Ring(const SAlarm& alarm, int nSnoozed) {
    const STimeTag& tag = alarm.tag;
    // A task is a program started on the user's behalf: never one that other users could have written
    // into the events file. Such an alarm still shows and rings, as one without a task.
    std::string strRefused;
    if (tag.bTask && m_bTasksOn && !m_doc.GetPathName().empty()) {
        const std::string strWhy = WhyOthersCanChange(m_doc.GetPathName());
        if (!strWhy.empty())
            strRefused = TaskRefusedMessage(tag.strProgram, m_doc.GetPathName(), strWhy);
    }
    if (!strRefused.empty())
        m_messages.MessageBox(strRefused, EMsgIcon::Exclamation, EMsgButtons::Ok);
    if (tag.bTask && m_bTasksOn && strRefused.empty()) {
        // One path, no arguments, no shell: blanks, quotes and semicolons stay part of the name.
        const int nResult = m_shell.Execute(tag.strProgram, TaskFolder(tag.strProgram));
        const std::string strMessage = ShellFailureMessage(nResult, tag.strProgram);
        if (!strMessage.empty())
            m_messages.MessageBox(strMessage, EMsgIcon::Exclamation, EMsgButtons::Ok);
    } else {
        if (!m_bAlarmsOn)
            return;
        m_bInTray = false;
        m_pWindow->RestoreAndForeground();
    }
    if (!m_bAlarmsOn)
        return;
    const std::string strPath = SoundPath(tag.strSound);
    if (tag.bRepeat) {
        if (m_sounds.PlayLoop(strPath, true))
            m_bLooping = true;
    } else {
        m_sounds.PlayAsync(strPath, true);
    }
    m_lastRung = alarm;
    m_nLastRungSnoozes = nSnoozed;
    if (m_pAlarmListener)
        m_pAlarmListener->AlarmFired(alarm.strNote, alarm.nFire, alarm.bLate, tag.bRepeat && m_bLooping,
                                     nSnoozed);
}

bool CPirkoEngine::SnoozeAlarm() {
    if (!m_lastRung)
        return false;
    const std::time_t now = m_clock.Now();
    m_arrSnoozed.push_back(CSnoozeBook::Snooze(*m_lastRung, m_nLastRungSnoozes, now,
                                               NoonOfDay(LocalTime(now)), m_nSnoozeSeconds));
    m_lastRung.reset();
    WriteSnoozes();
    StopLoopingAlarm();
    if (m_pAlarmListener)
        m_pAlarmListener->AlarmSnoozed(m_arrSnoozed.back().due);
    return true;
}

void CPirkoEngine::CheckSnoozes() {
    if (m_arrSnoozed.empty())
        return;
    const std::time_t now = m_clock.Now();
    const std::time_t todayNoon = NoonOfDay(LocalTime(now));
    EndOtherDaysSnoozes(todayNoon);
    // A tick comes every timer step; one much later than the entry's time came after a sleep or while the
    // notifier was not running.
    const CSnoozeBook::SPlan plan =
        CSnoozeBook::PlanTick(m_arrSnoozed, now, todayNoon, m_nTimerStep + CSnoozeBook::kLateSlack);
    if (!plan.nRing)
        return;
    SSnoozed s = m_arrSnoozed[*plan.nRing];
    m_arrSnoozed.erase(m_arrSnoozed.begin() + static_cast<std::ptrdiff_t>(*plan.nRing));
    // Taken out of the file before it rings: a crash while it rings never rings it twice.
    WriteSnoozes();
    s.alarm.bLate = plan.bLate;
    Ring(s.alarm, s.nTimes);
}

void CPirkoEngine::EndOtherDaysSnoozes(std::time_t todayNoon) {
    const CSnoozeBook::SPlan plan = CSnoozeBook::PlanTick(m_arrSnoozed, 0, todayNoon, 0);
    if (plan.arrEnded.empty())
        return;
    for (auto it = plan.arrEnded.rbegin(); it != plan.arrEnded.rend(); ++it)
        m_arrSnoozed.erase(m_arrSnoozed.begin() + static_cast<std::ptrdiff_t>(*it));
    WriteSnoozes();
}

void CPirkoEngine::WriteSnoozes() {
    // A dry run (zeltoctl today) writes nothing; nor does an engine without a program folder.
    if (!m_bWriteSettings || m_strProgramFolder.empty())
        return;
    if (!ReplaceFileAtomically(SnoozeFilePath(), CSnoozeBook::Write(m_arrSnoozed)))
        m_messages.MessageBox("The snoozed alarms could not be written to '" + SnoozeFilePath() + "'.",
                              EMsgIcon::Exclamation, EMsgButtons::Ok);
}

void CPirkoEngine::EraseAlarm(std::size_t i) {
    m_arrAlarms.erase(m_arrAlarms.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string CPirkoEngine::TaskRefusedMessage(const std::string& strProgram, const std::string& strPath,
                                             const std::string& strWhy) {
    return "The program '" + strProgram + "' was not started: " + strWhy + " of the events file '" + strPath +
           "', so other users could have put it there.\nMake the file and its folder writable " +
           "by you only (chmod go-w) to let its tasks run.";
}

void CPirkoEngine::OnSleep() {
    // The catch-up window begins at the last tick before the word (now, when none came yet); the ticks
    // until the freeze fire what comes due meanwhile, so nothing of the window is missed.
    if (m_eSleep != ESleep::Announced)
        m_timeSleepFrom = m_timeLastTick != 0 ? m_timeLastTick : m_clock.Now();
    m_eSleep = ESleep::Announced;
}

void CPirkoEngine::OnResume() {
    // The first tick after the thaw has caught up already, from the last tick before the sleep.
    const ESleep eSleep = std::exchange(m_eSleep, ESleep::Awake);
    if (eSleep == ESleep::WokeByTick)
        return;
    const std::time_t since = eSleep == ESleep::Announced ? m_timeSleepFrom : m_timeLastTick;
    if (since != 0)
        CatchUp(since);
    m_timeLastTick = m_clock.Now();
}

void CPirkoEngine::CatchUp(std::time_t since) {
    const std::time_t now = m_clock.Now();
    const std::tm tmNow = LocalTime(now);
    const std::time_t todayNoon = NoonOfDay(tmNow);
    if (now > since) {
        // Since the start of the day, when the sleep began on an earlier one.
        const std::tm tmSince = LocalTime(since);
        m_timeCatchUpNoon = todayNoon;
        m_nCatchUpFrom = NoonOfDay(tmSince) == todayNoon ? HHMM(tmSince) : 0;
        m_nCatchUpTo = HHMM(tmNow);
    }
    if (todayNoon != m_timeTodayNoon) {
        m_pWindow->Reload(); // the change of date, at once
        return;
    }
    if (now <= since)
        return;
    for (SAlarm& alarm : m_arrAlarms) {
        if (alarm.nFire >= m_nCatchUpFrom && alarm.nFire < m_nCatchUpTo)
            alarm.bLate = true;
    }
}
