/*
 * Turns frequency text into an SFrequency and back. ParseFrequencyWords lowercases and splits the
 * text into words, drops an optional leading "every" and a trailing "of … month", then matches a
 * single word, a count with a unit, or an ordinal with a weekday through the digit helpers here.
 * FrequencyWords takes the same OTHER codes apart by division and remainder. Both sides share one
 * layout: the thousands digit gives the kind (1 for count and unit, 2 for ordinal and weekday),
 * the tens the count or ordinal, the ones the unit or weekday.
 */
#include "FrequencyWords.h"

#include "CCustomPeriodCode.h"
#include "CEvent.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kUnits[4] = {"day", "week", "month", "year"};
constexpr const char* kOrdinals[5] = {"first", "second", "third", "fourth", "last"};
constexpr const char* kOrdinalNumbers[4] = {"1st", "2nd", "3rd", "4th"};
constexpr const char* kWeekdays[7] = {"monday", "tuesday",  "wednesday", "thursday",
                                      "friday", "saturday", "sunday"};
constexpr int kMaxCount = 99; // the dialog's "After every:" field holds two digits

// Splits at whitespace by stream extraction, so runs of blanks and empty text give no empty words.
// Each byte goes through unsigned char so that bytes above 0x7F never reach tolower as negative
// values.
std::vector<std::string> LowerWords(const std::string& strText) {
    std::vector<std::string> arrWords;
    std::istringstream in(strText);
    for (std::string w; in >> w;) {
        for (char& c : w)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        arrWords.push_back(w);
    }
    return arrWords;
}

// 1-based digit of a unit word, singular or plural; 0 when it is none.
int UnitDigit(const std::string& w) {
    for (int i = 0; i < 4; ++i) {
        const std::string s = kUnits[i];
        if (w == s || w == s + "s")
            return i + 1;
    }
    return 0;
}

// A 1-based index into kOrdinals: "1st".."4th" give the same digit as "first".."fourth", and
// "last" is 5 with no numeric form.
int OrdinalDigit(const std::string& w) {
    for (int i = 0; i < 5; ++i)
        if (w == kOrdinals[i] || (i < 4 && w == kOrdinalNumbers[i]))
            return i + 1;
    return 0;
}

// A full weekday name or its first three letters.
int WeekdayDigit(const std::string& w) {
    for (int i = 0; i < 7; ++i) {
        const std::string s = kWeekdays[i];
        if (w == s || (w.size() == 3 && s.compare(0, 3, w) == 0))
            return i + 1;
    }
    return 0;
}

// Takes only one or two ASCII digits, so std::stoi can neither throw nor overflow. "007" and "-1"
// are refused here; "00" gives 0, which the caller refuses.
std::optional<int> Count(const std::string& w) {
    if (w.empty() || w.size() > 2)
        return std::nullopt;
    for (const char c : w)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return std::stoi(w);
}

} // namespace

std::optional<SFrequency> ParseFrequencyWords(const std::string& strText) {
    std::vector<std::string> w = LowerWords(strText);
    if (!w.empty() && w.front() == "every")
        w.erase(w.begin());
    // "of the month", "of every month", "of month"
    if (w.size() > 3 && w.back() == "month" && (w[w.size() - 2] == "the" || w[w.size() - 2] == "every") &&
        w[w.size() - 3] == "of")
        w.resize(w.size() - 3);
    else if (w.size() > 2 && w.back() == "month" && w[w.size() - 2] == "of")
        w.resize(w.size() - 2);
    if (w.size() == 1 || (w.size() == 2 && w[0] == "one" && w[1] == "time")) {
        // The temporary "once" lives as long as the reference, so s stays valid for the checks
        // below.
        const std::string& s = w.size() == 2 ? std::string("once") : w[0];
        if (s == "once" || s == "none")
            return SFrequency{FREQ_ONCE, 0};
        if (s == "weekly" || s == "week")
            return SFrequency{FREQ_WEEKLY, 0};
        if (s == "monthly" || s == "month")
            return SFrequency{FREQ_MONTHLY, 0};
        if (s == "yearly" || s == "year" || s == "annually")
            return SFrequency{FREQ_ANNUALY, 0};
        if (s == "daily" || s == "day")
            return SFrequency{FREQ_OTHER, CCustomPeriodCode::CODE_DAILY};
        return std::nullopt;
    }
    if (w.size() != 2)
        return std::nullopt;
    // Count and unit: "3 weeks" gives n=3 and unit 2, so the code is 1000 + 30 + 2 = 1032. A count
    // of 1 gives the plain frequency instead ("1 week" is FREQ_WEEKLY) and "1 day" gives OTHER
    // daily.
    if (const auto n = Count(w[0])) {
        const int nUnit = UnitDigit(w[1]);
        if (nUnit == 0 || *n < 1 || *n > kMaxCount)
            return std::nullopt;
        if (*n == 1) {
            static constexpr int arrOne[4] = {FREQ_OTHER, FREQ_WEEKLY, FREQ_MONTHLY, FREQ_ANNUALY};
            const int nFrequency = arrOne[nUnit - 1];
            return SFrequency{nFrequency, nFrequency == FREQ_OTHER ? CCustomPeriodCode::CODE_DAILY : 0};
        }
        return SFrequency{FREQ_OTHER, 1000 + 10 * *n + nUnit};
    }
    // Ordinal and weekday: "last fri" gives 5 and 5, so the code is 2000 + 50 + 5 = 2055.
    const int nOrdinal = OrdinalDigit(w[0]);
    const int nWeekday = WeekdayDigit(w[1]);
    if (nOrdinal == 0 || nWeekday == 0)
        return std::nullopt;
    return SFrequency{FREQ_OTHER, 2000 + 10 * nOrdinal + nWeekday};
}

std::string FrequencyWords(int nFrequency, int nCustomPeriod) {
    switch (nFrequency) {
    case FREQ_ONCE:
        return "once";
    case FREQ_WEEKLY:
        return "weekly";
    case FREQ_MONTHLY:
        return "monthly";
    case FREQ_ANNUALY:
        return "yearly";
    case FREQ_OTHER:
        break;
    default:
        return "frequency " + std::to_string(nFrequency);
    }
    // Splits the code the way the parser built it: 1032 gives middle 3 and last 2, which prints
    // "every 3 weeks".
    const int nMiddle = (nCustomPeriod % 1000) / 10;
    const int nLast = nCustomPeriod % 10;
    // CODE_DAILY is tested before the digit patterns, so it always prints "daily".
    if (nCustomPeriod == CCustomPeriodCode::CODE_DAILY)
        return "daily";
    // nMiddle starts at 2 because the parser never encodes a count of 1; a code that matches no
    // pattern falls through to "other CODE".
    if (nCustomPeriod / 1000 == 1 && nMiddle >= 2 && nLast >= 1 && nLast <= 4)
        return "every " + std::to_string(nMiddle) + " " + kUnits[nLast - 1] + "s";
    if (nCustomPeriod / 1000 == 2 && nMiddle >= 1 && nMiddle <= 5 && nLast >= 1 && nLast <= 7)
        return std::string("every ") + kOrdinals[nMiddle - 1] + " " + kWeekdays[nLast - 1];
    return "other " + std::to_string(nCustomPeriod);
}
