// The start-up sequence both programs run before their window opens.
#pragma once

#include "CEventDocument.h"
#include "IMessageSink.h"

#include <optional>
#include <string>

// Says so when the settings file is there but cannot be read (WhySettingsUnusable), then makes sure the
// events file exists in strProgramFolder (creating it empty, never truncating it), shows "Data File is
// Empty!" with emptyIcon when it has no bytes, then loads it into doc. On a file that cannot be opened for
// writing, or anything but a regular file at its name (refused at once, never waited on), "Data file could
// not be opened!" with the path and the reason, and false; on a damaged file, the document's message and
// false. The document's path is the events file afterwards.
bool StartupLoad(const std::string& strProgramFolder, CEventDocument& doc, IMessageSink& sink,
                 EMsgIcon emptyIcon);
// Its steps before the load, for a program that reads the file its own way: the events file's path, or
// nullopt after "Data file could not be opened!".
std::optional<std::string> StartupPrepare(const std::string& strProgramFolder, IMessageSink& sink,
                                          EMsgIcon emptyIcon);

// The events file of a program folder, whatever the case of its name on disk.
std::string EventsFilePath(const std::string& strProgramFolder);
// The settings file of a program folder.
std::string IniFilePath(const std::string& strProgramFolder);
// Why the settings file at strIniPath cannot be read ("a named pipe, not a regular file", "Permission
// denied"); "" when it can, or when there is none (every setting then has its default).
std::string WhySettingsUnusable(const std::string& strIniPath);
