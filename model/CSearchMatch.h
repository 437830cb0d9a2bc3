// The note search of the manager: keyword match, hit codes and the first match of a find.
#pragma once

#include "CEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where an event lies: m_nList as the view counts lists (0 periodic, 1 one-time), 1-based position.
struct SListPosition {
    int nList = 1;
    int nPosition = 1;
    bool operator==(const SListPosition&) const = default;
};

class CSearchMatch {
public:
    static constexpr int LIST_PERIODIC = 0;
    static constexpr int LIST_ONETIME = 1;

    // True when the keyword occurs in the note, the letters A to Z folded to a to z; every other byte
    // (UTF-8 accented letters too) compares as it is. An empty keyword matches every note.
    static bool Matches(const std::string& strNote, const std::string& strKeyword);

    // Hit code: 2*i for one-time event i, 2*i+1 for periodic event i (i from 0); one-time hits first.
    static std::vector<std::uint32_t> CollectHits(const EventList& arrOneTime, const EventList& arrPeriodic,
                                                  const std::string& strKeyword);
    static int ListOfHit(std::uint32_t nCode) { return (nCode & 1U) ? LIST_PERIODIC : LIST_ONETIME; }
    static int PositionOfHit(std::uint32_t nCode) { return static_cast<int>(nCode / 2U) + 1; }

    // The first matching event of the one-time list, else of the periodic list; nullopt when none matches.
    static std::optional<SListPosition> FindFirst(const EventList& arrOneTime, const EventList& arrPeriodic,
                                                  const std::string& strKeyword);
};
