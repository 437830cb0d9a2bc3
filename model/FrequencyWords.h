// An event's frequency in words, both ways: what "zeltoctl add --every" reads and what "zeltoctl show"
// writes. The custom periodicities are those of CCustomPeriodCode.
#pragma once

#include <optional>
#include <string>

struct SFrequency {
    int nFrequency = 0;    // EFrequency
    int nCustomPeriod = 0; // the OTHER code; 0 for the other frequencies
    bool operator==(const SFrequency&) const = default;
};

// Case and blanks do not matter, a leading "every" and a trailing "of the month" / "of every month" are
// optional. "once" (also "one time", "none"); "weekly" ("week", "1 week"); "monthly" ("month", "1 month");
// "yearly" ("year", "annually", "1 year"); "daily" ("day", "1 day") is OTHER daily; "N days|weeks|months|
// years" with N 2..99; "first|second|third|fourth|last" or "1st".."4th" and a weekday ("friday", "fri").
// nullopt for anything else (N over 99, "fifth tuesday").
std::optional<SFrequency> ParseFrequencyWords(const std::string& strText);

// The words ParseFrequencyWords reads back to the same frequency: "once", "weekly", "monthly", "yearly",
// "daily", "every 2 weeks", "every last friday"; a code the dialog cannot show gives "other CODE", which
// does not read back.
std::string FrequencyWords(int nFrequency, int nCustomPeriod);
