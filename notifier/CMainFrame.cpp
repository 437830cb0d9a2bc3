#include "CMainFrame.h"

#include "CEventDocument.h"
#include "CPirkoView.h"
#include "CProfile.h"
#include "CStartup.h"
#include "CWindowPlacement.h"
#include "IMessageSink.h"
#include "IScreenSaver.h"
#include "IShell.h"
#include "ITrayIcon.h"
#include "PngIcon.h"
#include "SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace {

// How long after the program shows, restores or hides its window a change of activation is taken as the
// window manager's answer to that (it comes within a few hundred milliseconds on a loaded desktop).
constexpr std::chrono::milliseconds kSelfActivationSpan{2000};

bool IsNativeWayland() {
    return QGuiApplication::platformName().startsWith("wayland");
}

} // namespace

CMainFrame::CMainFrame(SPirkoContext context, QWidget* pParent)
    : QMainWindow(pParent), m_ctx(std::move(context)), m_pView(nullptr), m_pTrayMenu(nullptr) {
    m_pEngine = std::move(m_ctx.pEngine);
    setObjectName("mainFrame");
    setWindowTitle("Zelto Me");
    // No maximize box: the form has one size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(PngIcon({":/pirko/pirko.png"}));
    m_bScreenSaver = m_ctx.screenSaver.IsActive();

    QMenu* pFile = menuBar()->addMenu("&File");
    pFile->setObjectName("fileMenu");
    QAction* pExit = pFile->addAction("E&xit");
    pExit->setObjectName("fileExitAction");
    pExit->setProperty("controlId", 57665);
    connect(pExit, &QAction::triggered, this, &QWidget::close);

    m_pView = new CPirkoView(this);
    setCentralWidget(m_pView);
    connect(m_pView, &CPirkoView::stepped, this, [this](int nDelta) {
        if (m_bBusy)
            m_pEngine->StopLoopingAlarm();
        else
            m_pEngine->OnDeltaPos(nDelta);
    });
    connect(m_pView, &CPirkoView::editFocused, this, [this] { m_pEngine->OnEditFocus(); });
    connect(m_pView, &CPirkoView::editReadByKeyboard, this, [this] { m_pEngine->StopLoopingAlarm(); });
    connect(&m_timerCycle, &QTimer::timeout, this, [this] { OnTimer(CPirkoEngine::CYCLE_TIMER); });
    connect(&m_timerQueue, &QTimer::timeout, this, [this] { OnTimer(CPirkoEngine::QUEUE_TIMER); });
    m_pEngine->SetWindow(*this);
    UpdateData();

    m_pTrayMenu = new QMenu(this);
    m_pTrayMenu->setObjectName("trayMenu");
    m_pTrayMenu->setProperty("controlId", 146);
    AddMenuCommand("Zelto Me", "zeltoMeAction", ID_ZELTO_ME);
    AddMenuCommand("Vessamo", "vessamoAction", ID_VESSAMO);
    m_pTrayMenu->addSeparator();
    AddMenuCommand("Screen Saver ON", "screenSaverAction", ID_SCREEN_SAVER, true);
    m_pTrayMenu->addSeparator();
    AddMenuCommand("Skip Notifications", "skipNotificationsAction", ID_SKIP_NOTIFICATIONS, true);
    AddMenuCommand("Suspend Alarms", "suspendAlarmsAction", ID_SUSPEND_ALARMS, true);
    AddMenuCommand("Suspend Tasks", "suspendTasksAction", ID_SUSPEND_TASKS, true);
    m_pTrayMenu->addSeparator();
    AddMenuCommand("Exit", "exitAction", ID_EXIT);
    m_pTrayMenu->addSeparator();
    AddMenuCommand("Cancel", "cancelAction", ID_CANCEL);
    connect(m_pTrayMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateMenuChecks);

    // The window's own menu: the alarm that rang last can be put off from here, as from its notification.
    m_pContextMenu = new QMenu(this);
    m_pContextMenu->setObjectName("contextMenu");
    QAction* pSnooze = m_pContextMenu->addAction("&Snooze Alarm\tS");
    pSnooze->setObjectName("snoozeAction");
    pSnooze->setProperty("controlId", static_cast<int>(ID_SNOOZE));
    connect(pSnooze, &QAction::triggered, this, &CMainFrame::OnSnooze);
    connect(m_pContextMenu, &QMenu::aboutToShow, this,
            [this, pSnooze] { pSnooze->setEnabled(m_pEngine->CanSnooze()); });

    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive); });
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::AddMenuCommand(const char* pszCaption, const char* pszName, int nId, bool bCheckable) {
    QAction* pAction = m_pTrayMenu->addAction(pszCaption);
    pAction->setObjectName(pszName);
    pAction->setProperty("controlId", nId);
    pAction->setCheckable(bCheckable);
    connect(pAction, &QAction::triggered, this, [this, nId] {
        CPirkoEngine& engine = *m_pEngine;
        switch (nId) {
        case ID_ZELTO_ME:
            RestoreFromTray();
            break;
        case ID_VESSAMO:
            // The manager lies beside the notifier; whether it started is not reported.
            m_ctx.shell.StartDetached(m_ctx.strExeDir + "zelto");
            break;
        case ID_SCREEN_SAVER:
            m_ctx.screenSaver.SetActive(!m_ctx.screenSaver.IsActive());
            break;
        case ID_SKIP_NOTIFICATIONS:
            if (m_ctx.profile.GetProfileInt(ZeltoKeys::kStartupPeriodicNotifyNotifier) == 0)
                break;
            engine.SetPeriodicActive(!engine.State().m_bPeriodicActive);
            break;
        case ID_SUSPEND_ALARMS:
            engine.SetAlarmsOn(!engine.State().m_bAlarmsOn);
            break;
        case ID_SUSPEND_TASKS:
            engine.SetTasksOn(!engine.State().m_bTasksOn);
            break;
        case ID_EXIT:
            m_bExitByMenu = true;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            break;
        default: // Cancel: the menu just closes
            break;
        }
    });
    return pAction;
}

