// Services for a build that runs as in the notifier while nothing sounds, starts or shows
// ("zeltoctl today", benchmarks): every sound and program fails as if its file were missing.
#pragma once

#include "INotifierWindow.h"
#include "IShell.h"
#include "ISoundService.h"

class CSilentSounds final : public ISoundService {
public:
    bool PlayAsync(const std::string&, bool) override { return false; }
    bool PlayToEnd(const std::string&, bool, std::function<void()>) override { return false; }
    bool PlaySync(const std::string&, bool) override { return false; }
    bool PlayLoop(const std::string&, bool) override { return false; }
    bool PlayNoStop(const std::string&) override { return false; }
    void StopAll() override {}
    bool IsPlaying() const override { return false; }
};

class CNoShell final : public IShell {
public:
    int Execute(const std::string&, const std::string&) override { return SE_ERR_FNF; }
    bool StartDetached(const std::string&) override { return false; }
};

class CNoWindow final : public INotifierWindow {
public:
    void UpdateData() override {}
    void FitFrameToForm() override {}
    void RestoreAndForeground() override {}
    void PostMinimize() override {}
    void PostClose() override {}
    void Reload() override {}
    bool HasTrayIcon() const override { return false; }
    void UpdateTrayTip() override {}
    void SetTimer(unsigned, int) override {}
    void KillTimer(unsigned) override {}
    void FocusSpin() override {}
};
