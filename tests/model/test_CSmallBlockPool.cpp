// The small-block pool: blocks never overlap, whatever their sizes and order of release, and memory
// given back is taken again instead of growing the heap.
#include "CSmallBlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

struct SBlock {
    unsigned char* p;
    std::size_t n;
    unsigned char c;
    std::uint32_t nHandle; // 0: taken by pointer
};

// Blocks by pointer and by handle come from the same slabs; bHandle picks the kind (larger sizes always
// by pointer).
SBlock Take(std::size_t n, unsigned char c, bool bHandle = false) {
    SBlock b{nullptr, n, c, 0};
    if (bHandle && n <= CSmallBlockPool::kMaxBlock) {
        b.nHandle = CSmallBlockPool::AllocateHandle(n);
        EXPECT_NE(b.nHandle, 0u);
        b.p = reinterpret_cast<unsigned char*>(CSmallBlockPool::BlockOf(b.nHandle));
    } else {
        b.p = static_cast<unsigned char*>(CSmallBlockPool::Allocate(n));
    }
    std::memset(b.p, c, n);
    return b;
}

void Give(const SBlock& b) {
    if (b.nHandle)
        CSmallBlockPool::ReleaseHandle(b.nHandle, b.n);
    else
        CSmallBlockPool::Release(b.p, b.n);
}

bool Intact(const SBlock& b) {
    if (b.nHandle && reinterpret_cast<unsigned char*>(CSmallBlockPool::BlockOf(b.nHandle)) != b.p)
        return false;
    for (std::size_t i = 0; i < b.n; ++i)
        if (b.p[i] != b.c)
            return false;
    return true;
}

TEST(CSmallBlockPool, BlocksOfAnySizeKeepTheirBytesApart) {
    // Around the 4- and 8-byte steps, the largest pooled size and the first one left to malloc.
    const std::size_t sizes[] = {1, 3, 4, 5, 7, 8, 9, 55, 56, 57, 200, 255, 256, 257, 1000};
    // Pointers and handles interleaved (every third block by handle), so that either kind of free list
    // refills the holes of both.
    std::vector<SBlock> arr;
    for (int i = 0; i < 6000; ++i)
        arr.push_back(Take(sizes[i % std::size(sizes)], static_cast<unsigned char>(i), i % 3 == 0));
    // Every other block back, then as many again: the new ones fill the holes.
    std::vector<SBlock> arrKept;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        if (i % 2)
            Give(arr[i]);
        else
            arrKept.push_back(arr[i]);
    }
    for (int i = 0; i < 3000; ++i)
        arrKept.push_back(
            Take(sizes[(i * 5) % std::size(sizes)], static_cast<unsigned char>(~i), i % 2 == 0));
    std::vector<std::uint32_t> arrHandles;
    for (const SBlock& b : arrKept) {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % (b.nHandle ? 4 : 8), 0u) << b.n;
        ASSERT_TRUE(Intact(b)) << "a block of " << b.n << " was overwritten";
        if (b.nHandle)
            arrHandles.push_back(b.nHandle);
    }
    std::sort(arrHandles.begin(), arrHandles.end());
    EXPECT_EQ(std::adjacent_find(arrHandles.begin(), arrHandles.end()), arrHandles.end()) << "a handle twice";
    for (const SBlock& b : arrKept)
        Give(b);
    CSmallBlockPool::Release(nullptr, 8);
    CSmallBlockPool::ReleaseHandle(0, 8);
}

TEST(CSmallBlockPool, GivenBackMemoryIsTakenAgain) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block goes to malloc";
#endif
    // With one block kept (blocks stay on the free lists) and with none (the slabs are carved anew); by
    // pointer and by handle.
    for (const bool bKeepOne : {true, false})
        for (const bool bHandle : {false, true}) {
            SCOPED_TRACE(testing::Message() << "keep one " << bKeepOne << ", by handle " << bHandle);
            void* pKept = bKeepOne ? CSmallBlockPool::Allocate(24) : nullptr;
            std::vector<SBlock> arr;
            for (int i = 0; i < 20000; ++i)
                arr.push_back(Take(i % 2 ? 56 : 32, 1, bHandle));
            for (const SBlock& b : arr)
                Give(b);
            const std::size_t nIdle = CSmallBlockPool::IdleBytes();
            EXPECT_GE(nIdle, 10000u * (56 + 32));
            arr.clear();
            arr.shrink_to_fit();
            arr.reserve(20000);
            const std::size_t nHeapBefore = ::mallinfo2().uordblks;
            for (int i = 0; i < 20000; ++i)
                arr.push_back(Take(i % 2 ? 56 : 32, 2, bHandle));
            EXPECT_EQ(::mallinfo2().uordblks, nHeapBefore) << "no new slab for blocks that were given back";
            EXPECT_LE(CSmallBlockPool::IdleBytes(), nIdle - 10000u * (56 + 32));
            for (const SBlock& b : arr) {
                ASSERT_TRUE(Intact(b));
                Give(b);
            }
            CSmallBlockPool::Release(pKept, 24);
        }
}

} // namespace
