// Day numbers: the quick form for ordinary dates agrees with the carrying form and with its inverse.
#include "DateMath.h"

#include <gtest/gtest.h>

namespace {

TEST(DateMath, DayNumbersOfOrdinaryDatesAgreeWithTheCarryingFormAndRoundTrip) {
    // 1970-01-01 is day 0; 2000-03-01 follows a leap day; 1900 was no leap year.
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
    EXPECT_EQ(DayNumber(1900, 3, 1) - DayNumber(1900, 2, 28), 1);
    std::int64_t nPrevious = DayNumber(0, 12, 31);
    for (int y = 1; y <= 2500; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                const std::int64_t n = DayNumber(y, m, d);
                ASSERT_EQ(n, nPrevious + 1) << y << '-' << m << '-' << d;
                // A month past 12 (and one before 1) carries into the year by the general form.
                ASSERT_EQ(DayNumber(y - 1, m + 12, d), n);
                ASSERT_EQ(DayNumber(y + 1, m - 12, d), n);
                const SDate back = DateOfDayNumber(n);
                ASSERT_EQ(back, (SDate{y, m, d}));
                nPrevious = n;
            }
        }
    }
    // Days beyond the month's end and day 0 roll on.
    EXPECT_EQ(DayNumber(2026, 4, 31), DayNumber(2026, 5, 1));
    EXPECT_EQ(DayNumber(2026, 3, 0), DayNumber(2026, 2, 28));
}

} // namespace
