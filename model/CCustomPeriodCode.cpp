/*
 * Converts a custom period code to and from the dialog's choices and renders it as a label text.
 * The thousands digit picks the button, the next two digits hold the count or the ordinal's digit,
 * and the last digit holds the unit's or weekday's digit. Decode and Encode share the three tables
 * below, while Describe uses its own shorter texts.
 */
#include "CCustomPeriodCode.h"

#include <string_view>

const char* const CCustomPeriodCode::s_arrUnits[4] = {"Days", "Weeks", "Months", "Years"};
const char* const CCustomPeriodCode::s_arrOrdinals[5] = {"First", "Second", "Third", "Fourth", "Last"};
const char* const CCustomPeriodCode::s_arrWeekdays[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                         "Friday", "Saturday", "Sunday"};

namespace {
// 1-based digit of an exact text in a table, 0 when absent.
template <std::size_t N> int DigitOf(const char* const (&arr)[N], const std::string& str) {
    for (std::size_t i = 0; i < N; ++i) {
        if (str == arr[i])
            return static_cast<int>(i) + 1;
    }
    return 0;
}
} // namespace

SCustomPeriodChoice CCustomPeriodCode::Decode(int nCode) {
    SCustomPeriodChoice choice;
    // Codes 0 and 1 both give choice 0, so every other field keeps the dialog's initial value.
    choice.nChoice = nCode / 1000;
    const int nMiddle = (nCode % 1000) / 10;
    const int nLast = nCode % 10;
    if (choice.nChoice == 1) {
        choice.nCount = nMiddle;
        // A digit out of range leaves the initial text: 1035 gives count 3 and unit "Weeks".
        if (nLast >= 1 && nLast <= 4)
            choice.strUnit = s_arrUnits[nLast - 1];
    } else if (choice.nChoice == 2) {
        if (nMiddle >= 1 && nMiddle <= 5)
            choice.strOrdinal = s_arrOrdinals[nMiddle - 1];
        if (nLast >= 1 && nLast <= 7)
            choice.strWeekday = s_arrWeekdays[nLast - 1];
    }
    return choice;
}

int CCustomPeriodCode::Encode(const SCustomPeriodChoice& choice) {
    switch (choice.nChoice) {
    case 0:
        return CODE_DAILY;
    case 1:
        // For example, count 3 with "Months" gives 1000 + 30 + 3 = 1033; a text absent from the
        // table adds 0, giving 1030.
        return 1000 + 10 * choice.nCount + DigitOf(s_arrUnits, choice.strUnit);
    case 2:
        return 2000 + 10 * DigitOf(s_arrOrdinals, choice.strOrdinal) +
               DigitOf(s_arrWeekdays, choice.strWeekday);
    default:
        return 0;
    }
}

std::string CCustomPeriodCode::Describe(int nCode) {
    static const char* const arrUnitText[4] = {"Days", "Weeks", "Months", "Years"};
    static const char* const arrOrdinalText[5] = {"1st", "2nd", "3rd", "4th", "Last"};
    static const char* const arrWeekdayText[7] = {"  Mon.", "  Tue.", "  Wed.", "  Thu.",
                                                  "  Fri.", "  Sat.", "  Sun."};
    if (nCode == 0)
        return {};
    if (nCode < 0 || nCode >= 3000)
        return "Unknown!";
    // Every code from 1 to 999 reads as "Daily", not only CODE_DAILY.
    if (nCode < 1000)
        return "Daily";
    const int nMiddle = (nCode % 1000) / 10;
    const int nLast = nCode % 10;
    if (nCode < 2000) {
        const std::string_view unit = (nLast >= 1 && nLast <= 4) ? arrUnitText[nLast - 1] : "????";
        return std::to_string(nMiddle) + " - " + std::string(unit);
    }
    // For example, 2023 gives middle 2, "2nd", and last digit 3, "  Wed.", which join as "2nd
    // Wed.".
    const std::string_view ordinal = (nMiddle >= 1 && nMiddle <= 5) ? arrOrdinalText[nMiddle - 1] : "Some";
    const std::string_view weekday = (nLast >= 1 && nLast <= 7) ? arrWeekdayText[nLast - 1] : " ????";
    return std::string(ordinal) + std::string(weekday);
}
