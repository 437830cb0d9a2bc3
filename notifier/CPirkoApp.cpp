#include "CPirkoApp.h"

#include "CDesktopNotifications.h"
#include "CEventsFileWatch.h"
#include "CFontWarmUp.h"
#include "CMainFrame.h"
#include "CModuleLoader.h"
#include "CPirkoEngine.h"
#include "CPirkoNotices.h"
#include "CProfile.h"
#include "CQtMessageSink.h"
#include "CScreenSaver.h"
#include "CShell.h"
#include "CSingleInstance.h"
#include "CSleepWatch.h"
#include "CSoundProxy.h"
#include "CStartup.h"
#include "CTrayIcon.h"
#include "CUpdateEventsBus.h"
#include "DesktopIdentity.h"
#include "PngIcon.h"
#include "ProgramFolder.h"
#include "SettingsKeys.h"
#include "SoundModule.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <fstream>

static void InitPirkoResources() {
    Q_INIT_RESOURCE(pirko);
}

CPirkoApp::CPirkoApp() {
    InitPirkoResources();
}

CPirkoApp::~CPirkoApp() {
    // The window goes before the services it holds references to.
    m_pFrame.reset();
    m_pNotices.reset();
}

bool CPirkoApp::InitInstance() {
    QApplication::setApplicationName("Pirko");
    // A hidden window (in the tray) and closed message boxes must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::string strExeDir = ExecutableDir();
    m_strProgramFolder = FindProgramFolder(strExeDir);
    // Two notifiers on one folder would play every sound and start every task twice: a second start
    // hands over before it reads, plays or writes anything.
    m_pInstance = std::make_unique<CSingleInstance>(m_strProgramFolder);
    if (!m_pInstance->Acquire()) {
        m_pInstance->HandOver();
        m_bHandedOver = true;
        return false;
    }
    m_pProfile = std::make_unique<CProfile>(IniFilePath(m_strProgramFolder));
    m_pMessages = std::make_unique<CQtMessageSink>("Pirko");
    // Its session bus connection starts Qt's D-Bus thread. A thread started while the sound module loads
    // waits for the loader's lock until that whole load is done, so this comes before the preload.
    m_pScreenSaver = std::make_unique<CScreenSaver>("Pirko");
    m_pSounds = std::make_unique<CSoundProxy>(
        ResolveInFolder(m_strProgramFolder + ZeltoFiles::kSoundsFolder, "Default.wav"),
        CModuleLoader::Candidates(strExeDir, SoundModule::kFileName));
    const std::optional<std::string> strEventsPath =
        StartupPrepare(m_strProgramFolder, *m_pMessages, EMsgIcon::Exclamation);
    if (!strEventsPath)
        return false;

    m_pShell = std::make_unique<CShell>();
    // The first build reads the file now, event by event keeping only what it refers to, while the font
    // thread still works; the window it ends in is made after that. A damaged file ends the start here,
    // with its message, before any window shows or sound plays.
    auto pEngine = std::make_unique<CPirkoEngine>(m_doc, *m_pProfile, m_clock, *m_pMessages, *m_pSounds,
                                                  *m_pShell, m_noWindow, m_strProgramFolder);
    // Changes of the events file by any program; the watch begins before the first reading, so that
    // nothing written meanwhile goes unnoticed.
    m_pWatch = std::make_unique<CEventsFileWatch>(m_strProgramFolder, ZeltoFiles::kEventsFile);
    m_pWatch->Start();
    m_pWatch->NoteLoaded();
    if (!pEngine->ReadFile(*strEventsPath))
        return false;
    m_pNotifications = std::make_unique<CDesktopNotifications>("Zelto Me");
    // Named by files that exist: the icon of this tree, the desktop entry only where it is installed.
    const SDesktopIdentity identity = FindDesktopIdentity(strExeDir, "pirko");
    m_pNotifications->SetIdentity(QString::fromStdString(identity.strIconPath),
                                  QString::fromStdString(identity.strDesktopEntry));
    if (!identity.strDesktopEntry.empty())
        QGuiApplication::setDesktopFileName(QString::fromStdString(identity.strDesktopEntry));
    m_pNotices = std::make_unique<CPirkoNotices>(
        *m_pNotifications, m_pProfile->GetProfileInt(ZeltoKeys::kStartupNotifications) != 0);
    pEngine->SetAlarmListener(m_pNotices.get());
    // Qt Multimedia is loaded with the first sound, not with the program. The count sound ends the first
    // build, so the libraries load now: while the main thread waits for the fonts and makes the window.
    // Begun before the reading, the load, the reading and the fonts would share two cores three ways.
    if (m_pProfile->GetProfileInt(ZeltoKeys::kStartupSoundRead) != 0)
        m_pSounds->PreloadInBackground();

    QStringList arrTrayFiles;
    for (const char* pszSize : {"16", "22", "24", "32", "48", "64"})
        arrTrayFiles << QString(":/pirko/tray-%1.png").arg(pszSize);
    m_pTray = std::make_unique<CTrayIcon>(PngIcon(arrTrayFiles));

    CFontWarmUp::Wait();
    m_pFrame = std::make_unique<CMainFrame>(SPirkoContext{m_doc, *m_pProfile, m_clock, *m_pMessages,
                                                          *m_pSounds, *m_pShell, *m_pTray, *m_pScreenSaver,
                                                          m_strProgramFolder, strExeDir, std::move(pEngine)});
    m_pMessages->SetParent(m_pFrame.get());
    CMainFrame* pFrame = m_pFrame.get();
    m_pTray->SetMenu(pFrame->TrayMenu());
    QObject::connect(m_pTray.get(), &CTrayIcon::iconMessage, pFrame, &CMainFrame::OnTrayMessage);
    QObject::connect(m_pTray.get(), &CTrayIcon::restoreRequested, pFrame, &CMainFrame::OnTrayRestore);
    QObject::connect(m_pTray.get(), &CTrayIcon::aboutToShowMenu, pFrame, &CMainFrame::OnTrayMenu);
    QObject::connect(pFrame, &CMainFrame::closed, qApp, &QApplication::quit, Qt::QueuedConnection);

    // Without a session bus the notifier still runs; it then reloads when the file changes and at the
    // change of date. A save by the manager is seen by the watch and announced on the bus: one reload.
    m_pBus = std::make_unique<CUpdateEventsBus>();
    if (m_pBus->Listen())
        QObject::connect(m_pBus.get(), &CUpdateEventsBus::updateEvents, pFrame, [this, pFrame] {
            if (m_pWatch->NoticeNeedsReload())
                pFrame->OnUpdateEventsNotice();
        });
    QObject::connect(m_pWatch.get(), &CEventsFileWatch::changed, pFrame, &CMainFrame::OnUpdateEventsNotice);
    QObject::connect(pFrame, &CMainFrame::reloading, m_pWatch.get(), &CEventsFileWatch::NoteLoaded);
    // A file that stays gone is said once, in no box: the watch goes on and reads it when it is back.
    QObject::connect(m_pWatch.get(), &CEventsFileWatch::vanished, m_pNotices.get(), [this] {
        std::fprintf(stderr, "pirko: %s%s is gone; the events stay as last read until it is back\n",
                     m_strProgramFolder.c_str(), ZeltoFiles::kEventsFile);
        m_pNotices->FileGone(ZeltoFiles::kEventsFile);
    });

    // Sleep and wake, where logind announces them; elsewhere the ticks notice the clock's jump.
    m_pSleep = std::make_unique<CSleepWatch>();
    m_pSleep->Listen();
    QObject::connect(m_pSleep.get(), &CSleepWatch::aboutToSleep, pFrame, [pFrame] {
        // Tests across processes wait for the word to arrive.
        if (const char* pszTrace = std::getenv("ZELTO_TRACE"))
            std::ofstream(pszTrace, std::ios::app) << "sleep\n";
        pFrame->Engine().OnSleep();
    });
    QObject::connect(m_pSleep.get(), &CSleepWatch::woke, pFrame, [pFrame] {
        // While a tick holds the thread, the next tick catches up by the clock's jump.
        if (!pFrame->IsBusy())
            pFrame->RunExclusive([pFrame] { pFrame->Engine().OnResume(); });
    });

    // A notification's "Stop" silences the alarm as a click on the window does. Without a tray the
    // window cannot hide, so the day's list comes as a notification at start and at each reload.
    QObject::connect(m_pNotices.get(), &CPirkoNotices::stopRequested, pFrame,
                     [pFrame] { pFrame->Engine().StopLoopingAlarm(); });
    QObject::connect(m_pNotices.get(), &CPirkoNotices::snoozeRequested, pFrame,
                     [pFrame] { pFrame->OnSnooze(); });
    auto showList = [this, pFrame] {
        if (!CTrayIcon::IsAvailable())
            m_pNotices->ShowDayList(pFrame->Engine());
    };
    QObject::connect(pFrame, &CMainFrame::reloaded, m_pNotices.get(), showList);
    QObject::connect(pFrame, &CMainFrame::closed, m_pNotices.get(), [this] { m_pNotices->WithdrawAll(); });
    m_pNotices->SetWindowReached([pFrame] { return pFrame->IsInFront(); });

    // A second start on this folder: come forward and present from entry 1, as after a reload.
    QObject::connect(m_pInstance.get(), &CSingleInstance::handOver, pFrame, [pFrame] {
        pFrame->OnUpdateEventsNotice();
        pFrame->RestoreFromTray();
    });

    pFrame->FinishInitialUpdate();
    showList();
    return true;
}
