// Who hears of the engine's alarms besides its window: the desktop's notifications.
#pragma once

#include <ctime>
#include <string>

class IAlarmListener {
public:
    virtual ~IAlarmListener() = default;
    // An alarm fired. strNote is its event's note; nHHMM the time it fired for (hours * 100 + minutes);
    // bLate when that time passed while the machine slept; bLooping while its sound repeats until stopped;
    // nSnoozed: how often it was snoozed before this ring (0 at its first).
    virtual void AlarmFired(const std::string& strNote, int nHHMM, bool bLate, bool bLooping,
                            int nSnoozed) = 0;
    // The alarm that rang last was snoozed until due (seconds since 1970): its notice goes.
    virtual void AlarmSnoozed(std::time_t due) = 0;
    // The repeating sound was stopped, from whatever side.
    virtual void LoopStopped() = 0;
};
