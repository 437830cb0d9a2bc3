// Who hears of the engine's alarms besides its window: the desktop's notifications.
#pragma once

#include <string>

class IAlarmListener {
public:
    virtual ~IAlarmListener() = default;
    // An alarm fired. strNote is its event's note; nHHMM the time it fired for (hours * 100 + minutes);
    // bLate when that time passed while the machine slept; bLooping while its sound repeats until stopped.
    virtual void AlarmFired(const std::string& strNote, int nHHMM, bool bLate, bool bLooping) = 0;
    // The repeating sound was stopped, from whatever side.
    virtual void LoopStopped() = 0;
};
