// Records the alarms the notifier engine reports, as "HHMM note" with " late", " looping" and " snoozed N"
// when so, and the times snoozed alarms are due.
#pragma once

#include "IAlarmListener.h"

#include <ctime>
#include <string>
#include <vector>

class FakeAlarmListener final : public IAlarmListener {
public:
    void AlarmFired(const std::string& strNote, int nHHMM, bool bLate, bool bLooping, int nSnoozed) override {
        m_arrFired.push_back(std::to_string(nHHMM) + " " + strNote + (bLate ? " late" : "") +
                             (bLooping ? " looping" : "") +
                             (nSnoozed ? " snoozed " + std::to_string(nSnoozed) : std::string()));
    }
    void AlarmSnoozed(std::time_t due) override { m_arrSnoozedUntil.push_back(due); }
    void LoopStopped() override { ++m_nLoopStopped; }

    std::vector<std::string> m_arrFired;
    int m_nLoopStopped = 0;
    std::vector<std::time_t> m_arrSnoozedUntil;
};
