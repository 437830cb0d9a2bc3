/*
 * Parses "YYYY-MM-DD HH:MM" into a time_t of local time, refusing trailing text, out-of-range
 * fields and dates that do not exist.
 */
#include "LocalMoment.h"

#include <cstdio>

std::optional<std::time_t> ParseLocalMoment(const std::string& strText) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char chEnd = 0;
    // The trailing %c makes sscanf return 6 when anything follows the minutes, so "2026-05-04
    // 07:30x" is refused and only exactly 5 conversions pass.
    if (std::sscanf(strText.c_str(), "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &chEnd) != 5)
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // A value of -1 lets mktime decide whether daylight saving applies at that moment.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime rolls 31 April on to 1 May: such a date was not a real one.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1)
        return std::nullopt;
    return t;
}
