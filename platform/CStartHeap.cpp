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

} // namespace

bool CStartHeap::Prepare() {
    if (s_pBelowBoundary != nullptr)
        return true;
    // Spare room at the top of the heap: each growth adds it and each trim keeps it. Blocks up to the
    // growth come from the heap, so that the one below the boundary does.
    if (mallopt(M_TOP_PAD, static_cast<int>(kGrowth)) != 1 ||
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kGrowth)) != 1)
        return false;
    // The free top of the main heap runs from its start to the program break. Pages below the first
    // boundary above its start may be touched already, so a block takes them: the blocks after it start
    // on the boundary.
    const auto nBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::size_t nTop = mallinfo2().keepcost;
    if (nBreak == static_cast<std::uintptr_t>(-1) || nTop == 0 || nTop > nBreak)
        return false;
    const std::uintptr_t nTopStart = nBreak - nTop;
    const std::uintptr_t nBoundary = (nTopStart + 4 * sizeof(std::size_t) + kHugePage - 1) & ~(kHugePage - 1);
    // A chunk's header is two words; the block's size is what lies between them and the boundary.
    s_pBelowBoundary = std::malloc(nBoundary - nTopStart - 2 * sizeof(std::size_t));
    const auto nNewBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (s_pBelowBoundary == nullptr ||
        reinterpret_cast<std::uintptr_t>(s_pBelowBoundary) != nTopStart + 2 * sizeof(std::size_t) ||
        nNewBreak < nBoundary + kHugePage)
        return false;
    // Back to the allocator's own threshold for large blocks (128 KiB).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return madvise(reinterpret_cast<void*>(nBoundary), nNewBreak - nBoundary, MADV_HUGEPAGE) == 0;
}
