// Records every sound request; plays nothing. Scripted: which paths cannot be played, and whether a
// sound is "playing" (for PlayNoStop refusals). FinishCurrent() ends the current sound as the real
// service would, running its onEnd.
#pragma once

#include "ISoundService.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FakeSoundService final : public ISoundService {
public:
    enum class EKind { Async, ToEnd, Sync, Loop, NoStop, Stop };
    struct SCall {
        EKind kind;
        std::string strPath; // empty for Stop
        bool bDefaultAlert;
        bool bStarted;
    };

    bool PlayAsync(const std::string& strPath, bool bDefaultAlert = false) override {
        return Start(EKind::Async, strPath, bDefaultAlert, {});
    }
    bool PlayToEnd(const std::string& strPath, bool bDefaultAlert, std::function<void()> onEnd) override {
        return Start(EKind::ToEnd, strPath, bDefaultAlert, std::move(onEnd));
    }
    bool PlaySync(const std::string& strPath, bool bDefaultAlert = false) override {
        const bool bStarted = Start(EKind::Sync, strPath, bDefaultAlert, {});
        End(); // a synchronous sound is over when the call returns
        return bStarted;
    }
    bool PlayLoop(const std::string& strPath, bool bDefaultAlert = false) override {
        return Start(EKind::Loop, strPath, bDefaultAlert, {});
    }
    bool PlayNoStop(const std::string& strPath) override {
        if (m_bPlaying) {
            m_arrCalls.push_back({EKind::NoStop, strPath, false, false});
            return false;
        }
        return Start(EKind::NoStop, strPath, false, {});
    }
    void StopAll() override {
        m_arrCalls.push_back({EKind::Stop, "", false, false});
        End();
    }
    bool IsPlaying() const override { return m_bPlaying; }

    // Ends the current sound as if it had played out.
    void FinishCurrent() { End(); }
    // Paths (exact) that cannot be played: without the default alert they do not start.
    void Unplayable(const std::string& strPath) { m_setUnplayable.insert(strPath); }
    // Pretends another sound is playing (or not), e.g. to make PlayNoStop refuse.
    void SetPlaying(bool b) { m_bPlaying = b; }

    std::vector<std::string> Paths(EKind kind) const {
        std::vector<std::string> arr;
        for (const auto& c : m_arrCalls)
            if (c.kind == kind && c.bStarted)
                arr.push_back(c.strPath);
        return arr;
    }

    std::vector<SCall> m_arrCalls;

private:
    bool Start(EKind kind, const std::string& strPath, bool bDefaultAlert, std::function<void()> onEnd) {
        const bool bStarted = bDefaultAlert || m_setUnplayable.count(strPath) == 0;
        m_arrCalls.push_back({kind, strPath, bDefaultAlert, bStarted});
        if (!bStarted)
            return false;
        End(); // the new sound replaces the one playing
        m_bPlaying = true;
        m_onEnd = std::move(onEnd);
        return true;
    }
    void End() {
        m_bPlaying = false;
        if (auto f = std::exchange(m_onEnd, {}))
            f();
    }

    bool m_bPlaying = false;
    std::function<void()> m_onEnd;
    std::set<std::string> m_setUnplayable;
};
