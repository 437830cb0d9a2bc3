// The program folder: where "Zelto.ini", "Events.zlt", "Sounds/" and "Help/" live.
#pragma once

#include <string>

// In this order: $ZELTO_HOME; else strExeDir when it is writable and holds a "Sounds" folder; else
// $XDG_DATA_HOME/zelto/ (~/.local/share/zelto/), created when missing and given copies of the installed
// "Sounds" and "Help" folders (<strExeDir>/../share/zelto/) without overwriting the user's files; a folder
// made here is readable by its owner only (0700). An empty strExeDir skips the second choice.
// Always ends in '/'.
std::string FindProgramFolder(const std::string& strExeDir);

// strFolder + the existing file whose name equals strName without regard to case (an exact match wins);
// strFolder + strName when there is none. strFolder ends in '/'.
std::string ResolveInFolder(const std::string& strFolder, const std::string& strName);

// The folder of the running executable, with a trailing '/'; "" when /proc/self/exe cannot be read.
std::string ExecutableDir();
