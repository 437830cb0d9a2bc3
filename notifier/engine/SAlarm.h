// One alarm waiting today: what the notifier's build took from an event's time tag. It no longer points
// into the document, which a reload replaces.
#pragma once

#include "CTimeTag.h"

#include <string>

class CEvent;

struct SAlarm {
    STimeTag tag;        // the event's time tag as read: time, lead, sound, task, repeat flag
    int nFire = 0;       // hours * 100 + minutes when it is due: the time less the lead, 0 before midnight
    bool bLate = false;  // its time passed while the machine slept
    std::string strNote; // the event's note, for the desktop's notices

    // The alarm of an event's time tag (the fire time of a tag that names no moment is 0).
    static SAlarm Of(const CEvent& e);
    // The same alarm, late mark and note aside: one that fired is not taken again by a rebuild that day.
    bool SameAs(const SAlarm& other) const;
    // "HHMM[!];<repeat 0/1><sound>[]<program>]": the entry as zeltoctl today lists it.
    std::string Text() const;
};
