// Frequencies in words, both ways: every code the custom periodicity dialog can make reads back from the
// words written for it, and the usual spellings read as the dialog's choices.
#include "CCustomPeriodCode.h"
#include "CEvent.h"
#include "FrequencyWords.h"

#include <gtest/gtest.h>

namespace {

TEST(FrequencyWordsTest, EveryChoiceOfTheDialogReadsBackFromItsWords) {
    std::vector<SFrequency> arrAll = {{FREQ_ONCE, 0}, {FREQ_WEEKLY, 0}, {FREQ_MONTHLY, 0}, {FREQ_ANNUALY, 0}};
    // Every code the dialog encodes: daily, "After every" 2..99 of each unit, each ordinal and weekday.
    SCustomPeriodChoice choice;
    choice.nChoice = 0;
    arrAll.push_back({FREQ_OTHER, CCustomPeriodCode::Encode(choice)});
    choice.nChoice = 1;
    for (int n = 2; n <= 99; ++n)
        for (const char* pszUnit : CCustomPeriodCode::s_arrUnits) {
            choice.nCount = n;
            choice.strUnit = pszUnit;
            arrAll.push_back({FREQ_OTHER, CCustomPeriodCode::Encode(choice)});
        }
    choice.nChoice = 2;
    for (const char* pszOrdinal : CCustomPeriodCode::s_arrOrdinals)
        for (const char* pszWeekday : CCustomPeriodCode::s_arrWeekdays) {
            choice.strOrdinal = pszOrdinal;
            choice.strWeekday = pszWeekday;
            arrAll.push_back({FREQ_OTHER, CCustomPeriodCode::Encode(choice)});
        }
    ASSERT_EQ(arrAll.size(), 4u + 1u + 98u * 4u + 35u);
    for (const SFrequency& f : arrAll) {
        const std::string strWords = FrequencyWords(f.nFrequency, f.nCustomPeriod);
        EXPECT_EQ(ParseFrequencyWords(strWords), f) << strWords;
    }
}

TEST(FrequencyWordsTest, UsualSpellingsReadAsTheDialogsChoices) {
    const struct {
        const char* pszWords;
        SFrequency expected;
    } cases[] = {
        {"once", {FREQ_ONCE, 0}},
        {"One Time", {FREQ_ONCE, 0}},
        {"week", {FREQ_WEEKLY, 0}},
        {"every 1 week", {FREQ_WEEKLY, 0}},
        {"Monthly", {FREQ_MONTHLY, 0}},
        {"annually", {FREQ_ANNUALY, 0}},
        {"every year", {FREQ_ANNUALY, 0}},
        {"daily", {FREQ_OTHER, 1}},
        {"every day", {FREQ_OTHER, 1}},
        {"2 weeks", {FREQ_OTHER, 1022}},
        {"every 2 months", {FREQ_OTHER, 1023}},
        {"  every   10   days ", {FREQ_OTHER, 1101}},
        {"99 years", {FREQ_OTHER, 1994}},
        {"last friday", {FREQ_OTHER, 2055}},
        {"3rd tuesday", {FREQ_OTHER, 2032}},
        {"every first mon of the month", {FREQ_OTHER, 2011}},
        {"Second Sunday of every month", {FREQ_OTHER, 2027}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFrequencyWords(c.pszWords), c.expected) << c.pszWords;
}

TEST(FrequencyWordsTest, WordsNamingNoChoiceAreRefused) {
    for (const char* pszWords :
         {"", "every", "fortnightly", "100 days", "0 weeks", "2 fortnights", "fifth tuesday", "last fr", "2",
          "weeks 2", "every 2 weeks on monday", "-3 days"})
        EXPECT_EQ(ParseFrequencyWords(pszWords), std::nullopt) << pszWords;
    // Codes the dialog cannot make say so and do not read back.
    EXPECT_EQ(FrequencyWords(FREQ_OTHER, 1030), "other 1030");
    EXPECT_EQ(ParseFrequencyWords("other 1030"), std::nullopt);
}

} // namespace
