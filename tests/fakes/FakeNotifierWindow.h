// Records what the notifier engine asks of its window; UpdateData snapshots what the form would show.
// Reload runs m_fnReload (a test reloads the document and rebuilds there).
#pragma once

#include "INotifierWindow.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Records each window call the notifier engine makes as a name in m_arrCalls and keeps the running
// timers in m_mapTimers. A test sets m_fnSnapshot to capture what the form shows and m_fnReload to
// act on a reload. Count tallies how often one exact call text was recorded.
class FakeNotifierWindow final : public INotifierWindow {
public:
    struct SShown {
        std::string strDateLine;
        int nCurrent;
        std::string strNoteLine;
        int nTotal;
    };

    // Without m_fnSnapshot nothing is kept, and UpdateData never appears in m_arrCalls.
    void UpdateData() override {
        if (m_fnSnapshot)
            m_arrShown.push_back(m_fnSnapshot());
    }
    void FitFrameToForm() override { m_arrCalls.push_back("FitFrameToForm"); }
    void RestoreAndForeground() override { m_arrCalls.push_back("Restore"); }
    void PostMinimize() override { m_arrCalls.push_back("PostMinimize"); }
    void PostClose() override { m_arrCalls.push_back("PostClose"); }
    void Reload() override {
        m_arrCalls.push_back("Reload");
        if (m_fnReload)
            m_fnReload();
    }
    bool HasTrayIcon() const override { return m_bTrayIcon; }
    void UpdateTrayTip() override { m_arrCalls.push_back("UpdateTrayTip"); }
    void SetTimer(unsigned nId, int nMilliseconds) override {
        // Setting an id again replaces its period.
        m_mapTimers[nId] = nMilliseconds;
        m_arrCalls.push_back("SetTimer " + std::to_string(nId));
    }
    void KillTimer(unsigned nId) override {
        // Killing an id that is not running still records the call.
        m_mapTimers.erase(nId);
        m_arrCalls.push_back("KillTimer " + std::to_string(nId));
    }
    void FocusSpin() override { ++m_nFocusSpin; }

    // Timer calls carry their id, so Count("SetTimer 1") counts only that timer's calls.
    int Count(const std::string& strCall) const {
        int n = 0;
        for (const auto& s : m_arrCalls)
            n += s == strCall;
        return n;
    }

    std::function<SShown()> m_fnSnapshot;
    std::function<void()> m_fnReload;
    bool m_bTrayIcon = false;
    std::vector<std::string> m_arrCalls;
    std::vector<SShown> m_arrShown;
    std::map<unsigned, int> m_mapTimers; // running timers: id → period in ms
    int m_nFocusSpin = 0;
};
