// zeltoctl list [--json] [FILE]: every event, one tab-separated line each, or one JSON object of them all
// ({"file": path, "events": [EventJson objects with their IDs]}).
#pragma once

#include "CEvent.h"

#include <string>
#include <vector>

int CmdList(const std::vector<std::string>& arrArgs);

// One line without its end: kind ('o' or 'p'), index from 1, year, month, day, advance days, frequency,
// custom periodicity code, notify flag, time tag, wave tag, note; backslash, tab, CR and LF escaped.
std::string FormatListLine(char chKind, size_t nIndex, const CEvent& event);
