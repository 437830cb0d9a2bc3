// A notification-area icon in memory; m_bTray false makes Add fail as without a notification area.
#pragma once

#include "ITrayIcon.h"

#include <string>
#include <vector>

class FakeTrayIcon final : public ITrayIcon {
public:
    bool Add(const std::string& strTip) override {
        m_arrTips.push_back(strTip);
        m_bAdded = m_bTray;
        return m_bTray;
    }
    bool Modify(const std::string& strTip) override {
        if (!m_bAdded)
            return false;
        m_arrTips.push_back(strTip);
        return true;
    }
    void Delete() override {
        m_bAdded = false;
        ++m_nDeletes;
    }
    bool IsAdded() const override { return m_bAdded; }

    bool m_bTray = true;
    bool m_bAdded = false;
    int m_nDeletes = 0;
    std::vector<std::string> m_arrTips; // every tip given to Add or a successful Modify
};
