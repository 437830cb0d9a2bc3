// What the synchronizer remembers between passes, in a file of its own in the program folder
// ("ZeltoSync.json"): the collection, its sync token, and for each resource its href, UID, ETag and the
// event both sides held at the last pass. Written by an atomic rename, so a pass cut short leaves the
// state of the last completed step.
#pragma once

#include "CEvent.h"

#include <optional>
#include <string>
#include <vector>

struct SSyncEntry {
    std::string strHref; // path on the server, as the server spells it
    std::string strUid;
    std::string strEtag;      // "" when the server gave none at the upload: the next pass asks
    std::optional<CEvent> ev; // none: a resource no event stands for (kept on the server, untouched)
    bool bLocalGone = false;  // taken out by the manager's purge: kept on the server, not fetched back
    // What the resource holds that the event here does not (or, without an event, why no event stands
    // for it); said at every pass, never written back as lost.
    std::string strLeftOut;
};

class CSyncState {
public:
    static constexpr const char* kFileName = "ZeltoSync.json";

    // False with strError when the file exists but cannot be read; a missing file is an empty state.
    bool Load(const std::string& strPath, std::string& strError);
    // Atomic; false when it could not be written (the old file stays whole). Bytes equal to those last
    // loaded or saved are not written again (a pass that changed nothing spends no disk flush).
    bool Save(const std::string& strPath) const;

    std::string m_strCollection; // the collection's URL the entries belong to
    std::string m_strSyncToken;
    std::vector<SSyncEntry> m_arrEntries;
    long long m_nLastSync = 0;   // seconds since 1970 of the last pass that ran, 0: none yet
    std::string m_strLastResult; // its one-line summary or error

private:
    mutable std::string m_strFileBytes; // the file's bytes as last loaded or saved here
    mutable std::string m_strFilePath;
};
