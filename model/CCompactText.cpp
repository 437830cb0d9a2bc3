#include "CCompactText.h"

#include "CSmallBlockPool.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <ostream>
#include <stdexcept>
#include <type_traits>

namespace {

constexpr unsigned char kLongLength = 0xFF;
constexpr unsigned char kShared = 0xFE;
// A long text's block: the marker, four length bytes, then (at an 8-byte place) its heap block's address.
// Blocks are aligned to 4 only: the address is copied in and out.
constexpr std::size_t kLongPointerAt = 8;
constexpr std::size_t kLongBlock = kLongPointerAt + sizeof(char*);

// One byte of length and no closing NUL keep the block of a typical note within the next smaller pool
// size; a short text's block is at most the pool's largest.
constexpr std::size_t kMaxShort = kShared - 1;
static_assert(1 + kMaxShort <= CSmallBlockPool::kMaxBlock);

// A shared block: the marker, the length byte, two unused bytes, the count of its holders, the bytes.
constexpr std::size_t kSharedCountAt = 4;
constexpr std::size_t kSharedHeader = 8;
static_assert(kSharedHeader + CCompactText::kMaxShared <= CSmallBlockPool::kMaxBlock);
static_assert(CCompactText::kMaxShared <= kMaxShort);

unsigned char Kind(const char* pBlock) {
    return static_cast<unsigned char>(pBlock[0]);
}

bool IsLong(const char* pBlock) {
    return Kind(pBlock) == kLongLength;
}

char* LongBytes(const char* pBlock) {
    char* p = nullptr;
    std::memcpy(&p, pBlock + kLongPointerAt, sizeof p);
    return p;
}

std::uint32_t NewBlock(std::string_view s) {
    if (s.empty())
        return 0;
    // The events file counts a text's bytes in 32 bits; nothing longer can be stored or loaded.
    if (s.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("CCompactText: text longer than 4 GiB");
    if (s.size() <= kMaxShort) {
        const std::uint32_t nBlock = CSmallBlockPool::AllocateHandle(1 + s.size());
        char* p = CSmallBlockPool::BlockOf(nBlock);
        p[0] = static_cast<char>(s.size());
        std::memcpy(p + 1, s.data(), s.size());
        return nBlock;
    }
    auto* pBytes = static_cast<char*>(std::malloc(s.size()));
    if (!pBytes)
        throw std::bad_alloc();
    std::memcpy(pBytes, s.data(), s.size());
    std::uint32_t nBlock = 0;
    try {
        nBlock = CSmallBlockPool::AllocateHandle(kLongBlock);
    } catch (...) {
        std::free(pBytes);
        throw;
    }
    char* p = CSmallBlockPool::BlockOf(nBlock);
    p[0] = static_cast<char>(kLongLength);
    const auto n = static_cast<std::uint32_t>(s.size());
    std::memcpy(p + 1, &n, sizeof n);
    std::memcpy(p + kLongPointerAt, &pBytes, sizeof pBytes);
    return nBlock;
}

// The shared blocks by their bytes: open addressing over handles, with a tombstone where one was taken
// out. Fixed and constant-initialized: nothing to destroy before the last text, no allocation. A text
// that finds no place within a few steps is simply not shared.
constexpr std::size_t kTableSlots = 1024;
constexpr std::size_t kMaxProbes = 32;
constexpr std::uint32_t kTombstone = 1; // no block has this handle: a slab's first bytes stay unused

struct SSharedTable {
    std::mutex mutex;
    std::array<std::uint32_t, kTableSlots> arrSlots{};
};

constinit SSharedTable s_shared;
static_assert(std::is_trivially_destructible_v<SSharedTable>);

std::size_t HashOf(std::string_view s) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (const char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h % kTableSlots;
}

std::string_view SharedBytes(const char* pBlock) {
    return {pBlock + kSharedHeader, static_cast<unsigned char>(pBlock[1])};
}

std::uint32_t SharedCount(const char* pBlock) {
    std::uint32_t n = 0;
    std::memcpy(&n, pBlock + kSharedCountAt, sizeof n);
    return n;
}

void SetSharedCount(char* pBlock, std::uint32_t n) {
    std::memcpy(pBlock + kSharedCountAt, &n, sizeof n);
}

// A holder more of the block for s (a new block when none holds s yet); 0 when s is not to be shared.
std::uint32_t TakeShared(std::string_view s) {
    const std::lock_guard lock(s_shared.mutex);
    const std::size_t nStart = HashOf(s);
    std::size_t nFree = kTableSlots; // the first tombstone or empty slot met
    for (std::size_t i = 0; i < kMaxProbes; ++i) {
        std::uint32_t& nSlot = s_shared.arrSlots[(nStart + i) % kTableSlots];
        if (nSlot == 0 || nSlot == kTombstone) {
            if (nFree == kTableSlots)
                nFree = (nStart + i) % kTableSlots;
            if (nSlot == 0)
                break;
            continue;
        }
        char* p = CSmallBlockPool::BlockOf(nSlot);
        if (SharedBytes(p) == s) {
            SetSharedCount(p, SharedCount(p) + 1);
            return nSlot;
        }
    }
    if (nFree == kTableSlots)
        return 0;
    const std::uint32_t nBlock = CSmallBlockPool::AllocateHandle(kSharedHeader + s.size());
    char* p = CSmallBlockPool::BlockOf(nBlock);
    p[0] = static_cast<char>(kShared);
    p[1] = static_cast<char>(s.size());
    p[2] = p[3] = 0;
    SetSharedCount(p, 1);
    std::memcpy(p + kSharedHeader, s.data(), s.size());
    s_shared.arrSlots[nFree] = nBlock;
    return nBlock;
}

// A holder less of a shared block; the last one gives it back.
void DropShared(std::uint32_t nBlock) noexcept {
    const std::lock_guard lock(s_shared.mutex);
    char* p = CSmallBlockPool::BlockOf(nBlock);
    const std::uint32_t nCount = SharedCount(p) - 1;
    if (nCount != 0) {
        SetSharedCount(p, nCount);
        return;
    }
    const std::string_view s = SharedBytes(p);
    const std::size_t nStart = HashOf(s);
    for (std::size_t i = 0; i < kMaxProbes; ++i) {
        std::uint32_t& nSlot = s_shared.arrSlots[(nStart + i) % kTableSlots];
        if (nSlot == nBlock) {
            nSlot = kTombstone;
            break;
        }
    }
    CSmallBlockPool::ReleaseHandle(nBlock, kSharedHeader + s.size());
}

} // namespace

CCompactText::CCompactText(std::string_view s) : m_nBlock(NewBlock(s)) {}

CCompactText::CCompactText(const CCompactText& other) : m_nBlock(NewBlock(other.view())) {}

CCompactText& CCompactText::operator=(std::string_view s) {
    // Built aside first: s may point into this very block.
    CCompactText copy(s);
    swap(copy);
    return *this;
}

CCompactText& CCompactText::operator=(const CCompactText& other) {
    if (this != &other)
        *this = other.view();
    return *this;
}

CCompactText& CCompactText::operator=(CCompactText&& other) noexcept {
    CCompactText moved(std::move(other));
    swap(moved);
    return *this;
}

void CCompactText::AssignShared(std::string_view s) {
    CCompactText taken;
    if (!s.empty() && s.size() <= kMaxShared)
        taken.m_nBlock = TakeShared(s);
    if (taken.empty())
        taken = s;
    swap(taken);
}

CCompactText::~CCompactText() {
    clear();
}

std::size_t CCompactText::size() const noexcept {
    if (m_nBlock == 0)
        return 0;
    const char* p = CSmallBlockPool::BlockOf(m_nBlock);
    if (Kind(p) == kShared)
        return static_cast<unsigned char>(p[1]);
    if (!IsLong(p))
        return static_cast<unsigned char>(p[0]);
    std::uint32_t n = 0;
    std::memcpy(&n, p + 1, sizeof n);
    return n;
}

const char* CCompactText::data() const noexcept {
    if (m_nBlock == 0)
        return "";
    const char* p = CSmallBlockPool::BlockOf(m_nBlock);
    if (Kind(p) == kShared)
        return p + kSharedHeader;
    return IsLong(p) ? LongBytes(p) : p + 1;
}

void CCompactText::clear() noexcept {
    if (m_nBlock == 0)
        return;
    const char* p = CSmallBlockPool::BlockOf(m_nBlock);
    if (Kind(p) == kShared) {
        DropShared(m_nBlock);
    } else if (IsLong(p)) {
        std::free(LongBytes(p));
        CSmallBlockPool::ReleaseHandle(m_nBlock, kLongBlock);
    } else {
        CSmallBlockPool::ReleaseHandle(m_nBlock, 1u + static_cast<unsigned char>(p[0]));
    }
    m_nBlock = 0;
}

void CCompactText::swap(CCompactText& other) noexcept {
    const std::uint32_t n = m_nBlock;
    m_nBlock = other.m_nBlock;
    other.m_nBlock = n;
}

std::ostream& operator<<(std::ostream& os, const CCompactText& text) {
    return os << text.view();
}
