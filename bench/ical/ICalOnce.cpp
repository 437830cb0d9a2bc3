// One import of an iCalendar file in a process of its own, so that its peak memory can be read: either
// this system's import (the converter, as zeltoctl import runs it) or libical's own parse of the same text.
// Usage: bench_ical_once import|libical FILE. Exit status 0 when every VEVENT was read.
#include "CICalConverter.h"

#include <libical/ical.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const std::string strMode = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string strText = ss.str();
    if (strMode == "import") {
        SICalImportOptions options;
        options.now = 1773144000; // 2026-03-10 12:00 UTC
        options.bWithPast = true;
        const SICalImportResult r = CICalConverter::Import(strText, options);
        std::cout << r.arrEvents.size() << '\n';
        return r.bOk && !r.arrEvents.empty() ? 0 : 1;
    }
    if (strMode == "libical") {
        icalcomponent* pCal = icalparser_parse_string(strText.c_str());
        const int nEvents = pCal ? icalcomponent_count_components(pCal, ICAL_VEVENT_COMPONENT) : 0;
        std::cout << nEvents << '\n';
        icalcomponent_free(pCal);
        return nEvents > 0 ? 0 : 1;
    }
    return 2;
}
