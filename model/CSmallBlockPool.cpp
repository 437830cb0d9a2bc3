#include "CSmallBlockPool.h"

#include <array>
#include <cstdlib>
#include <cstring>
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

// Blocks by pointer come in steps of 8 bytes, aligned to 8; blocks by handle (bytes only) in steps of 4.
// Each kind carves slabs of its own, so that neither leaves alignment gaps in the other's.
enum EKind { kPointer, kHandle };
constexpr std::array<std::size_t, 2> kGranule{8, 4};
constexpr std::size_t kMaxClasses = CSmallBlockPool::kMaxBlock / 4;
// Below glibc's mapping threshold, so slabs come from the ordinary heap.
constexpr std::size_t kSlabBytes = 64 * 1024;
// A handle: the slab's number, then the block's place in the slab in 4-byte steps. The slab's first
// 8 bytes stay unused, so no block has the handle 0 or 1.
constexpr unsigned kPlaceBits = 14;
static_assert(kSlabBytes / kGranule[kHandle] == std::size_t{1} << kPlaceBits);
constexpr std::uint32_t kPlaceMask = (std::uint32_t{1} << kPlaceBits) - 1;
constexpr std::size_t kMaxSlabs = std::size_t{1} << (32 - kPlaceBits);
constexpr std::size_t kSlabStart = 8;

struct SFreeBlock {
    SFreeBlock* pNext;
};

std::size_t ClassOf(EKind kind, std::size_t n) {
    return (n + kGranule[kind] - 1) / kGranule[kind] - 1;
}

std::size_t ClassBytes(EKind kind, std::size_t nClass) {
    return (nClass + 1) * kGranule[kind];
}

// The slab a kind carves now and its first uncarved byte.
struct SCarver {
    bool bActive = false;
    std::uint32_t nSlab = 0;
    std::size_t nBump = 0;
};

// Constant-initialized, and nothing to destroy: blocks may still be released from static destructors.
// Blocks given back wait on lists of their size and kind (linked by pointer, or by handle).
struct SPool {
    std::mutex mutex;
    std::array<SFreeBlock*, kMaxClasses> arrFree{};
    std::array<std::uint32_t, kMaxClasses> arrFreeHandles{};
    std::array<SCarver, 2> arrCarvers{};
    std::uint32_t nSlabs = 0;    // taken, in s_arrSlabs; all of them are kept
    std::uint32_t nNextSlab = 0; // the next slab to carve: below nSlabs when a reset emptied them
    std::size_t nLive = 0;       // blocks handed out and not back
};

constinit SPool s_pool;
static_assert(std::is_trivially_destructible_v<SPool>, "the pool must outlive every static owner of a block");

// The slabs by number: written under the mutex before the first handle into a slab is handed out, and
// never changed after, so a handle is turned into a pointer without the lock. Zero pages until used.
constinit std::array<char*, kMaxSlabs> s_arrSlabs{};

char* BlockAt(std::uint32_t nHandle) {
    return s_arrSlabs[nHandle >> kPlaceBits] + (nHandle & kPlaceMask) * kGranule[kHandle];
}

// A handle-sized place, so both kinds are carved the same way.
std::uint32_t Carve(EKind kind, std::size_t nBytes) {
    SCarver& c = s_pool.arrCarvers[kind];
    if (!c.bActive || kSlabBytes - c.nBump < nBytes) {
        // The slab's rest (less than one block) is left unused; slabs emptied by a reset come first.
        if (s_pool.nNextSlab == s_pool.nSlabs) {
            if (s_pool.nSlabs == kMaxSlabs)
                throw std::bad_alloc();
            auto* p = static_cast<char*>(std::malloc(kSlabBytes));
            if (!p)
                throw std::bad_alloc();
            s_arrSlabs[s_pool.nSlabs++] = p;
        }
        c = {true, s_pool.nNextSlab++, kSlabStart};
    }
    const auto nHandle = static_cast<std::uint32_t>((c.nSlab << kPlaceBits) | (c.nBump / kGranule[kHandle]));
    c.nBump += nBytes;
    return nHandle;
}

// Called with the lock held, for a block that is going back.
bool LastBlockBack() {
    if (--s_pool.nLive != 0)
        return false;
    // Nothing lives in the slabs any more: the next list is carved from the first slab on, in address
    // order, instead of scattered over the free lists of the last one.
    s_pool.arrFree.fill(nullptr);
    s_pool.arrFreeHandles.fill(0);
    s_pool.arrCarvers.fill({});
    s_pool.nNextSlab = 0;
    return true;
}

} // namespace

