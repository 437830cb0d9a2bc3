// The custom periodicity code of an OTHER event: decoding into the dialog's choices, encoding, describing.
#pragma once

#include <string>

// The dialog's view of a code; defaults are the dialog's initial values.
struct SCustomPeriodChoice {
    int nChoice = 0; // 0 "Daily", 1 "After every:", 2 "On every:"; other values select no button
    int nCount = 2;  // 2..99 for "After every:"
    std::string strUnit = "Weeks";
    std::string strOrdinal = "Second";
    std::string strWeekday = "Wednesday";
};

class CCustomPeriodCode {
public:
    static constexpr int CODE_DAILY = 1;

    // The texts of the dialog's lists, in the order of their digits (index 0 is digit 1).
    static const char* const s_arrUnits[4];
    static const char* const s_arrOrdinals[5];
    static const char* const s_arrWeekdays[7];

    // Code 0 and 1 give "Daily"; parts that do not decode keep the initial values.
    static SCustomPeriodChoice Decode(int nCode);
    // 1 for "Daily", 1000+10n+u, 2000+10k+w; texts are compared exactly. Returns 0 for no choice.
    static int Encode(const SCustomPeriodChoice& choice);
    // The label text: "Daily", "3 - Months", "1030" -> "3 - ????", "2nd  Wed.", "Unknown!"; "" for 0.
    static std::string Describe(int nCode);
};
