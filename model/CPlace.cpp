/*
 * Writes a window rectangle as four zero-padded fields, five characters apart, and reads it back
 * by parsing a number at each fixed offset. Parsing clamps instead of overflowing.
 */
#include "CPlace.h"

#include <climits>
#include <cstdio>

namespace {

// The C library's atoi at one position, without its undefined overflow.
int NumberAt(const std::string& s, size_t nPos) {
    if (nPos >= s.size())
        return 0;
    size_t i = nPos;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool bNegative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        bNegative = s[i++] == '-';
    long long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (n <= INT_MAX)
            n = n * 10 + (s[i] - '0');
    // "-2147483648" gives 2147483648 here, which lands exactly on INT_MIN.
    if (bNegative)
        n = -n;
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

} // namespace

std::string FormatPlace(int nLeft, int nTop, int nRight, int nBottom) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d %04d %04d %04d", nLeft, nTop, nRight, nBottom);
    return buf;
}

std::string FormatPlace(const SPlace& place) {
    return FormatPlace(place.nLeft, place.nTop, place.nRight, place.nBottom);
}

std::optional<SPlace> ParsePlace(const std::string& strPlace) {
    if (strPlace.empty())
        return std::nullopt;
    // For "12" the offsets 5, 10 and 15 lie past the end, giving 12, 0, 0, 0.
    return SPlace{NumberAt(strPlace, 0), NumberAt(strPlace, 5), NumberAt(strPlace, 10),
                  NumberAt(strPlace, 15)};
}
