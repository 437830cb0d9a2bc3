// zeltoctl sync ...: the CalDAV synchronization. zeltoctl stays free of Qt (its "today" starts in a
// few milliseconds), so this command replaces itself with the zelto-sync program that lies beside it.
#pragma once

#include <string>
#include <vector>

int CmdSync(const std::vector<std::string>& arrArgs);
