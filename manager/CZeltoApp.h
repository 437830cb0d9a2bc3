// The manager's application object: program folder, settings file, desktop services, the document and
// the main window. InitInstance runs the shared start-up (events file check and load) and shows the frame.
#pragma once

#include "CEventDocument.h"

#include <memory>
#include <string>

class CMainFrame;
class CProfile;
class CQtMessageSink;
class CSoundProxy;
class CShell;
class CSystemClock;
class CUpdateEventsBus;

class CZeltoApp {
public:
    CZeltoApp();
    ~CZeltoApp();

    // False when the events file could not be opened or loaded (its message was shown): no window then.
    bool InitInstance();

    std::string m_strProgramFolder; // ends in '/'
    CZeltoDoc m_doc;

private:
    std::unique_ptr<CProfile> m_pProfile;
    std::unique_ptr<CSystemClock> m_pClock;
    std::unique_ptr<CQtMessageSink> m_pSink;
    std::unique_ptr<CSoundProxy> m_pSound;
    std::unique_ptr<CShell> m_pShell;
    std::unique_ptr<CUpdateEventsBus> m_pBus;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
