// A walk over an event list in order that asks for each event's memory ahead of its use.
#pragma once

#include "CEvent.h"

#include <cstddef>

// How many events ahead the walk asks for an event's block; its note is asked for half as far ahead.
inline constexpr std::size_t kPrefetchAhead = 16;

// Calls fnVisit(index, event) for each event, index from 0. Each event and each long note lies in a block
// of its own, and waiting for those blocks from memory is most of a pass over a large list.
template <class F> void WalkEvents(const EventList& arr, F&& fnVisit) {
    const std::size_t nCount = arr.size();
    for (std::size_t i = 0; i < nCount; ++i) {
        if (i + kPrefetchAhead < nCount)
            __builtin_prefetch(arr[i + kPrefetchAhead].get());
        if (i + kPrefetchAhead / 2 < nCount)
            __builtin_prefetch(arr[i + kPrefetchAhead / 2]->m_strNote.data());
        fnVisit(i, *arr[i]);
    }
}
