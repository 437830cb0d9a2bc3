// zeltoctl today [--at "YYYY-MM-DD HH:MM"] [FILE]: the notifier's daily build without a window, sounds
// or writes, for a local moment (default now). Prints "today=N total=M alarms=K", then one line per
// presentation entry (date line, a tab, note line; escaped as by "list"), then "alarm", a tab and the
// entry for each pending alarm.
#pragma once

#include "LocalMoment.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

int CmdToday(const std::vector<std::string>& arrArgs);
