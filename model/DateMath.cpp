#include "DateMath.h"

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
    return a - FloorDiv(a, b) * b;
}

// Day count of a real date in the proleptic Gregorian calendar (eras of 400 years).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

bool IsLeapYear(std::int64_t nYear) {
    return nYear % 4 == 0 && (nYear % 100 != 0 || nYear % 400 == 0);
}

int DaysInMonth(std::int64_t nYear, std::int64_t nMonth) {
    const std::int64_t y = nYear + FloorDiv(nMonth - 1, 12);
    const int m = static_cast<int>(FloorMod(nMonth - 1, 12)) + 1;
    static constexpr int arrDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : arrDays[m - 1];
}

std::int64_t DayNumber(std::int64_t nYear, std::int64_t nMonth, std::int64_t nDay) {
    // The usual date: a month of the year and a year after 0, where plain division already floors.
    if (nMonth >= 1 && nMonth <= 12 && nYear >= 1 && nYear <= 1000000000) {
        const std::int64_t y = nYear - (nMonth <= 2 ? 1 : 0);
        const std::int64_t era = y / 400;
        const std::int64_t yoe = y - era * 400;
        const std::int64_t doy = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5;
        return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468 + nDay - 1;
    }
    const std::int64_t y = nYear + FloorDiv(nMonth - 1, 12);
    const std::int64_t m = FloorMod(nMonth - 1, 12) + 1;
    return DaysFromCivil(y, m, 1) + nDay - 1;
}

SDate DateOfDayNumber(std::int64_t nDayNumber) {
    const std::int64_t z = nDayNumber + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

SDate NormalizeDate(int nYear, int nMonth, int nDay) {
    return DateOfDayNumber(DayNumber(nYear, nMonth, nDay));
}

int WeekdayMon1(int nYear, int nMonth, int nDay) {
    // 1 January 1970 was a Thursday.
    return static_cast<int>(FloorMod(DayNumber(nYear, nMonth, nDay) + 3, 7)) + 1;
}

int WeekdaySun1(int nYear, int nMonth, int nDay) {
    return static_cast<int>(FloorMod(DayNumber(nYear, nMonth, nDay) + 4, 7)) + 1;
}

std::time_t NoonOf(int nYear, int nMonth, int nDay) {
    // Normalize first so that mktime never sees a month or day it would have to carry over a DST change.
    const std::int64_t nDayNumber = DayNumber(nYear, nMonth, nDay);
    if (nYear < -1000000000 || nYear > 1000000000) // a broken record: keep the year inside struct tm
        return static_cast<std::time_t>(nDayNumber * 86400 + 43200);
    const SDate date = DateOfDayNumber(nDayNumber);
    std::tm tm{};
    tm.tm_year = date.nYear - 1900;
    tm.tm_mon = date.nMonth - 1;
    tm.tm_mday = date.nDay;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) // beyond what the C library converts: noon UTC of that day
        return static_cast<std::time_t>(nDayNumber * 86400 + 43200);
    return t;
}

SDate LocalDate(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

long long DayDiff(std::time_t tA, std::time_t tB) {
    return static_cast<long long>(tA - tB) / 86400;
}
