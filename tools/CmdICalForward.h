// zeltoctl export and import: run by the helper "zeltoctl-ical", which this process becomes (exec), so
// that libical and its libraries load only for these two commands and never for "today" or "list".
#pragma once

#include <string>
#include <vector>

int CmdExportForward(const std::vector<std::string>& arrArgs);
int CmdImportForward(const std::vector<std::string>& arrArgs);

// zeltoctl add, edit, delete and show run in zeltoctl-edit (the form's rules and the D-Bus notice).
int CmdEditForward(const std::vector<std::string>& arrArgs, const char* pszCommand);
