// zeltoctl resave FILE [OUT]: load FILE and write it back (to OUT when given) through the manager's save.
#pragma once

#include <string>
#include <vector>

int CmdResave(const std::vector<std::string>& arrArgs);
