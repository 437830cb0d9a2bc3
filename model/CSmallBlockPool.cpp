#include "CSmallBlockPool.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#define ZELTO_POOL_TO_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELTO_POOL_TO_MALLOC 1
#endif
#endif

#ifndef ZELTO_POOL_TO_MALLOC
namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kClasses = CSmallBlockPool::kMaxBlock / kGranule;
// Below glibc's mapping threshold, so slabs come from the ordinary heap.
constexpr std::size_t kSlabBytes = 64 * 1024;

struct SFreeBlock {
    SFreeBlock* pNext;
};

// A slab starts with the link to the next one; blocks follow.
struct SSlabHeader {
    SSlabHeader* pNext;
};

std::size_t ClassOf(std::size_t n) {
    return (n + kGranule - 1) / kGranule - 1;
}

// Constant-initialized, and nothing to destroy: blocks may still be released from static destructors.
struct SPool {
    std::mutex mutex;
    std::array<SFreeBlock*, kClasses> arrFree{};
    SSlabHeader* pFirst = nullptr;   // every slab in the order it was taken, so that they stay reachable
    SSlabHeader* pCurrent = nullptr; // the slab being carved
    char* pBump = nullptr;           // its uncarved rest
    std::size_t nBumpLeft = 0;
    std::size_t nLive = 0; // blocks handed out and not back
};

constinit SPool s_pool;
static_assert(std::is_trivially_destructible_v<SPool>, "the pool must outlive every static owner of a block");

void StartCarving(SSlabHeader* pSlab) {
    s_pool.pCurrent = pSlab;
    s_pool.pBump = reinterpret_cast<char*>(pSlab) + kGranule;
    s_pool.nBumpLeft = kSlabBytes - kGranule;
}

void* Carve(std::size_t nBytes) {
    if (s_pool.nBumpLeft < nBytes) {
        // The slab's rest (less than one block) is left unused; slabs emptied by a reset come first.
        SSlabHeader* pNext = s_pool.pCurrent ? s_pool.pCurrent->pNext : nullptr;
        if (!pNext) {
            pNext = static_cast<SSlabHeader*>(std::malloc(kSlabBytes));
            if (!pNext)
                throw std::bad_alloc();
            pNext->pNext = nullptr;
            (s_pool.pCurrent ? s_pool.pCurrent->pNext : s_pool.pFirst) = pNext;
        }
        StartCarving(pNext);
    }
    void* p = s_pool.pBump;
    s_pool.pBump += nBytes;
    s_pool.nBumpLeft -= nBytes;
    return p;
}

} // namespace
#endif

void* CSmallBlockPool::Allocate(std::size_t n) {
#ifndef ZELTO_POOL_TO_MALLOC
    if (n != 0 && n <= kMaxBlock) {
        const std::size_t nClass = ClassOf(n);
        const std::lock_guard lock(s_pool.mutex);
        void* p = s_pool.arrFree[nClass];
        if (p)
            s_pool.arrFree[nClass] = s_pool.arrFree[nClass]->pNext;
        else
            p = Carve((nClass + 1) * kGranule);
        ++s_pool.nLive;
        return p;
    }
#endif
    void* p = std::malloc(n != 0 ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void CSmallBlockPool::Release(void* p, [[maybe_unused]] std::size_t n) noexcept {
    if (!p)
        return;
#ifndef ZELTO_POOL_TO_MALLOC
    if (n != 0 && n <= kMaxBlock) {
        const std::size_t nClass = ClassOf(n);
        auto* pFree = static_cast<SFreeBlock*>(p);
        const std::lock_guard lock(s_pool.mutex);
        if (--s_pool.nLive == 0) {
            // Nothing lives in the slabs any more: the next list is carved from the first slab on, in
            // address order, instead of scattered over the free lists of the last one.
            s_pool.arrFree.fill(nullptr);
            StartCarving(s_pool.pFirst);
            return;
        }
        pFree->pNext = s_pool.arrFree[nClass];
        s_pool.arrFree[nClass] = pFree;
        return;
    }
#endif
    std::free(p);
}

std::size_t CSmallBlockPool::IdleBytes() {
#ifndef ZELTO_POOL_TO_MALLOC
    const std::lock_guard lock(s_pool.mutex);
    std::size_t n = s_pool.nBumpLeft;
    // Slabs after the one being carved are wholly idle after a reset.
    if (s_pool.pCurrent)
        for (const SSlabHeader* pSlab = s_pool.pCurrent->pNext; pSlab; pSlab = pSlab->pNext)
            n += kSlabBytes - kGranule;
    for (std::size_t i = 0; i < kClasses; ++i)
        for (const SFreeBlock* p = s_pool.arrFree[i]; p; p = p->pNext)
            n += (i + 1) * kGranule;
    return n;
#else
    return 0;
#endif
}
