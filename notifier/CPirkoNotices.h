// What the notifier tells the desktop's notification server: each fired alarm (with a "Stop" button
// while its sound repeats, and a "Snooze" button) and, where the desktop has no tray to hide to, the day's
// list at start and at each reload. Off through "Notifications" in [Startup]; with no server nothing shows
// and nothing changes.
#pragma once

#include "IAlarmListener.h"

#include <QObject>
#include <QString>

class CDesktopNotifications;
class CPirkoEngine;

class CPirkoNotices final : public QObject, public IAlarmListener {
    Q_OBJECT
public:
    // How many entries of the list the day's notification names.
    static constexpr int kListEntries = 5;

    CPirkoNotices(CDesktopNotifications& notifications, bool bEnabled, QObject* pParent = nullptr);

    void AlarmFired(const std::string& strNote, int nHHMM, bool bLate, bool bLooping, int nSnoozed) override;
    void LoopStopped() override;
    void AlarmSnoozed(std::time_t due) override;
    // The day's list as the engine built it: its counts and first entries.
    void ShowDayList(const CPirkoEngine& engine);

    // The texts, for the notifications and their tests. nHHMM is hours * 100 + minutes; the alarm's
    // summary ends with the note on one line ("Alarm 07:30: Wake the dog"); nSnoozed: how often the
    // alarm was snoozed before this ring ("Alarm 07:30 (snoozed): Wake the dog").
    static QString AlarmSummary(int nHHMM, bool bLate, const std::string& strNote, int nSnoozed = 0);
    static QString DayListSummary(const CPirkoEngine& engine);
    static QString DayListBody(const CPirkoEngine& engine);

signals:
    // "Stop" was chosen on the notification of a repeating alarm.
    void stopRequested();
    // "Snooze" was chosen on the notification of the alarm that rang last.
    void snoozeRequested();

private:
    CDesktopNotifications& m_notifications;
    bool m_bEnabled;
    quint32 m_nLoopId = 0;  // the shown notification of the repeating alarm
    quint32 m_nAlarmId = 0; // the shown notification of the alarm that rang last (the one Snooze puts off)
    quint32 m_nListId = 0;  // the shown day's list, replaced by the next
};
