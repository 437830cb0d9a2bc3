#include "CZeltoApp.h"

#include "CFontWarmUp.h"
#include "CMainFrame.h"
#include "CModuleLoader.h"
#include "CProfile.h"
#include "CQtMessageSink.h"
#include "CShell.h"
#include "CSoundProxy.h"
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

    if (!StartupLoad(m_strProgramFolder, m_doc, *m_pSink, EMsgIcon::Information))
        return false;

    const CZeltoServices services{m_strProgramFolder, strExeFolder, *m_pProfile, *m_pClock,
                                  *m_pSink,           *m_pSound,    *m_pShell,   *m_pBus};
    CFontWarmUp::Wait();
    m_pMainWnd = std::make_unique<CMainFrame>(m_doc, services);
    m_pSink->SetParent(m_pMainWnd.get());
    m_pMainWnd->InitialUpdateFrame();
    m_pMainWnd->ActivateFrame();
    return true;
}
