// zeltoctl export and import, run by the helper "zeltoctl-ical" that zeltoctl starts for them (libical
// stays out of zeltoctl's own start). strExeDir: zeltoctl's folder, for the program folder.
#pragma once

#include <string>
#include <vector>

// export [--out FILE] [--without-tasks] [EVENTS]: every event as one iCalendar file (standard output by
// default); events that have no iCalendar form are named on standard error. 0, 1 on failure, 2 usage.
int CmdExport(const std::string& strExeDir, const std::vector<std::string>& arrArgs);

// import FILE.ics [--dry-run] [--with-tasks] [--with-past] [--at "YYYY-MM-DD HH:MM"] [EVENTS]: adds the
// events of FILE.ics that are not in EVENTS yet, prints what it added and skipped, saves atomically and
// sends "UpdateEvents". 0; 1 when FILE.ics is not iCalendar or damaged, or the save fails (EVENTS
// untouched); 2 usage.
int CmdImport(const std::string& strExeDir, const std::vector<std::string>& arrArgs);