void* CSmallBlockPool::Allocate(std::size_t n) {
    if (n != 0 && n <= kMaxBlock) {
        const std::size_t nClass = ClassOf(kPointer, n);
        const std::lock_guard lock(s_pool.mutex);
        void* p = s_pool.arrFree[nClass];
        if (p)
            s_pool.arrFree[nClass] = s_pool.arrFree[nClass]->pNext;
        else
            p = BlockAt(Carve(kPointer, ClassBytes(kPointer, nClass)));
        ++s_pool.nLive;
        return p;
    }
    void* p = std::malloc(n != 0 ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void CSmallBlockPool::Release(void* p, std::size_t n) noexcept {
    if (!p)
        return;
    if (n != 0 && n <= kMaxBlock) {
        const std::size_t nClass = ClassOf(kPointer, n);
        auto* pFree = static_cast<SFreeBlock*>(p);
        const std::lock_guard lock(s_pool.mutex);
        if (LastBlockBack())
            return;
        pFree->pNext = s_pool.arrFree[nClass];
        s_pool.arrFree[nClass] = pFree;
        return;
    }
    std::free(p);
}

std::uint32_t CSmallBlockPool::AllocateHandle(std::size_t n) {
    if (n == 0 || n > kMaxBlock)
        throw std::bad_alloc();
    const std::size_t nClass = ClassOf(kHandle, n);
    const std::lock_guard lock(s_pool.mutex);
    std::uint32_t nHandle = s_pool.arrFreeHandles[nClass];
    if (nHandle != 0)
        std::memcpy(&s_pool.arrFreeHandles[nClass], BlockAt(nHandle), sizeof(std::uint32_t));
    else
        nHandle = Carve(kHandle, ClassBytes(kHandle, nClass));
    ++s_pool.nLive;
    return nHandle;
}

void CSmallBlockPool::ReleaseHandle(std::uint32_t nHandle, std::size_t n) noexcept {
    if (nHandle == 0)
        return;
    const std::size_t nClass = ClassOf(kHandle, n);
    const std::lock_guard lock(s_pool.mutex);
    if (LastBlockBack())
        return;
    std::memcpy(BlockAt(nHandle), &s_pool.arrFreeHandles[nClass], sizeof(std::uint32_t));
    s_pool.arrFreeHandles[nClass] = nHandle;
}

char* CSmallBlockPool::BlockOf(std::uint32_t nHandle) noexcept {
    return BlockAt(nHandle);
}

std::size_t CSmallBlockPool::IdleBytes() {
    const std::lock_guard lock(s_pool.mutex);
    // Slabs not yet carved again after a reset are wholly idle.
    std::size_t n = (s_pool.nSlabs - s_pool.nNextSlab) * (kSlabBytes - kSlabStart);
    for (const SCarver& c : s_pool.arrCarvers)
        if (c.bActive)
            n += kSlabBytes - c.nBump;
    for (std::size_t i = 0; i < kMaxClasses; ++i) {
        for (const SFreeBlock* p = s_pool.arrFree[i]; p; p = p->pNext)
            n += ClassBytes(kPointer, i);
        for (std::uint32_t h = s_pool.arrFreeHandles[i]; h != 0;) {
            n += ClassBytes(kHandle, i);
            std::memcpy(&h, BlockAt(h), sizeof h);
        }
    }
    return n;
}

#else // ZELTO_POOL_TO_MALLOC

namespace {

// Every block from malloc; a handle is a place in a table of their addresses, grown in chunks that never
// move, so that a handle is turned into a pointer without the lock. A free place holds the next free one.
constexpr unsigned kChunkBits = 16;
constexpr std::uint32_t kChunkMask = (std::uint32_t{1} << kChunkBits) - 1;

struct SHandleTable {
    std::mutex mutex;
    std::array<char**, std::size_t{1} << (32 - kChunkBits)> arrChunks{};
    std::uint32_t nUnused = 2; // the first place never handed out; 0 and 1 name no block
    std::uint32_t nFree = 0;   // a place given back, or 0
};

constinit SHandleTable s_table;

char*& PlaceOf(std::uint32_t nHandle) {
    return s_table.arrChunks[nHandle >> kChunkBits][nHandle & kChunkMask];
}

} // namespace

void* CSmallBlockPool::Allocate(std::size_t n) {
    void* p = std::malloc(n != 0 ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void CSmallBlockPool::Release(void* p, std::size_t) noexcept {
    std::free(p);
}

std::uint32_t CSmallBlockPool::AllocateHandle(std::size_t n) {
    if (n == 0 || n > kMaxBlock)
        throw std::bad_alloc();
    char* p = static_cast<char*>(Allocate(n));
    const std::lock_guard lock(s_table.mutex);
    std::uint32_t nHandle = s_table.nFree;
    if (nHandle != 0) {
        s_table.nFree = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(PlaceOf(nHandle)));
    } else {
        if (s_table.nUnused == 0) { // wrapped: every handle is taken
            std::free(p);
            throw std::bad_alloc();
        }
        nHandle = s_table.nUnused++;
        char**& pChunk = s_table.arrChunks[nHandle >> kChunkBits];
        if (!pChunk) {
            pChunk = static_cast<char**>(std::calloc(std::size_t{1} << kChunkBits, sizeof(char*)));
            if (!pChunk) {
                --s_table.nUnused;
                std::free(p);
                throw std::bad_alloc();
            }
        }
    }
    PlaceOf(nHandle) = p;
    return nHandle;
}

void CSmallBlockPool::ReleaseHandle(std::uint32_t nHandle, std::size_t) noexcept {
    if (nHandle == 0)
        return;
    const std::lock_guard lock(s_table.mutex);
    std::free(PlaceOf(nHandle));
    PlaceOf(nHandle) = reinterpret_cast<char*>(static_cast<std::uintptr_t>(s_table.nFree));
    s_table.nFree = nHandle;
}

char* CSmallBlockPool::BlockOf(std::uint32_t nHandle) noexcept {
    return PlaceOf(nHandle);
}

std::size_t CSmallBlockPool::IdleBytes() {
    return 0;
}

#endif
