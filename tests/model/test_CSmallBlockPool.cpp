// The small-block pool: blocks never overlap, whatever their sizes and order of release, and memory
// given back is taken again instead of growing the heap.
#include "CSmallBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

struct SBlock {
    unsigned char* p;
    std::size_t n;
    unsigned char c;
};

SBlock Take(std::size_t n, unsigned char c) {
    auto* p = static_cast<unsigned char*>(CSmallBlockPool::Allocate(n));
    std::memset(p, c, n);
    return {p, n, c};
}

bool Intact(const SBlock& b) {
    for (std::size_t i = 0; i < b.n; ++i)
        if (b.p[i] != b.c)
            return false;
    return true;
}

TEST(CSmallBlockPool, BlocksOfAnySizeKeepTheirBytesApart) {
    // Around the 8-byte steps, the largest pooled size and the first one left to malloc.
    const std::size_t sizes[] = {1, 7, 8, 9, 55, 56, 57, 200, 255, 256, 257, 1000};
    std::vector<SBlock> arr;
    for (int i = 0; i < 6000; ++i)
        arr.push_back(Take(sizes[i % std::size(sizes)], static_cast<unsigned char>(i)));
    // Every other block back, then as many again: the new ones fill the holes.
    std::vector<SBlock> arrKept;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        if (i % 2)
            CSmallBlockPool::Release(arr[i].p, arr[i].n);
        else
            arrKept.push_back(arr[i]);
    }
    for (int i = 0; i < 3000; ++i)
        arrKept.push_back(Take(sizes[(i * 5) % std::size(sizes)], static_cast<unsigned char>(~i)));
    for (const SBlock& b : arrKept) {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % 8, 0u) << b.n;
        ASSERT_TRUE(Intact(b)) << "a block of " << b.n << " was overwritten";
    }
    for (const SBlock& b : arrKept)
        CSmallBlockPool::Release(b.p, b.n);
    CSmallBlockPool::Release(nullptr, 8);
}

TEST(CSmallBlockPool, GivenBackMemoryIsTakenAgain) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block goes to malloc";
#endif
    // With one block kept (blocks stay on the free lists) and with none (the slabs are carved anew).
    for (const bool bKeepOne : {true, false}) {
        SCOPED_TRACE(bKeepOne);
        void* pKept = bKeepOne ? CSmallBlockPool::Allocate(24) : nullptr;
        std::vector<SBlock> arr;
        for (int i = 0; i < 20000; ++i)
            arr.push_back(Take(i % 2 ? 56 : 32, 1));
        for (const SBlock& b : arr)
            CSmallBlockPool::Release(b.p, b.n);
        const std::size_t nIdle = CSmallBlockPool::IdleBytes();
        EXPECT_GE(nIdle, 10000u * (56 + 32));
        arr.clear();
        arr.shrink_to_fit();
        arr.reserve(20000);
        const std::size_t nHeapBefore = ::mallinfo2().uordblks;
        for (int i = 0; i < 20000; ++i)
            arr.push_back(Take(i % 2 ? 56 : 32, 2));
        EXPECT_EQ(::mallinfo2().uordblks, nHeapBefore) << "no new slab for blocks that were given back";
        EXPECT_LE(CSmallBlockPool::IdleBytes(), nIdle - 10000u * (56 + 32));
        for (const SBlock& b : arr) {
            ASSERT_TRUE(Intact(b));
            CSmallBlockPool::Release(b.p, b.n);
        }
        CSmallBlockPool::Release(pKept, 24);
    }
}

} // namespace
