#include "CSoundProxy.h"

#include "CModuleLoader.h"
#include "SoundModule.h"

#include <utility>

CSoundProxy::CSoundProxy(std::string strDefaultAlert, std::vector<std::string> arrModuleFiles,
                         QObject* pParent)
    : QObject(pParent), m_strDefaultAlert(std::move(strDefaultAlert)),
      m_arrModuleFiles(std::move(arrModuleFiles)) {}

CSoundProxy::~CSoundProxy() = default;

ISoundService* CSoundProxy::Service() {
    if (m_bTried)
        return m_pService.get();
    m_bTried = true;
    const auto fnCreate = reinterpret_cast<SoundModule::FnCreate>(
        CModuleLoader::Resolve(m_arrModuleFiles, SoundModule::kEntryPoint));
    if (!fnCreate)
        return nullptr;
    QObject* pEvents = nullptr;
    m_pService.reset(fnCreate(m_strDefaultAlert.c_str(), &pEvents));
    if (pEvents)
        connect(pEvents, SIGNAL(soundEnded()), this, SIGNAL(soundEnded()));
    return m_pService.get();
}

bool CSoundProxy::PlayAsync(const std::string& strPath, bool bDefaultAlert) {
    ISoundService* p = Service();
    return p && p->PlayAsync(strPath, bDefaultAlert);
}

bool CSoundProxy::PlayToEnd(const std::string& strPath, bool bDefaultAlert, std::function<void()> onEnd) {
    ISoundService* p = Service();
    return p && p->PlayToEnd(strPath, bDefaultAlert, std::move(onEnd));
}

bool CSoundProxy::PlaySync(const std::string& strPath, bool bDefaultAlert) {
    ISoundService* p = Service();
    return p && p->PlaySync(strPath, bDefaultAlert);
}

bool CSoundProxy::PlayLoop(const std::string& strPath, bool bDefaultAlert) {
    ISoundService* p = Service();
    return p && p->PlayLoop(strPath, bDefaultAlert);
}

bool CSoundProxy::PlayNoStop(const std::string& strPath) {
    ISoundService* p = Service();
    return p && p->PlayNoStop(strPath);
}

void CSoundProxy::StopAll() {
    if (m_pService)
        m_pService->StopAll();
}

bool CSoundProxy::IsPlaying() const {
    return m_pService && m_pService->IsPlaying();
}
