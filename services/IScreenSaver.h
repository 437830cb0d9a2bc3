// The desktop's screen saver, switched on and off for this session.
#pragma once

class IScreenSaver {
public:
    virtual ~IScreenSaver() = default;
    // True when the screen saver may start (not held off by this program and a service is there).
    virtual bool IsActive() const = 0;
    // Holds the screen saver off (false) or lets it run again (true) until the program ends;
    // false when the desktop offers no screen-saver service.
    virtual bool SetActive(bool bActive) = 0;
};
