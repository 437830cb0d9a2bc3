// One synchronization of the events file with one CalDAV collection. A pass reads what changed on the
// server, compares the file with what both sides held at the last pass (CSyncState), writes the
// server's changes into the file, then sends the file's changes to the server. After each completed
// step the file and the state agree, and every step can be run again without doubling anything: an
// event found on both sides with the same content is paired, never copied.
#pragma once

#include "CCalDavCollection.h"
#include "CSyncState.h"
#include "IClock.h"
#include "IEventConverter.h"

#include <string>
#include <vector>

struct SSyncSummary {
    int nUpNew = 0, nUpChanged = 0, nUpDeleted = 0;       // this machine -> server
    int nDownNew = 0, nDownChanged = 0, nDownDeleted = 0; // server -> this machine
    int nConflicts = 0;                                   // changed on both sides: both versions kept
    int nKept = 0;                     // deleted on one side, changed on the other: the change kept
    int nSkipped = 0;                  // server resources no event can stand for (left alone)
    int nHousekeeping = 0;             // past one-time events the manager purged: left on the server
    std::vector<std::string> arrNotes; // one line per conflict, kept change or skipped resource
    bool bOk = false;
    std::string strError; // why the pass stopped; what completed before stays done
    bool bFileChanged = false;
    int nRequests = 0;
};

class CSynchronizer {
public:
    CSynchronizer(CCalDavCollection& collection, const IEventConverter& converter, const IClock& clock,
                  std::string strEventsPath, std::string strStatePath);

    // Passes until nothing is left that a change meanwhile on the server interrupted (bounded).
    SSyncSummary Run();

    static constexpr int kMaxPasses = 3;
    // Writes between two saves of the state (a pass cut short redoes at most one chunk).
    void SetWriteChunk(size_t n) { m_nWriteChunk = n ? n : 1; }

private:
    enum class EPass { Done, Again, Failed };
    EPass Pass(SSyncSummary& sum);

    CCalDavCollection& m_collection;
    const IEventConverter& m_converter;
    const IClock& m_clock;
    std::string m_strEventsPath;
    std::string m_strStatePath;
    size_t m_nWriteChunk = 256;
};
