// zeltoctl export and import: run by the helper "zeltoctl-ical", which this process becomes (exec), so
// that libical and its libraries load only for these two commands and never for "today" or "list".
#pragma once

#include <string>
#include <vector>

int CmdExportForward(const std::vector<std::string>& arrArgs);
int CmdImportForward(const std::vector<std::string>& arrArgs);
