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

    // Every VCALENDAR of the text, in order. False, with ErrorLine and Error set, for text that is not
    // iCalendar (nothing but VCALENDARs at the top, at least one), has a line libical cannot read (an
    // X-LIC-ERROR would stand for it), or ends inside a component; then arrCalendars is left empty.
    bool Read(std::string_view text, std::vector<SCalendar>& arrCalendars);

    int ErrorLine() const { return m_nErrorLine; }
    const std::string& Error() const { return m_strError; }

private:
    bool Fail(int nLine, std::string strError);

    int m_nErrorLine = 0;
    std::string m_strError;
};
