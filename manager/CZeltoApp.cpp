#include "CZeltoApp.h"

#include "CMainFrame.h"
#include "CModuleLoader.h"
#include "CProfile.h"
#include "CQtMessageSink.h"
#include "CShell.h"
#include "CSoundProxy.h"
#include "CStartLoad.h"
#include "CStartup.h"
#include "CUpdateEventsBus.h"
#include "IClock.h"
#include "ProgramFolder.h"
#include "SoundModule.h"

#include <QApplication>

CZeltoApp::CZeltoApp() = default;

CZeltoApp::~CZeltoApp() {
    // The window goes first: its view still uses the services below while it is destroyed.
    m_pMainWnd.reset();
}

bool CZeltoApp::InitInstance() {
    QApplication::setApplicationName("Vessamo");
    QApplication::setDesktopFileName("zelto");
    const std::string strExeFolder = ExecutableDir();
    m_strProgramFolder = FindProgramFolder(strExeFolder);
    m_pProfile = std::make_unique<CProfile>(IniFilePath(m_strProgramFolder));
    m_pClock = std::make_unique<CSystemClock>();
    m_pSink = std::make_unique<CQtMessageSink>("Vessamo");
    // Qt Multimedia is loaded with the first sound, not with the program.
    m_pSound = std::make_unique<CSoundProxy>(
        ResolveInFolder(m_strProgramFolder + ZeltoFiles::kSoundsFolder, "Default.wav"),
        CModuleLoader::Candidates(strExeFolder, SoundModule::kFileName));
    m_pShell = std::make_unique<CShell>();
    m_pBus = std::make_unique<CUpdateEventsBus>();

    // The events are loaded and made ready before the window is built; their messages wait for it.
    CStartLoad load(m_strProgramFolder, m_doc, SListRules::Read(*m_pProfile), *m_pClock);

    // The load's messages come before the window exists: without a parent, and a failed load ends the
    // program before any window is made.
    if (!load.LoadResult(*m_pSink))
        return false;
    const CZeltoServices services{m_strProgramFolder, strExeFolder, *m_pProfile, *m_pClock,
                                  *m_pSink,           *m_pSound,    *m_pShell,   *m_pBus};
    m_pMainWnd = std::make_unique<CMainFrame>(m_doc, services); // waits for the font warm-up itself
    m_pSink->SetParent(m_pMainWnd.get());
    const int nTodayCount = load.ListsResult(*m_pSink);
    m_pMainWnd->InitialUpdateFrame(nTodayCount);
    m_pMainWnd->ActivateFrame();
    return true;
}
