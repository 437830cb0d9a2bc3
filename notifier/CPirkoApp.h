// The notifier program: finds its program folder, loads the events, builds the window and wires the
// desktop's services (sound, programs, tray icon, screen saver, the "UpdateEvents" notice) to it.
#pragma once

#include "CEventDocument.h"
#include "DryRunServices.h"
#include "IClock.h"

#include <memory>
#include <string>

class CDesktopNotifications;
class CEventsFileWatch;
class CMainFrame;
class CPirkoNotices;
class CProfile;
class CQtMessageSink;
class CSoundProxy;
class CScreenSaver;
class CShell;
class CSingleInstance;
class CSleepWatch;
class CTrayIcon;
class CUpdateEventsBus;

class CPirkoApp {
public:
    CPirkoApp();
    ~CPirkoApp();

    // The start-up sequence; false when the program ends at once: there is no events file to work with,
    // or another notifier runs on the same program folder (HandedOver()).
    bool InitInstance();
    // This start found a notifier running on its folder and asked it to come forward.
    bool HandedOver() const { return m_bHandedOver; }

    std::string m_strProgramFolder; // ends in '/'

private:
    bool m_bHandedOver = false;
    std::unique_ptr<CSingleInstance> m_pInstance;
    std::unique_ptr<CProfile> m_pProfile;
    CEventDocument m_doc;
    CSystemClock m_clock;
    CNoWindow m_noWindow; // the engine's window until the form exists
    std::unique_ptr<CQtMessageSink> m_pMessages;
    std::unique_ptr<CSoundProxy> m_pSounds;
    std::unique_ptr<CShell> m_pShell;
    std::unique_ptr<CTrayIcon> m_pTray;
    std::unique_ptr<CScreenSaver> m_pScreenSaver;
    std::unique_ptr<CUpdateEventsBus> m_pBus;
    std::unique_ptr<CEventsFileWatch> m_pWatch;
    std::unique_ptr<CSleepWatch> m_pSleep;
    std::unique_ptr<CDesktopNotifications> m_pNotifications;
    std::unique_ptr<CPirkoNotices> m_pNotices;
    std::unique_ptr<CMainFrame> m_pFrame;
};
