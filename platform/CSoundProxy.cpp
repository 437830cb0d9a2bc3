/*
 * Loads the sound module lazily: Service resolves its creation entry at the first sound, makes the
 * service once and forwards each Play call to it, while StopAll and IsPlaying only touch a service
 * already made. PreloadInBackground may open the module early on a worker thread, which Service
 * and the destructor join before going on. m_bTried allows one load attempt, even a failed one.
 */
#include "CSoundProxy.h"

#include "CModuleLoader.h"
#include "SoundModule.h"

#include <utility>

#include <dlfcn.h>
#include <unistd.h>

CSoundProxy::CSoundProxy(std::string strDefaultAlert, std::vector<std::string> arrModuleFiles,
                         QObject* pParent)
    : QObject(pParent), m_strDefaultAlert(std::move(strDefaultAlert)),
      m_arrModuleFiles(std::move(arrModuleFiles)) {}

CSoundProxy::~CSoundProxy() {
    if (m_threadPreload.joinable())
        m_threadPreload.join();
}

void CSoundProxy::PreloadInBackground() {
    // After a load attempt, or with a preload already started, there is nothing left to begin.
    if (m_bTried || m_threadPreload.joinable())
        return;
    // The thread gets its own copy of the file list, so it reads no member while the object goes
    // on.
    m_threadPreload = std::thread([arrFiles = m_arrModuleFiles] {
        // Bound at once, so the first sound finds nothing left to resolve; the first sound's own load of
        // the same file only counts it once more. The module stays loaded for the life of the process.
        for (const std::string& strFile : arrFiles)
            if (::access(strFile.c_str(), R_OK) == 0 && ::dlopen(strFile.c_str(), RTLD_NOW | RTLD_LOCAL))
                return;
    });
}

ISoundService* CSoundProxy::Service() {
    if (m_bTried)
        return m_pService.get();
    // Set before anything can fail, so a missing module is not searched for again at every sound.
    m_bTried = true;
    if (m_threadPreload.joinable())
        m_threadPreload.join(); // its load is done or nearly so: no second one beside it
    const auto fnCreate = reinterpret_cast<SoundModule::FnCreate>(
        CModuleLoader::Resolve(m_arrModuleFiles, SoundModule::kEntryPoint));
    // Without an entry point m_pService stays empty and every Play call returns false.
    if (!fnCreate)
        return nullptr;
    QObject* pEvents = nullptr;
    m_pService.reset(fnCreate(m_strDefaultAlert.c_str(), &pEvents));
    // The module may hand back an object that reports endings; its soundEnded becomes this proxy's
    // own.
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
    // Before the first sound no service exists, so nothing can be playing.
    return m_pService && m_pService->IsPlaying();
}
