// A screen-saver switch in memory; m_bService false makes it behave as on a desktop without one.
#pragma once

#include "IScreenSaver.h"

class FakeScreenSaver final : public IScreenSaver {
public:
    bool IsActive() const override { return m_bService && m_bActive; }
    bool SetActive(bool bActive) override {
        if (!m_bService)
            return false;
        m_bActive = bActive;
        return true;
    }
    bool m_bActive = true;
    bool m_bService = true;
};
