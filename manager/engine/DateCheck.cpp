/*
 * Judges a day, month and year against a fixed table of month lengths, returning refused, warning
 * or accepted.
 */
#include "DateCheck.h"

#include "CEvent.h"

EDateCheck CheckDate(int nDay, int nMonth, int nYear, int nFrequency, int nCustomPeriod) {
    if (nMonth < 1 || nMonth > 12)
        return EDateCheck::Refused;
    static constexpr int arrDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked just above, so the index 0..11 stays in range.
    int nLast = arrDays[nMonth - 1];
    // The form's leap rule is the plain four-year one; inside 1997..2037 it is exact.
    if (nMonth == 2 && nYear % 4 != 0)
        nLast = 28;
    if (nDay > nLast)
        return EDateCheck::Refused;
    // For example, day 31 with custom code 1012 (ending in 2) warns, while 1014 (ending in 4) is
    // accepted.
    if (nDay >= 29) {
        const bool bCountsMonthsOrLess =
            nCustomPeriod >= 1003 && nCustomPeriod <= 1999 && nCustomPeriod % 10 < 4;
        if (nFrequency == FREQ_MONTHLY || bCountsMonthsOrLess)
            return EDateCheck::Warning;
    }
    return EDateCheck::Accepted;
}