void CMainFrame::FinishInitialUpdate() {
    RunExclusive([this] { m_pEngine->FinishFileBuild(); });
    ActivateFrame();
}

void CMainFrame::OnTimer(unsigned nIdEvent) {
    // A tick that comes while a message box or a sound played to its end holds the thread inside a tick
    // or a build is dropped: the lists and alarm entries are being changed there.
    if (m_bBusy)
        return;
    RunExclusive([&] { m_pEngine->OnTimer(nIdEvent); });
}

void CMainFrame::RunExclusive(const std::function<void()>& fn) {
    const bool bWasBusy = std::exchange(m_bBusy, true);
    fn();
    m_bBusy = bWasBusy;
}

void CMainFrame::UpdateData() {
    const CPirkoEngine& e = *m_pEngine;
    m_pView->Show(e.State().m_strDateLine, e.State().m_nCurrent, e.State().m_strNoteLine, e.State().m_nTotal);
}

void CMainFrame::FitFrameToForm() {
    // The frame takes the size of the form and keeps it.
    setFixedSize(sizeHint());
}

void CMainFrame::RestoreAndForeground() {
    RestoreFromTray();
}

void CMainFrame::PostMinimize() {
    QMetaObject::invokeMethod(this, &CMainFrame::HideToTray, Qt::QueuedConnection);
}

