/*
 * Turns the engine's alarm, snooze and list events into desktop notifications and turns the
 * server's Stop and Snooze answers back into this object's signals. Notify gives no id at once:
 * the server's id comes later through the shown signal, matched by the tag each notice carries
 * ("loop", "alarm", "list"). The three ids then tell which notification a button press belongs to,
 * and which notification to close or replace. An id of 0 means none is known; std::exchange clears
 * the id at each close.
 */
#include "CPirkoNotices.h"

#include "CDesktopNotifications.h"
#include "CEvent.h"
#include "CPirkoEngine.h"
#include "EventTexts.h"

#include <utility>

namespace {

// Servers may read the body as markup: the texts are shown as typed.
QString Plain(const std::string& str) {
    // Escaping keeps markup characters as text: "a <b> c" becomes "a &lt;b&gt; c".
    return QString::fromStdString(str).toHtmlEscaped();
}

} // namespace

CPirkoNotices::CPirkoNotices(CDesktopNotifications& notifications, bool bEnabled, QObject* pParent)
    : QObject(pParent), m_notifications(notifications), m_bEnabled(bEnabled) {
    // The single-shot timer closes the list after kListExpireMs even where the server ignores the
    // expiry. Zeroing the id keeps the next list from naming a closed one in nReplaces.
    m_listExpiry.setSingleShot(true);
    m_listExpiry.setInterval(kListExpireMs);
    connect(&m_listExpiry, &QTimer::timeout, this,
            [this] { m_notifications.Close(std::exchange(m_nListId, 0)); });
    connect(&m_notifications, &CDesktopNotifications::shown, this,
            [this](const QString& strTag, quint32 nId) {
                // A looping alarm's notice has both buttons, so its id serves Stop and Snooze
                // alike.
                if (strTag == "loop")
                    m_nLoopId = m_nAlarmId = nId;
                else if (strTag == "alarm")
                    m_nAlarmId = nId;
                else if (strTag == "list")
                    m_nListId = nId;
            });
    // A Stop from any other notification, such as an older alarm's, is ignored.
    connect(&m_notifications, &CDesktopNotifications::stopRequested, this, [this](quint32 nId) {
        if (nId == m_nLoopId)
            emit stopRequested();
    });
    connect(&m_notifications, &CDesktopNotifications::snoozeRequested, this, [this](quint32 nId) {
        if (nId == m_nAlarmId)
            emit snoozeRequested();
    });
}

QString CPirkoNotices::AlarmSummary(int nHHMM, bool bLate, const std::string& strNote, int nSnoozed) {
    // Zero-padded hours and minutes: 730 gives "07:30", 5 gives "00:05".
    const QString strTime =
        QString("%1:%2").arg(nHHMM / 100, 2, 10, QChar('0')).arg(nHHMM % 100, 2, 10, QChar('0'));
    const QString strSnoozed = nSnoozed == 0   ? QString()
                               : nSnoozed == 1 ? QString("snoozed")
                                               : QString("snoozed %1 times").arg(nSnoozed);
    QString strHead;
    // For example, a late alarm at 730 snoozed twice gives "Alarm of 07:30 (snoozed 2 times; late:
    // the computer was asleep)".
    if (bLate)
        strHead = QString("Alarm of %1 (%2late: the computer was asleep)")
                      .arg(strTime, strSnoozed.isEmpty() ? QString() : strSnoozed + "; ");
    else
        strHead = strSnoozed.isEmpty() ? QString("Alarm %1").arg(strTime)
                                       : QString("Alarm %1 (%2)").arg(strTime, strSnoozed);
    // The summary alone is what many servers and screen readers speak: it names the note too.
    const QString strShortNote = QString::fromStdString(strNote).simplified();
    // simplified() folds line breaks and runs of blanks into single spaces, so the summary stays
    // on one line.
    return strShortNote.isEmpty() ? strHead : strHead + ": " + strShortNote.toHtmlEscaped();
}

