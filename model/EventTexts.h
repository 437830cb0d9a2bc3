// The notifier's two texts for an event: when it occurs (the date line) and its note with its time.
// Month and weekday names are English whatever the user's locale.
#pragma once

#include "CEvent.h"

#include <string>

// "st", "nd", "rd" or "th" for a day of the month; 11, 12 and 13 take "th".
std::string OrdinalSuffix(int nDay);

// " 5 March, 1998" (ONCE), "   Thursdays" (WEEKLY), "  every  5th" (MONTHLY), "  March  5th" (ANNUALY),
// for OTHER "     Every day", "Thu.,  March  5th" or the ONCE form for every n years, "Error occurred" for
// an unknown code; "Something is wrong" for an unknown frequency. A stored day beyond its month's end
// (31 April, 29 February in a common year) is named as the recurring day by MONTHLY and ANNUALY and as
// the real day it stands for (1 May) by the others.
std::string FormatDateLine(const CEvent& ev);

// The note, then for a timed event four blanks, "@" and the time as the tag reads: "Dentist    @9:30AM".
std::string FormatNoteLine(const CEvent& ev);
