/*
 * Builds snoozed-alarm entries, decides on each timer tick which entries end and which one rings,
 * and turns the entry list into text and back. Every function is static and keeps no state: the
 * caller owns the vector and passes in the current time and today's noon. The day is told apart by
 * comparing noons rather than dates. Text from Write reads back through Read, with Unescape
 * undoing the escapes that EscapeLineControls adds to the sound and note.
 */
#include "CSnoozeBook.h"

#include "LineEscape.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace {

constexpr char kFirstLine[] = "zelto-snooze 1";

// A backslash followed by t, r or n becomes that control character, and any other character after
// a backslash is kept alone, so a doubled backslash reads as one. A lone backslash at the very end
// is kept as it is. For example, the six characters a, backslash, t, b, backslash, backslash read
// as a, tab, b, backslash.
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

// Succeeds only when the whole string is one number: an empty string, "12x" or " 12" fails,
// because from_chars takes no leading space and no plus sign.
template <typename T> bool Number(const std::string& s, T& n) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

// Whitespace is dropped and letters are lowered before parsing, so " 30 S " reads as 30 seconds.
int CSnoozeBook::DelaySeconds(const std::string& strSetting) {
    std::string s;
    for (const char c : strSetting)
        if (!std::isspace(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A number with no unit is taken as minutes.
    int nUnit = 60;
    if (!s.empty() && (s.back() == 's' || s.back() == 'm')) {
        nUnit = s.back() == 's' ? 1 : 60;
        s.pop_back();
    }
    long long n = 0;
    // Up to six digits cannot overflow the product. "720" gives 720 * 60 = 43200, which equals
    // kMaxSeconds and is kept; "721", "0", "-5", "m" and "abc" all give the default.
    if (s.empty() || s.size() > 6 || !Number(s, n) || n <= 0 || n * nUnit > kMaxSeconds)
        return kDefaultSeconds;
    return static_cast<int>(n * nUnit);
}

// The late mark, task flag and program are cleared so a later ring never starts the program again;
// nTimes counts this snooze, so a first snooze (nTimesBefore 0) gives 1.
SSnoozed CSnoozeBook::Snooze(const SAlarm& rung, int nTimesBefore, std::time_t now, std::time_t todayNoon,
                             int nDelaySeconds) {
    SSnoozed s;
    s.alarm = rung;
    s.alarm.bLate = false;
    s.alarm.tag.bTask = false;
    s.alarm.tag.strProgram.clear();
    s.due = now + nDelaySeconds;
    s.dayNoon = todayNoon;
    s.nTimes = nTimesBefore + 1;
    return s;
}

// Entries from another day go to arrEnded whatever their due time and are never chosen to ring.
CSnoozeBook::SPlan CSnoozeBook::PlanTick(const std::vector<SSnoozed>& arrSnoozed, std::time_t now,
                                         std::time_t todayNoon, std::time_t nLateAfter) {
    SPlan plan;
    for (std::size_t i = 0; i < arrSnoozed.size(); ++i) {
        const SSnoozed& s = arrSnoozed[i];
        if (s.dayNoon != todayNoon) {
            plan.arrEnded.push_back(i);
            continue;
        }
        // Strict less-than keeps the lower index when two entries share the earliest due time.
        if (s.due <= now && (!plan.nRing || s.due < arrSnoozed[*plan.nRing].due))
            plan.nRing = i;
    }
    // For example, due 1000, now 1040 and nLateAfter 30 give 40 > 30, so it is late; at now 1030
    // it is not.
    if (plan.nRing)
        plan.bLate = now - arrSnoozed[*plan.nRing].due > nLateAfter;
    return plan;
}

// One line per entry with seven tab-separated fields. Escaping keeps tabs and newlines in the
// sound or note from splitting fields or lines. The late mark, task flag and program are not
// written; Snooze has already cleared the task and program.
std::string CSnoozeBook::Write(const std::vector<SSnoozed>& arrSnoozed) {
    std::string out = std::string(kFirstLine) + "\n";
    for (const SSnoozed& s : arrSnoozed) {
        out += std::to_string(s.due) + '\t' + std::to_string(s.dayNoon) + '\t' + std::to_string(s.nTimes) +
               '\t' + std::to_string(s.alarm.nFire) + '\t' + (s.alarm.tag.bRepeat ? '1' : '0') + '\t' +
               EscapeLineControls(s.alarm.tag.strSound) + '\t' + EscapeLineControls(s.alarm.strNote) + '\n';
    }
    return out;
}

std::vector<SSnoozed> CSnoozeBook::Read(const std::string& strText) {
    std::vector<SSnoozed> arrSnoozed;
    std::istringstream in(strText);
    std::string strLine;
    // Any other first line, or empty text, gives an empty list.
    if (!std::getline(in, strLine) || strLine != kFirstLine)
        return arrSnoozed;
    // The cap counts accepted entries, not lines, so skipped lines do not use it up.
    while (arrSnoozed.size() < kMaxEntries && std::getline(in, strLine)) {
        std::vector<std::string> arrFields;
        std::size_t i = 0;
        // n tabs give n + 1 fields, and empty fields between adjacent tabs are kept; a blank line
        // gives one field and is skipped below.
        for (std::size_t j; (j = strLine.find('\t', i)) != std::string::npos; i = j + 1)
            arrFields.push_back(strLine.substr(i, j - i));
        arrFields.push_back(strLine.substr(i));
        if (arrFields.size() != 7)
            continue;
        SSnoozed s;
        // Fields are checked in order and the first failure skips the whole line; the repeat flag
        // must be exactly "0" or "1".
        if (!Number(arrFields[0], s.due) || !Number(arrFields[1], s.dayNoon) ||
            !Number(arrFields[2], s.nTimes) || !Number(arrFields[3], s.alarm.nFire) ||
            (arrFields[4] != "0" && arrFields[4] != "1"))
            continue;
        // An entry snoozed zero times, or with a fire time outside 0..2359, is dropped.
        if (s.nTimes < 1 || s.alarm.nFire < 0 || s.alarm.nFire > 2359)
            continue;
        s.alarm.tag.bRepeat = arrFields[4] == "1";
        s.alarm.tag.strSound = Unescape(arrFields[5]);
        s.alarm.strNote = Unescape(arrFields[6]);
        arrSnoozed.push_back(std::move(s));
    }
    return arrSnoozed;
}
