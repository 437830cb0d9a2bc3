// The ranges the form and its time dialog accept, and the message a value outside one gets: shared by
// the windows' data exchange and zeltoctl's add and edit, so both refuse the same values the same way.
#pragma once

#include <optional>
#include <string>

struct SIntRange {
    int nMin;
    int nMax;
    bool Holds(int n) const { return n >= nMin && n <= nMax; }
};

namespace EntryRanges {
inline constexpr SIntRange kDay{1, 31};
inline constexpr SIntRange kMonth{1, 12};
inline constexpr SIntRange kYear{1997, 2037};
inline constexpr SIntRange kAdvanceDays{0, 99};
inline constexpr SIntRange kAlarmLead{0, 600}; // minutes
inline constexpr SIntRange kHour12{1, 12};
inline constexpr SIntRange kMinute{0, 59};
} // namespace EntryRanges

// "Please enter an integer between 1 and 31."
std::string IntegerRangeMessage(int nMin, int nMax);
// "Please enter an integer.": a field that holds no integer.
inline constexpr char kIntegerMessage[] = "Please enter an integer.";
// The value of a field's text as the form reads it (blanks around a decimal integer that fits an int);
// nullopt when it holds none.
std::optional<int> ReadFieldInteger(const std::string& strText);
