// The text that tells the user what an import did: the events added, then what was skipped and what was
// kept in another form, each by reason with the events' summaries. zeltoctl prints it, the manager shows it.
#pragma once

#include "CICalConverter.h"
#include "CImportMerge.h"

#include <string>

class CImportReport {
public:
    // "added N:" (or "would add N:" for a dry run) with one line per event (its date line and note's first
    // line), "skipped N:" and "converted N:" blocks by reason. bHints: name zeltoctl's options that take
    // more in (not given bWithPast already).
    static std::string Format(const SICalImportResult& result, const CImportMerge::SOutcome& outcome,
                              bool bDryRun, bool bWithPast, bool bHints);
};
