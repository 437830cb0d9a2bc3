// The events file as the commands that write it read it: the helpers of zeltoctl import, add, edit and
// delete.
#pragma once

#include <string>

class CEventDocument;

// Loads the events file; a missing or empty one is two empty lists (bMissingOk), a damaged one fails with
// its message on standard error. The document remembers the stamp of what it read (no file: the stamp of
// none), so that a save can refuse when another program wrote meanwhile.
bool LoadEvents(const std::string& strPath, CEventDocument& doc, bool bMissingOk);
