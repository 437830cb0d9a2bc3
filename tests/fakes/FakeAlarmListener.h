// Records the alarms the notifier engine reports, as "HHMM note" with " late" and " looping" when so.
#pragma once

#include "IAlarmListener.h"

#include <string>
#include <vector>

class FakeAlarmListener final : public IAlarmListener {
public:
    void AlarmFired(const std::string& strNote, int nHHMM, bool bLate, bool bLooping) override {
        m_arrFired.push_back(std::to_string(nHHMM) + " " + strNote + (bLate ? " late" : "") +
                             (bLooping ? " looping" : ""));
    }
    void LoopStopped() override { ++m_nLoopStopped; }

    std::vector<std::string> m_arrFired;
    int m_nLoopStopped = 0;
};
