// libical's parser driven line by line, so that damage can be reported with the line where it was found.
#pragma once

#include <libical/ical.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CICalReader {
public:
    struct SFree {
        void operator()(icalcomponent* p) const { icalcomponent_free(p); }
    };
    using SCalendar = std::unique_ptr<icalcomponent, SFree>;

    // A property libical could not read (a value or parameter that does not parse), left out.
    struct SDropped {
        int nLine;           // 1-based, where the property begins
        std::string strLine; // its line, up to 80 bytes
    };

    // Every VCALENDAR of the text, in order. Read as other calendar programs read: a byte-order mark,
    // blank lines, names in any case. False, with ErrorLine and Error set, for text that is not iCalendar
    // (nothing but VCALENDARs at the top, at least one), whose structure is damaged (a line that is no
    // property, a component that does not end), or that passes a bound (line length, nesting depth,
    // number of components); then arrCalendars is left empty. A property that does not parse is left out
    // and named in Dropped.
    bool Read(std::string_view text, std::vector<SCalendar>& arrCalendars);

    const std::vector<SDropped>& Dropped() const { return m_arrDropped; }

    int ErrorLine() const { return m_nErrorLine; }
    const std::string& Error() const { return m_strError; }

private:
    bool Fail(int nLine, std::string strError);

    std::vector<SDropped> m_arrDropped;
    int m_nErrorLine = 0;
    std::string m_strError;
};
