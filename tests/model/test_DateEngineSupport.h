// Helpers of the date tests: a time zone for the length of a test, and local moments.
#pragma once

#include "CEvent.h"
#include "DateMath.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

// Sets TZ for its lifetime and restores the previous value (or its absence) afterwards.
class CTzScope {
public:
    explicit CTzScope(const char* pszZone) {
        if (const char* pszOld = std::getenv("TZ"))
            m_strOld = pszOld;
        setenv("TZ", pszZone, 1);
        tzset();
    }
    ~CTzScope() {
        if (m_strOld)
            setenv("TZ", m_strOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CTzScope(const CTzScope&) = delete;
    CTzScope& operator=(const CTzScope&) = delete;

private:
    std::optional<std::string> m_strOld;
};

// A local wall-clock moment; nIsDst picks the first (1) or second (0) pass of a repeated hour.
inline std::time_t LocalMoment(int y, int m, int d, int h = 12, int mi = 0, int nIsDst = -1) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = nIsDst;
    return std::mktime(&tm);
}

inline std::unique_ptr<CEvent> MakeEvent(SDate date, int nFrequency, int nCode = 0, int nAdvance = 0,
                                         bool bNotify = true) {
    return std::make_unique<CEvent>(date.nYear, date.nMonth, date.nDay, nAdvance, "note", nFrequency, bNotify,
                                    "", "", nCode);
}

inline SDate DateOf(const CEvent& ev) {
    return {ev.m_nYear, ev.m_nMonth, ev.m_nDay};
}

inline std::ostream& operator<<(std::ostream& os, const SDate& d) {
    return os << d.nYear << '-' << d.nMonth << '-' << d.nDay;
}
