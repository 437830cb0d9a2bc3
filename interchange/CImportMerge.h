// Imported events into a document's lists, as the manager adds events: repeated events moved to their next
// date seen from now, and events equal to one already there (or to one added before) left out, so that
// importing one file twice adds nothing.
#pragma once

#include "CEvent.h"
#include "CICalConverter.h"

#include <ctime>
#include <vector>

class CImportMerge {
public:
    struct SOutcome {
        std::vector<const CEvent*> arrAdded; // owned by the lists, in import order
        std::vector<SICalRemark> arrDuplicates;
        // Repeated events whose first date lay ahead: this system's repetitions have no first date, so
        // they begin with their next occurrence from now.
        std::vector<SICalRemark> arrEarlier;
    };

    // Takes the events out of arrImported (the pointers are left empty).
    static SOutcome Merge(EventList& arrOneTime, EventList& arrPeriodic,
                          std::vector<SICalImported>& arrImported, std::time_t now);
};
