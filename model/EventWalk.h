// A walk over an event list in order that asks for each event's memory ahead of its use.
#pragma once

#include "CEvent.h"

#include <cstddef>

// How many events ahead the walk asks for an event's record; its texts are asked for half as far ahead.
inline constexpr std::size_t kPrefetchAhead = 16;

// Calls fnVisit(index, event) for each event, index from 0. Each event and each long note lies in a block
// of its own, and waiting for those blocks from memory is most of a pass over a large list.
template <class F> void WalkEvents(const EventList& arr, F&& fnVisit) {
    const std::size_t nCount = arr.size();
    for (std::size_t i = 0; i < nCount; ++i) {
        if (i + kPrefetchAhead < nCount) {
            // The record spans more than one cache line, and its block need not start at one.
            const char* pEvent = reinterpret_cast<const char*>(arr[i + kPrefetchAhead].get());
            for (std::size_t nLine = 0; nLine < sizeof(CEvent); nLine += 64)
                __builtin_prefetch(pEvent + nLine);
            __builtin_prefetch(pEvent + sizeof(CEvent) - 1);
        }
        if (i + kPrefetchAhead / 2 < nCount) {
            // Texts longer than a string keeps inside itself lie in blocks of their own.
            const CEvent& ev = *arr[i + kPrefetchAhead / 2];
            __builtin_prefetch(ev.m_strNote.data());
            __builtin_prefetch(ev.m_strTimeTag.data());
        }
        fnVisit(i, *arr[i]);
    }
}