void CMainFrame::PostClose() {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CMainFrame::Reload() {
    OnUpdateEvents();
}

bool CMainFrame::HasTrayIcon() const {
    return m_bTrayIcon;
}

void CMainFrame::SetTimer(unsigned nId, int nMilliseconds) {
    (nId == CPirkoEngine::QUEUE_TIMER ? m_timerQueue : m_timerCycle).start(nMilliseconds);
}

void CMainFrame::KillTimer(unsigned nId) {
    (nId == CPirkoEngine::QUEUE_TIMER ? m_timerQueue : m_timerCycle).stop();
}

void CMainFrame::FocusSpin() {
    m_pView->FocusSpin();
}

void CMainFrame::ActivateFrame() {
    ExpectSelfActivation();
    if (!CWindowPlacement::Restore(*this, m_ctx.profile, ZeltoKeys::kSectionPositionStartUp)) {
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
        return;
    }
    if (m_ctx.profile.GetProfileInt(ZeltoKeys::kStartupTopmost) != 0)
        CWindowPlacement::SetTopmost(*this, true);
}

void CMainFrame::OnUpdateEventsNotice() {
    if (m_bClosed)
        return;
    if (m_bBusy) {
        if (!std::exchange(m_bReloadPending, true))
            QTimer::singleShot(100, this, [this] {
                m_bReloadPending = false;
                OnUpdateEventsNotice();
            });
        return;
    }
    RunExclusive([this] { OnUpdateEvents(); });
}

void CMainFrame::OnUpdateEvents() {
    // Tests across processes count the reloads.
    if (const char* pszTrace = std::getenv("ZELTO_TRACE"))
        std::ofstream(pszTrace, std::ios::app) << "reload\n";
    emit reloading();
    // A damaged file has been reported by the reader and leaves both lists empty: the build then runs
    // over nothing.
    RunExclusive([this] { m_pEngine->ReloadFile(EventsFilePath(m_ctx.strProgramFolder)); });
    ActivateFrame();
    if (m_bTrayIcon)
        UpdateTrayTip();
    emit reloaded();
}

std::string CMainFrame::TrayTip() const {
    const CPirkoEngine& e = *m_pEngine;
    char sz[64]; // the tip holds 63 characters
    std::snprintf(sz, sizeof sz, " Today: %d    Total: %d    Alarms/Tasks: %d  ", e.State().m_nToday,
                  e.State().m_nTotal, e.State().m_nAlarms);
    return sz;
}

void CMainFrame::UpdateTrayTip() {
    // Without a notification area there is no tip to change: the missing tray was said once.
    if (m_bNoTray)
        return;
    if (!m_ctx.tray.Modify(TrayTip()))
        m_ctx.messages.MessageBox("Problem modifying taskbar icon!", EMsgIcon::Exclamation, EMsgButtons::Ok);
}

void CMainFrame::RestoreFromTray() {
    ExpectSelfActivation();
    // Natively on Wayland a program cannot take its window out of the minimized state (the protocol has
    // no such request); mapped anew, the window comes back.
    if (isMinimized() && IsNativeWayland())
        hide();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    m_pEngine->SetInTray(false);
}

bool CMainFrame::IsInFront() const {
    return isVisible() && !isMinimized() && !IsNativeWayland();
}

void CMainFrame::UpdateMenuChecks() {
    const CPirkoEngine& e = *m_pEngine;
    m_bScreenSaver = m_ctx.screenSaver.IsActive();
    const bool bPeriodic = m_ctx.profile.GetProfileInt(ZeltoKeys::kStartupPeriodicNotifyNotifier) != 0;
    auto check = [this](const char* pszName, bool bChecked) {
        if (QAction* p = m_pTrayMenu->findChild<QAction*>(pszName))
            p->setChecked(bChecked);
    };
    check("screenSaverAction", m_bScreenSaver);
    check("skipNotificationsAction", !bPeriodic || !e.State().m_bPeriodicActive);
    check("suspendAlarmsAction", !e.State().m_bAlarmsOn);
    check("suspendTasksAction", !e.State().m_bTasksOn);
}

void CMainFrame::OnSnooze() {
    m_pEngine->SnoozeAlarm();
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* pEvent) {
    m_pContextMenu->popup(pEvent->globalPos());
}

void CMainFrame::OnTrayMessage() {
    m_pEngine->StopLoopingAlarm();
}

void CMainFrame::OnTrayRestore() {
    RestoreFromTray();
}

void CMainFrame::OnTrayMenu() {
    UpdateMenuChecks();
}

void CMainFrame::OnActivateApp(bool bActive) {
    // Only the user's own activation counts: the one that follows the program's restore at an alarm
    // would silence the alarm at once, and the one that follows a reload would keep the window presenting.
    if (IsSelfActivation())
        return;
    m_pEngine->SetInBackground(!bActive);
    m_pEngine->StopLoopingAlarm();
}

void CMainFrame::changeEvent(QEvent* pEvent) {
    QMainWindow::changeEvent(pEvent);
    if (pEvent->type() != QEvent::WindowStateChange)
        return;
    const auto* pState = static_cast<QWindowStateChangeEvent*>(pEvent);
    const bool bWasMinimized = pState->oldState().testFlag(Qt::WindowMinimized);
    if (isMinimized() && !bWasMinimized)
        OnMinimized();
    else if (!isMinimized() && bWasMinimized)
        m_pEngine->SetInTray(false); // brought back from the taskbar
}

void CMainFrame::ExpectSelfActivation() {
    m_tSelfActivationEnd = std::chrono::steady_clock::now() + kSelfActivationSpan;
}

bool CMainFrame::IsSelfActivation() const {
    return std::chrono::steady_clock::now() < m_tSelfActivationEnd;
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent) {
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
        if (pWatched->isWidgetType() && static_cast<QWidget*>(pWatched)->window() == this) {
            m_pEngine->StopLoopingAlarm();
            // S puts the alarm off; the key is used up only when there was one to put off.
            const auto* pKey = static_cast<QKeyEvent*>(pEvent);
            if (pEvent->type() == QEvent::KeyPress && pKey->key() == Qt::Key_S &&
                (pKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_pEngine->CanSnooze()) {
                OnSnooze();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

void CMainFrame::HideToTray() {
    ExpectSelfActivation();
    EnterTray();
    if (m_ctx.tray.IsAdded())
        hide();
    else
        showMinimized();
}

void CMainFrame::OnMinimized() {
    EnterTray();
    // Without a notification area the window stays minimized on the taskbar, where it can be reached.
    // A restore that comes first (a reload) wins over the hide.
    if (m_ctx.tray.IsAdded())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
}

void CMainFrame::EnterTray() {
    if (!m_bTrayIcon) {
        // Marked before the message: its box runs the event loop, and a minimizing that comes meanwhile
        // must find the attempt made. Ticks wait for the box, so none re-enters here.
        m_bTrayIcon = true;
        if (!m_ctx.tray.Add(TrayTip())) {
            m_bNoTray = true;
            RunExclusive([this] {
                m_ctx.messages.MessageBox("Problem creating taskbar icon!", EMsgIcon::Exclamation,
                                          EMsgButtons::Ok);
            });
        }
    }
    m_pEngine->SetInBackground(false);
    m_pEngine->SetInTray(true);
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    if (m_bClosed) {
        pEvent->accept();
        return;
    }
    if (m_bBusy) {
        // A message box or a sound of a tick holds the thread: close once that tick is over.
        pEvent->ignore();
        QTimer::singleShot(100, this, &QWidget::close);
        return;
    }
    CPirkoEngine& e = *m_pEngine;
    // Timers stop first: the closing sound runs the event loop until it ends.
    e.OnDestroy();
    m_timerCycle.stop();
    m_timerQueue.stop();
    if (e.State().m_bSound)
        RunExclusive([&] { e.PlayCountSound(e.State().m_nToday, true); });
    m_ctx.doc.DeleteContents();
    OnDestroy();
    m_bClosed = true;
    pEvent->accept();
    emit closed();
}

void CMainFrame::OnDestroy() {
    if (!m_bExitByMenu)
        CWindowPlacement::Save(*this, m_ctx.profile, ZeltoKeys::kSectionPositionStartUp);
    m_ctx.tray.Delete();
}
