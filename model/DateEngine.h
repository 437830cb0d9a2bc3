// The date rules of both programs: moving periodic dates to their next occurrence, ordering a list by
// date, deleting old one-time events, the notice window (due test) and the today count.
#pragma once

#include "CEvent.h"
#include "DateMath.h"
#include "IClock.h"
#include "IMessageSink.h"

#include <ctime>

class CNoonCache;

// The two programs differ only in the k-th weekday rule: the manager always recomputes it, the
// notifier moves only dates that lie in the past.
enum class EUpdateVariant { Manager, Notifier };

inline constexpr const char* MSG_UPDATE_ERROR = "Error: Updating dates of periodic events";

// Moves each periodic event to its next occurrence seen from the clock's now (read once). An event
// with a frequency outside 1..4 keeps its date and gets MSG_UPDATE_ERROR (exclamation), once per run.
void UpdatePeriodicDates(EventList& arrPeriodic, const IClock& clock, IMessageSink& sink,
                         EUpdateVariant variant);
// One event's move as seen from now; false (date untouched) for a frequency outside 1..4.
bool UpdateEventDate(CEvent& ev, std::time_t now, EUpdateVariant variant);
// The same for one event of a list read event by event: today is LocalDate(now), and noons lives as long
// as the run over the list (as in UpdatePeriodicDates).
bool UpdateEventDate(CEvent& ev, std::time_t now, const SDate& today, EUpdateVariant variant,
                     CNoonCache& noons);

// Orders a list by (year, month, day) with exactly the permutation of the manager's selection procedure
// (swap with the last smaller event, rescan), including its order of equal dates; O(n log n), and an
// ordered list is left untouched in one pass.
void SortEventsByDate(EventList& arr);

// Deletes the one-time events whose noon lies more than nDays whole days (of 86400 s) before now.
void PurgeOldEvents(EventList& arrOneTime, int nDays, const IClock& clock);

// The due test: the event lies inside its notice window today ("Notify me" off: never). The same
// window in which the notifier lists an event.
bool IsDueToday(const CEvent& ev, std::time_t now);
// How many entries the notifier's list gives the event today: 0 when not due, and for MONTHLY and
// ANNUALY one entry per matching day of the window (a long window can reach two 5ths). Windows beyond
// 3000 days (only a damaged file has them) are counted over their first 3000 days.
int NoticeEntries(const CEvent& ev, std::time_t now);
// The notifier's "occurs today" (its today count and its alarms); "Notify me" off: false.
bool OccursToday(const CEvent& ev, std::time_t now);

// The manager's today count rule for one event, "Notify me" aside: a one-time event dated today, a
// WEEKLY one on today's weekday, MONTHLY on today's day, ANNUALY on today's day and month; never OTHER.
bool CountsToday(const CEvent& ev, std::time_t now);
int CountToday(const EventList& arrOneTime, const EventList& arrPeriodic, std::time_t now);
