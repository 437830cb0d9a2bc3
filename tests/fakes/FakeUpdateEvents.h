// Counts broadcasts.
#pragma once

#include "IUpdateEvents.h"

class FakeUpdateEvents final : public IUpdateEvents {
public:
    bool Broadcast() override {
        ++m_nBroadcasts;
        return m_bBus;
    }
    int m_nBroadcasts = 0;
    bool m_bBus = true; // false: as without a session bus
};
