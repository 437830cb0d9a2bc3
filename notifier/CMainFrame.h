// The notifier's main window "Zelto Me": the window the engine works with. It owns the engine and its two
// timers (id 1 presentation, id 2 sound queue), shows the engine's entries in the passive form and hands
// the form's steps and focus to the engine; keeps its saved placement in "Position StartUp" and the
// topmost band, hides to the tray icon on minimizing, offers the icon's menu (146), reloads on
// "UpdateEvents" and ends the program (closing count sound, placement, icon).
#pragma once

#include "CPirkoEngine.h"
#include "INotifierWindow.h"

#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class CEventDocument;
class CPirkoView;
class CProfile;
class IClock;
class IMessageSink;
class IScreenSaver;
class IShell;
class ISoundService;
class ITrayIcon;
class QAction;
class QMenu;

// The services a notifier window works with; the program passes the desktop's, tests pass fakes.
struct SPirkoContext {
    CEventDocument& doc;
    CProfile& profile;
    const IClock& clock;
    IMessageSink& messages;
    ISoundService& sounds;
    IShell& shell;
    ITrayIcon& tray;
    IScreenSaver& screenSaver;
    std::string strProgramFolder; // ends in '/': settings, events, "Sounds/"
    std::string strExeDir;        // ends in '/': where "zelto" lies beside "pirko"
    // The engine, whose first build began before the window (CPirkoEngine::ReadFile): the frame takes it
    // over and ends that build in FinishInitialUpdate.
    std::unique_ptr<CPirkoEngine> pEngine;
};

class CMainFrame : public QMainWindow, public INotifierWindow {
    Q_OBJECT
public:
    enum : int {
        ID_ZELTO_ME = 32773,
        ID_VESSAMO = 32784,
        ID_SCREEN_SAVER = 32774,
        ID_SKIP_NOTIFICATIONS = 32781,
        ID_SUSPEND_ALARMS = 32783,
        ID_SUSPEND_TASKS = 32785,
        ID_EXIT = 32775,
        ID_CANCEL = 32782,
        ID_SNOOZE = 32790, // the window's context menu
    };

    explicit CMainFrame(SPirkoContext context, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    CPirkoView& View() { return *m_pView; }
    CPirkoEngine& Engine() { return *m_pEngine; }
    const CPirkoEngine& Engine() const { return *m_pEngine; }
    QMenu* TrayMenu() const { return m_pTrayMenu; }

    // The end of the first build its engine began before the window existed, then the activation.
    void FinishInitialUpdate();
    // Shows the window at its saved place (minimized when so saved) and in the topmost band when set;
    // without a saved place it is shown where the window system puts it and not made topmost.
    void ActivateFrame();
    // Reloads "Events.zlt" and rebuilds (the change of date, from inside a tick).
    void OnUpdateEvents();
    // The "UpdateEvents" notice: reloads at once, or as soon as the running tick or build is over.
    void OnUpdateEventsNotice();
    void UpdateTrayTip() override;
    // The tip: " Today: %d    Total: %d    Alarms/Tasks: %d  ", at most 63 characters.
    std::string TrayTip() const;
    // Restores the window from the tray or the taskbar and brings it to the front.
    void RestoreFromTray();
    // The end of a presentation: the window goes to the tray (to the taskbar where there is no tray)
    // at once, without the window manager's minimizing that a restore could overtake.
    void HideToTray();
    // The window is shown, not minimized, where the program may bring it to the front itself (natively on
    // Wayland only the compositor decides that).
    bool IsInFront() const;
    // Check marks of menu 146 as they are now; run each time the menu opens.
    void UpdateMenuChecks();

    // Icon callbacks: any message from the icon, a restore request (double click, or the single click of
    // a StatusNotifierItem host), the menu about to open.
    void OnTrayMessage();
    void OnTrayRestore();
    void OnTrayMenu();
    // The notifier's application became active (true) or inactive.
    void OnActivateApp(bool bActive);
    // "Snooze Alarm" (the window's context menu, the key S, the notification's button): the alarm that
    // rang last is silenced and put off; nothing when there is none.
    void OnSnooze();
    QMenu* ContextMenu() const { return m_pContextMenu; }

    // A timer's tick: id 1 presentation, id 2 sound queue; dropped while the engine is busy.
    void OnTimer(unsigned nIdEvent);
    // Runs fn with the engine marked busy: message boxes and sounds played to their end run the event
    // loop, and nothing may then change the lists under the running code.
    void RunExclusive(const std::function<void()>& fn);
    bool IsBusy() const { return m_bBusy; }

    // INotifierWindow
    void UpdateData() override;
    void FitFrameToForm() override;
    void RestoreAndForeground() override;
    void PostMinimize() override;
    void PostClose() override;
    void Reload() override;
    bool HasTrayIcon() const override;
    void SetTimer(unsigned nId, int nMilliseconds) override;
    void KillTimer(unsigned nId) override;
    void FocusSpin() override;

    bool m_bTrayIcon = false;
    bool m_bExitByMenu = false;
    bool m_bScreenSaver = false;
    // The icon could not be added: the desktop has no notification area, and the window stays on the
    // taskbar from then on.
    bool m_bNoTray = false;

signals:
    // The window has closed and saved what it keeps: the program ends.
    void closed();
    // A reload is about to read the events file / has rebuilt the lists from it.
    void reloading();
    void reloaded();

protected:
    void changeEvent(QEvent* pEvent) override;
    // A click or a key on any of the notifier's windows is the user's: it silences a looping alarm.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void OnMinimized();
    // What minimizing means here: the tray icon (added at the first time), m_bInTray set.
    void EnterTray();
    // The window manager reports the activation that the program's own show, restore or hide causes
    // some time later; until then a change of activation is the program's, not the user's.
    void ExpectSelfActivation();
    bool IsSelfActivation() const;
    void OnDestroy();
    QAction* AddMenuCommand(const char* pszCaption, const char* pszName, int nId, bool bCheckable = false);

    SPirkoContext m_ctx;
    std::unique_ptr<CPirkoEngine> m_pEngine;
    CPirkoView* m_pView;
    QTimer m_timerCycle;
    QTimer m_timerQueue;
    bool m_bBusy = false;
    QMenu* m_pTrayMenu;
    QMenu* m_pContextMenu = nullptr;
    bool m_bClosed = false;
    bool m_bReloadPending = false;
    std::chrono::steady_clock::time_point m_tSelfActivationEnd{};
};
