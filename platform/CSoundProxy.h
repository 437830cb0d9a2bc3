// ISoundService that loads the sound module (Qt Multimedia) at the first sound and hands every request
// to the service it creates, with the same results and callbacks. Until then nothing plays, so StopAll
// and IsPlaying answer without loading it. When the module cannot be loaded every sound fails the way
// a missing wave file does: false, and onEnd never runs.
#pragma once

#include "ISoundService.h"

#include <QObject>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class CSoundProxy final : public QObject, public ISoundService {
    Q_OBJECT
public:
    // strDefaultAlert: the wave file played where a caller allows the fallback. arrModuleFiles: where the
    // module may lie, tried in order (CModuleLoader::Candidates).
    CSoundProxy(std::string strDefaultAlert, std::vector<std::string> arrModuleFiles,
                QObject* pParent = nullptr);
    ~CSoundProxy() override;

    bool PlayAsync(const std::string& strPath, bool bDefaultAlert = false) override;
    bool PlayToEnd(const std::string& strPath, bool bDefaultAlert, std::function<void()> onEnd) override;
    bool PlaySync(const std::string& strPath, bool bDefaultAlert = false) override;
    bool PlayLoop(const std::string& strPath, bool bDefaultAlert = false) override;
    bool PlayNoStop(const std::string& strPath) override;
    void StopAll() override;
    bool IsPlaying() const override;

    // Whether the module has been loaded and its service made (false before the first sound).
    bool IsLoaded() const { return m_pService != nullptr; }

    // Begins loading the module (and Qt Multimedia with it) on a thread of its own, for a program that
    // plays a sound early in its start; the first sound then finds the libraries in place. The service
    // itself is still made by the first sound, on the calling thread.
    void PreloadInBackground();

signals:
    // A sound ended (played out, stopped or replaced), as the module's service reports it.
    void soundEnded();

private:
    ISoundService* Service(); // loads the module at the first call; nullptr when it cannot be loaded

    std::string m_strDefaultAlert;
    std::vector<std::string> m_arrModuleFiles;
    std::unique_ptr<ISoundService> m_pService;
    bool m_bTried = false;
    std::thread m_threadPreload;
};
