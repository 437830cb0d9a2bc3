// One synchronization of the events file with one CalDAV collection. A pass reads what changed on the
// server, compares the file with what both sides held at the last pass (CSyncState), writes the
// server's changes into the file, then sends the file's changes to the server. After each completed
// step the file and the state agree, and every step can be run again without doubling anything: an
// event found on both sides with the same content is paired, never copied.
#pragma once

#include "CSyncState.h"
#include "ICalendarCollection.h"
#include "IClock.h"
#include "IEventConverter.h"

#include <string>
#include <vector>

struct SSyncSummary {
    int nUpNew = 0, nUpChanged = 0, nUpDeleted = 0;       // this machine -> server
    int nDownNew = 0, nDownChanged = 0, nDownDeleted = 0; // server -> this machine
    int nConflicts = 0;                                   // changed on both sides: both versions kept
    int nKept = 0;    // deleted on one side, changed on the other: the change kept
    int nSkipped = 0; // server resources no event can stand for (left alone, listed at every pass), refused
                      // members, events here with no calendar form
    int nHousekeeping = 0;             // past one-time events the manager purged: left on the server
    std::vector<std::string> arrNotes; // one line per conflict, kept change or skipped resource
    bool bOk = false;
    bool bHeld = false;   // stopped by the guard against mass deletion: nothing was changed
    std::string strError; // why the pass stopped; what completed before stays done
    bool bFileChanged = false;
    int nRequests = 0;
};

class CSynchronizer {
public:
    CSynchronizer(ICalendarCollection& collection, const IEventConverter& converter, const IClock& clock,
                  std::string strEventsPath, std::string strStatePath);

    // Passes until nothing is left that a change meanwhile on the server interrupted (bounded).
    SSyncSummary Run();

    static constexpr int kMaxPasses = 3;
    // The guard against mass deletion: deleting every one of nEvents, or more than half of them when
    // there are at least kGuardMinEvents, is not done without SetForceDelete. The same rule for the
    // events here that the server no longer lists and for the server's events deleted here.
    static constexpr size_t kGuardMinEvents = 10;
    static bool IsMassDeletion(size_t nDeletes, size_t nEvents);
    void SetForceDelete(bool b) { m_bForceDelete = b; }
    // Gathers and decides, then puts the plan into the summary's counts and notes ("Would ...") and
    // writes nothing: not the events file, not the state, nothing to the server.
    void SetDryRun(bool b) { m_bDryRun = b; }
    // Writes between two saves of the state (a pass cut short redoes at most one chunk).
    void SetWriteChunk(size_t n) { m_nWriteChunk = n ? n : 1; }

private:
    enum class EPass { Done, Again, Failed };
    EPass Pass(SSyncSummary& sum);
    // Every resource left on the server and every event taken in part, into the summary's notes.
    void ListLeftOut(SSyncSummary& sum) const;

    ICalendarCollection& m_collection;
    const IEventConverter& m_converter;
    const IClock& m_clock;
    std::string m_strEventsPath;
    std::string m_strStatePath;
    size_t m_nWriteChunk = 256;
    bool m_bForceDelete = false;
    bool m_bDryRun = false;
};
