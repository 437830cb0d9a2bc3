// What the notifier tells the desktop's notification server: each fired alarm (with a "Stop" button
// while its sound repeats, and a "Snooze" button) and, where the desktop has no tray to hide to, the day's
// list at start and at each reload, replacing its previous copy and withdrawn after a while and at the end;
// the word that the events file stays gone. Off through "Notifications" in [Startup]; with no server
// nothing shows.
#pragma once

#include "IAlarmListener.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class CDesktopNotifications;
class CPirkoEngine;

class CPirkoNotices final : public QObject, public IAlarmListener {
    Q_OBJECT
public:
    // How many entries of the list the day's notification names.
    static constexpr int kListEntries = 5;
    // How long the day's list stays (milliseconds): withdrawn then, also by servers that keep every
    // notification of normal urgency on an idle screen.
    static constexpr int kListExpireMs = 30000;

    CPirkoNotices(CDesktopNotifications& notifications, bool bEnabled, QObject* pParent = nullptr);

    // Whether the window is in front after an alarm brought it back; where it may not be (natively on
    // Wayland the compositor decides), an alarm's notification is critical and stays until acted on.
    void SetWindowReached(std::function<bool()> fnReached) { m_fnWindowReached = std::move(fnReached); }

    void AlarmFired(const std::string& strNote, int nHHMM, bool bLate, bool bLooping, int nSnoozed) override;
    void LoopStopped() override;
    void AlarmSnoozed(std::time_t due) override;
    // The day's list as the engine built it: its counts and first entries, in place of the last one.
    void ShowDayList(const CPirkoEngine& engine);
    // The events file strName has stayed gone: said once each time it goes.
    void FileGone(const QString& strName);
    // The program ends: the day's list and a repeating alarm's notification go with it.
    void WithdrawAll();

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
    QTimer m_listExpiry;
    std::function<bool()> m_fnWindowReached;
};
