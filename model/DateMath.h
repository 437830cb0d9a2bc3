// Calendar arithmetic and noon moments shared by the date rules of both programs.
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

// A calendar date; fields may lie out of range (31 April) until normalized.
struct SDate {
    int nYear = 1970;
    int nMonth = 1; // 1..12 when real
    int nDay = 1;   // 1..31 when real
    auto operator<=>(const SDate&) const = default;
};

bool IsLeapYear(std::int64_t nYear);
// Days in a month; the month may lie outside 1..12 and is carried into the year.
int DaysInMonth(std::int64_t nYear, std::int64_t nMonth);

// Days since 1970-01-01 of the Gregorian date. A month outside 1..12 carries into the year and a day
// beyond the month's end rolls on (31 April is 1 May, day 0 is the month's day before), as mktime does.
std::int64_t DayNumber(std::int64_t nYear, std::int64_t nMonth, std::int64_t nDay);
SDate DateOfDayNumber(std::int64_t nDayNumber);
// The real date an out-of-range date stands for: 29 February 2026 gives 1 March 2026.
SDate NormalizeDate(int nYear, int nMonth, int nDay);

// 1 Monday .. 7 Sunday, as in the custom periodicity code; out-of-range dates roll first.
int WeekdayMon1(int nYear, int nMonth, int nDay);
// 1 Sunday .. 7 Saturday, as the framework's calendar numbers them (the due test).
int WeekdaySun1(int nYear, int nMonth, int nDay);

// 12:00:00 local time of the date, daylight saving as the system says; out-of-range days roll on.
std::time_t NoonOf(int nYear, int nMonth, int nDay);
// The local calendar date of a moment.
SDate LocalDate(std::time_t t);
// Whole days between two moments: (tA - tB) / 86400 truncated toward zero; noon to noon across the
// night the clocks go forward is 23 hours, so 0 days.
long long DayDiff(std::time_t tA, std::time_t tB);
