#include "CStartHeap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Never freed and never touched beyond its header: freed, it would serve small blocks from the 4 KiB
// pages below the boundary again.
void* s_pBelowBoundary = nullptr;
bool s_bAdvised = false; // the first preparation's answer, given again to later calls

// The block below the boundary, its chunk ending a little short of it; false when the heap cannot give it
// from its free top.
bool TakeBelowBoundary(std::uintptr_t& nBoundary, std::uintptr_t& nNewBreak) {
    // The free top of the main heap runs from its start to the program break, and pages there may be
    // touched already: the block takes them and those up to the first boundary above the break. Being
    // larger than the free top, it makes the heap grow now, by the spare room. The allocator writes the
    // header of the free top that follows the block at once, before the advice, and a page touched then
    // would keep its whole huge page range in 4 KiB pages: hence the few words short.
    constexpr std::size_t kWord = sizeof(std::size_t);
    const auto nBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::size_t nTop = mallinfo2().keepcost;
    if (nBreak == static_cast<std::uintptr_t>(-1) || nTop == 0 || nTop > nBreak)
        return false;
    const std::uintptr_t nTopStart = nBreak - nTop;
    nBoundary = (nBreak + 8 * kWord + CStartHeap::kHugePage - 1) & ~(CStartHeap::kHugePage - 1);
    const std::size_t nChunk = nBoundary - 4 * kWord - nTopStart; // a chunk counts its two-word header
    void* const pBlock = std::malloc(nChunk - 2 * kWord);
    nNewBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A freed block of the right size would have served it from elsewhere: then nothing is gained.
    if (reinterpret_cast<std::uintptr_t>(pBlock) != nTopStart + 2 * kWord ||
        nNewBreak < nBoundary + CStartHeap::kHugePage) {
        std::free(pBlock);
        return false;
    }
    s_pBelowBoundary = pBlock;
    return true;
}

} // namespace

bool CStartHeap::Prepare() {
    if (s_pBelowBoundary != nullptr)
        return s_bAdvised;
    // Spare room at the top of the heap: each growth adds it and each trim keeps it. The block below the
    // boundary must come from the heap, whatever its size.
    if (mallopt(M_TOP_PAD, static_cast<int>(kGrowth)) != 1 ||
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kGrowth)) != 1)
        return false;
    std::uintptr_t nBoundary = 0, nNewBreak = 0;
    const bool bTaken = TakeBelowBoundary(nBoundary, nNewBreak);
    // Large blocks (a date cache, an image) come from the huge pages too, up to a limit: the allocator's
    // own threshold would rise to their size after the first was freed, but setting the spare room stops
    // it at 128 KiB, where each would be mapped anew in 4 KiB pages.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock));
    s_bAdvised =
        bTaken && madvise(reinterpret_cast<void*>(nBoundary), nNewBreak - nBoundary, MADV_HUGEPAGE) == 0;
    return s_bAdvised;
}
