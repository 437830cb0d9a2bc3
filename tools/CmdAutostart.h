// zeltoctl autostart on|off|status: the user's XDG login entry that starts the notifier.
#pragma once

#include <string>
#include <vector>

// "on" writes $XDG_CONFIG_HOME/autostart/pirko.desktop (~/.config when unset or relative) starting the
// pirko lying beside zeltoctl; "off" removes it; "status" tells. Each prints "on" or "off" and returns 0;
// 1 when the entry cannot be written or removed or pirko is missing; 2 for a wrong command line.
int CmdAutostart(const std::vector<std::string>& arrArgs);

// The Exec value that runs strProgram with no arguments, quoted and escaped as desktop entries require.
// Empty when the path cannot be written in one (a line break).
std::string DesktopExecValue(const std::string& strProgram);
