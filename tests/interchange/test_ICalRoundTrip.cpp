// Events out to iCalendar and back: every shape the manager makes returns equal, through this system's
// private fields and, where the standard properties can say it, through those alone.
#include "CICalConverter.h"
#include "DateEngine.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Events print as their fields in failures.
void PrintTo(const CEvent& e, std::ostream* os) {
    *os << e.m_nYear << '-' << e.m_nMonth << '-' << e.m_nDay << " a" << e.m_nAdvanceDays << " f"
        << e.m_nFrequency << " c" << e.m_nCustomPeriod << " n" << e.m_bNotify << " [" << e.m_strTimeTag
        << "] [" << e.m_strWaveTag << "] \"" << e.m_strNote << '"';
}

namespace {

// 2026-03-10 12:00 local time: the moment the tests import at.
std::time_t Moment(int y, int m, int d, int h = 12, int mi = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

struct SShape {
    const char* pszName;
    CEvent event;
    bool bStandardHoldsIt; // the standard properties alone give it back
};

std::vector<SShape> Shapes() {
    const auto ev = [](int y, int m, int d, int a, const char* note, int f, bool n, const char* tag,
                       const char* wave,
                       int code) { return CEvent(y, m, d, a, note, f, n, tag, wave, code); };
    return {
        {"once all-day", ev(2026, 4, 2, 3, "Dentist", FREQ_ONCE, true, "", "", 0), true},
        {"once timed with lead and sound",
         ev(2026, 4, 2, 0, "Train", FREQ_ONCE, true, "[Time=07:30PM;010-bell.wav]0", "", 0), true},
        {"once timed, alarm without sound",
         ev(2026, 5, 1, 2, "Call", FREQ_ONCE, true, "[Time=12:05AM;000-]0", "", 0), true},
        {"once inactive time",
         ev(2026, 5, 1, 0, "Shown only", FREQ_ONCE, true, "[Time=09:00AM;000#]0", "", 0), true},
        {"inactive time keeping sound and repeat",
         ev(2026, 5, 1, 0, "Kept", FREQ_ONCE, true, "[Time=09:00AM;015#x.wav]1", "", 0), false},
        {"repeating alarm", ev(2026, 5, 1, 0, "Loud", FREQ_ONCE, true, "[Time=11:00AM;005-x.wav]1", "", 0),
         false},
        {"own sound", ev(2026, 5, 1, 1, "Sound", FREQ_ONCE, true, "", "[Wave=ding.wav", 0), false},
        {"notify off", ev(2026, 5, 1, 4, "Quiet", FREQ_ONCE, false, "", "", 0), false},
        {"weekly", ev(2026, 3, 12, 1, "Gym", FREQ_WEEKLY, true, "", "", 0), true},
        {"monthly", ev(2026, 3, 15, 0, "Rent", FREQ_MONTHLY, true, "", "", 0), true},
        {"monthly on the 31st", ev(2026, 3, 31, 0, "Report", FREQ_MONTHLY, true, "", "", 0), true},
        {"annual", ev(2026, 7, 4, 7, "Birthday", FREQ_ANNUALY, true, "", "", 0), true},
        {"annual 29 February", ev(2028, 2, 29, 0, "Leap", FREQ_ANNUALY, true, "", "", 0), true},
        {"daily", ev(2026, 3, 10, 0, "Pills", FREQ_OTHER, true, "[Time=08:00AM;000-]0", "", 1), true},
        {"every 3 days", ev(2026, 3, 11, 0, "Water", FREQ_OTHER, true, "", "", 1031), true},
        {"every 2 weeks", ev(2026, 3, 13, 0, "Bins", FREQ_OTHER, true, "", "", 1022), true},
        {"every 3 months", ev(2026, 4, 1, 0, "Quarter", FREQ_OTHER, true, "", "", 1033), true},
        {"every 2 years", ev(2027, 1, 5, 0, "Licence", FREQ_OTHER, true, "", "", 1024), true},
        {"second Tuesday", ev(2026, 3, 10, 0, "Club", FREQ_OTHER, true, "", "", 2022), true},
        {"last Friday", ev(2026, 3, 27, 2, "Pay", FREQ_OTHER, true, "[Time=05:00PM;030-]0", "", 2055), true},
        {"note with line breaks", ev(2026, 4, 2, 0, "Line one\nLine two\n\nfour", FREQ_ONCE, true, "", "", 0),
         true},
        {"note with CRLF", ev(2026, 4, 2, 0, "Line one\r\nLine two", FREQ_ONCE, true, "", "", 0), false},
        {"non-Latin note", ev(2026, 4, 2, 0, "Встреча 会議 ;,\\ \"q\"", FREQ_ONCE, true, "", "", 0), true},
        {"empty note", ev(2026, 4, 2, 0, "", FREQ_ONCE, true, "", "", 0), true},
    };
}

std::string WithoutLine(std::string s, const std::string& strPrefix) {
    for (std::size_t i; (i = s.find("\r\n" + strPrefix)) != std::string::npos;) {
        std::size_t j = s.find("\r\n", i + 2);
        // A folded line continues on lines that begin with a blank.
        while (j != std::string::npos && j + 2 < s.size() && s[j + 2] == ' ')
            j = s.find("\r\n", j + 2);
        s.erase(i, j - i);
    }
    return s;
}

SICalImportOptions Options() {
    SICalImportOptions o;
    o.now = Moment(2026, 3, 10);
    return o;
}

TEST(ICalRoundTrip, EveryShapeReturnsEqual) {
    for (const SShape& shape : Shapes()) {
        SCOPED_TRACE(shape.pszName);
        const std::string strText = CICalConverter::ExportEvent(shape.event, "uid-1", Moment(2026, 1, 1));
        ASSERT_FALSE(strText.empty());
        const SICalImportResult r = CICalConverter::Import(strText, Options());
        ASSERT_TRUE(r.bOk) << r.strError;
        ASSERT_EQ(r.arrEvents.size(), 1u);
        EXPECT_EQ(*r.arrEvents[0].pEvent, shape.event);
        EXPECT_EQ(r.arrEvents[0].strUid, "uid-1");
        EXPECT_TRUE(r.arrSkipped.empty());
        EXPECT_TRUE(r.arrConverted.empty()) << r.arrConverted.front().strReason;
        if (!shape.bStandardHoldsIt)
            continue;
        const SICalImportResult s = CICalConverter::Import(WithoutLine(strText, "X-ZELTO-"), Options());
        ASSERT_TRUE(s.bOk);
        ASSERT_EQ(s.arrEvents.size(), 1u);
        EXPECT_EQ(*s.arrEvents[0].pEvent, shape.event) << "from the standard properties alone";
    }
}

} // namespace