void CPirkoNotices::AlarmFired(const std::string& strNote, int nHHMM, bool bLate, bool bLooping,
                               int nSnoozed) {
    if (!m_bEnabled)
        return;
    // A new repeating alarm takes over the sound, and so the Stop button; a new alarm takes over Snooze.
    if (bLooping && m_nLoopId != 0)
        m_notifications.Close(std::exchange(m_nLoopId, 0));
    // The previous alarm's id is dropped, not closed. Its notification stays, but Snooze on it
    // matches nothing from here on.
    m_nAlarmId = 0;
    CDesktopNotifications::SNotice notice;
    notice.strSummary = AlarmSummary(nHHMM, bLate, strNote, nSnoozed);
    notice.strBody = Plain(strNote);
    notice.bStop = bLooping;
    notice.bSnooze = true;
    // Critical urgency: an alarm is spoken and shown, never left to expire unheard. Where the window is
    // not in front, or while the sound repeats, the notification is the alarm: it stays until used.
    notice.urgency = CDesktopNotifications::EUrgency::Critical;
    // With no callback set, the window counts as reached, so a single-ring alarm keeps the
    // server's own expiry.
    const bool bReached = m_fnWindowReached ? m_fnWindowReached() : true;
    if (bLooping || !bReached)
        notice.nExpireMs = 0;
    notice.strTag = bLooping ? QString("loop") : QString("alarm");
    m_notifications.Notify(notice);
}

// The due time is not used here.
void CPirkoNotices::AlarmSnoozed(std::time_t) {
    // Its notification goes; the ring after the delay brings a new one.
    if (m_nAlarmId != 0)
        m_notifications.Close(std::exchange(m_nAlarmId, 0));
    if (m_nLoopId != 0)
        m_notifications.Close(std::exchange(m_nLoopId, 0));
}

void CPirkoNotices::LoopStopped() {
    if (m_nLoopId != 0)
        m_notifications.Close(std::exchange(m_nLoopId, 0));
}

QString CPirkoNotices::DayListSummary(const CPirkoEngine& engine) {
    return QString("Zelto Me: %1 today, %2 listed, %3 alarms/tasks")
        .arg(engine.State().m_nToday)
        .arg(engine.State().m_nTotal)
        .arg(engine.State().m_nAlarms);
}

QString CPirkoNotices::DayListBody(const CPirkoEngine& engine) {
    QStringList arrLines;
    // At most kListEntries lines: with 8 entries shown, 5 lines follow, then "and 3 more".
    const int nShown = std::min<int>(kListEntries, static_cast<int>(engine.State().m_listShown.size()));
    for (int i = 0; i < nShown; ++i) {
        const CEvent& e = *engine.State().m_listShown[static_cast<std::size_t>(i)];
        arrLines << Plain(FormatDateLine(e)).trimmed() + " — " + Plain(FormatNoteLine(e));
    }
    if (engine.State().m_listShown.size() > static_cast<std::size_t>(nShown))
        arrLines << QString("and %1 more")
                        .arg(engine.State().m_listShown.size() - static_cast<std::size_t>(nShown));
    // Reached only when the engine lists nothing.
    if (arrLines.isEmpty())
        arrLines << "Nothing for today";
    return arrLines.join('\n');
}

void CPirkoNotices::ShowDayList(const CPirkoEngine& engine) {
    if (!m_bEnabled)
        return;
    CDesktopNotifications::SNotice notice;
    notice.strSummary = DayListSummary(engine);
    notice.strBody = DayListBody(engine);
    notice.nExpireMs = kListExpireMs;
    notice.bTransient = true; // out of date at the next reload
    // This is the id of the last list, or 0 when none was shown or the timer already closed it.
    notice.nReplaces = m_nListId;
    notice.strTag = "list";
    m_notifications.Notify(notice);
    // Each new list restarts the countdown.
    m_listExpiry.start();
}

void CPirkoNotices::FileGone(const QString& strName) {
    if (!m_bEnabled)
        return;
    CDesktopNotifications::SNotice notice;
    notice.strSummary = QString("Zelto Me: %1 is gone").arg(strName);
    notice.strBody = Plain("The notifier keeps the events it has and reads the file again as soon as it is "
                           "back.");
    m_notifications.Notify(notice);
}

void CPirkoNotices::WithdrawAll() {
    m_listExpiry.stop();
    // Only the list and the looping alarm are closed here. A single-ring alarm's notification is
    // left to the server.
    m_notifications.CloseAndWait(std::exchange(m_nListId, 0));
    m_notifications.CloseAndWait(std::exchange(m_nLoopId, 0));
}
