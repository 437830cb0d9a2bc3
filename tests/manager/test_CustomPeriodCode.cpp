// Decoding, encoding and describing the custom periodicity codes.
#include "CCustomPeriodCode.h"

#include <gtest/gtest.h>

TEST(CustomPeriodCode, Describe) {
    struct {
        int nCode;
        const char* text;
    } const cases[] = {
        {0, ""},
        {1, "Daily"},
        {999, "Daily"},
        {1033, "3 - Months"},
        {1152, "15 - Weeks"},
        {1021, "2 - Days"},
        {1994, "99 - Years"},
        {1030, "3 - ????"},
        {1039, "3 - ????"},
        {2023, "2nd  Wed."},
        {2057, "Last  Sun."},
        {2011, "1st  Mon."},
        {2066, "Some  Sat."},
        {2068, "Some ????"},
        {2008, "Some ????"},
        {3000, "Unknown!"},
        {-5, "Unknown!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCustomPeriodCode::Describe(c.nCode), c.text) << c.nCode;
}

// Every count from 2 to 99 with units 1 to 4, and every ordinal 1 to 5 with weekdays 1 to 7, must
// come back unchanged. Code 0 comes back as 1, because it decodes to the daily choice.
TEST(CustomPeriodCode, DecodeAndEncodeRoundTrip) {
    for (int nCount = 2; nCount <= 99; ++nCount) {
        for (int nUnit = 1; nUnit <= 4; ++nUnit) {
            // For example, a count of 15 with unit 2 gives 1000 + 150 + 2 = 1152.
            const int nCode = 1000 + 10 * nCount + nUnit;
            EXPECT_EQ(CCustomPeriodCode::Encode(CCustomPeriodCode::Decode(nCode)), nCode);
        }
    }
    for (int k = 1; k <= 5; ++k) {
        for (int w = 1; w <= 7; ++w) {
            const int nCode = 2000 + 10 * k + w;
            EXPECT_EQ(CCustomPeriodCode::Encode(CCustomPeriodCode::Decode(nCode)), nCode);
        }
    }
    EXPECT_EQ(CCustomPeriodCode::Encode(CCustomPeriodCode::Decode(1)), 1);
    EXPECT_EQ(CCustomPeriodCode::Encode(CCustomPeriodCode::Decode(0)), 1);
}

// Decode fills only the parts it can read and leaves the others at their starting values: count 2,
// "Weeks", "Second" and "Wednesday". 1038 keeps its count 3, but unit 8 leaves "Weeks". 2090 has
// ordinal 9 and weekday 0, so both keep their defaults.
TEST(CustomPeriodCode, UndecodablePartsKeepInitialValues) {
    const SCustomPeriodChoice unit = CCustomPeriodCode::Decode(1038);
    EXPECT_EQ(unit.nChoice, 1);
    EXPECT_EQ(unit.nCount, 3);
    EXPECT_EQ(unit.strUnit, "Weeks");

    const SCustomPeriodChoice day = CCustomPeriodCode::Decode(2090);
    EXPECT_EQ(day.nChoice, 2);
    EXPECT_EQ(day.strOrdinal, "Second");
    EXPECT_EQ(day.strWeekday, "Wednesday");

    const SCustomPeriodChoice daily = CCustomPeriodCode::Decode(0);
    EXPECT_EQ(daily.nChoice, 0);
    EXPECT_EQ(daily.nCount, 2);

    // No radio button stands for 3000 and above: no code comes out of it.
    EXPECT_EQ(CCustomPeriodCode::Decode(3001).nChoice, 3);
    // Choice 3 matches no radio button, so Encode returns 0 for it.
    EXPECT_EQ(CCustomPeriodCode::Encode(CCustomPeriodCode::Decode(3001)), 0);
}
