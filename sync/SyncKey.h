// What the synchronizer compares to tell an edit from housekeeping.
#pragma once

#include "CEvent.h"

#include <ctime>
#include <string>

// Every field of ev in one text, with a periodic event's date first moved to its next occurrence as seen
// from now (the manager's rule). The date update that both programs run at start therefore changes no
// key, while any edit (note, tags, notice days, frequency, a date that names another occurrence) does.
std::string SyncKey(const CEvent& ev, std::time_t now);

// Whether a one-time event missing from the events file was taken out by the manager's housekeeping
// (its date lies before today) rather than by the user: such events stay on the server.
bool IsPastOneTime(const CEvent& ev, std::time_t now);
