// Small blocks without the general allocator's per-block header and 16-byte rounding: sizes in steps of
// 8 bytes up to kMaxBlock, carved from 64 KiB slabs and kept on one free list per size. A large list
// holds two or three such blocks per event (the event, its note, perhaps a tag), so those headers and
// roundings would be a sixth of its memory. The caller gives the block's size back on release. Slabs
// are kept for the process's life and reused; larger blocks go to malloc. Thread-safe. Under
// AddressSanitizer every block goes to malloc, so that use after free is still caught.
//
// A block may also be named by a 32-bit handle instead of a pointer (half the bytes for an owner that
// keeps many, as every event keeps three texts): slab number and place in the slab. The handles 0 and 1
// name no block (an owner may use them as marks).
// Such blocks hold bytes only, so they come in steps of 4 bytes, aligned to 4, from slabs of their own.
#pragma once

#include <cstddef>
#include <cstdint>

class CSmallBlockPool {
public:
    static constexpr std::size_t kMaxBlock = 256;

    // A block of n bytes (n >= 1), aligned to 8; throws std::bad_alloc.
    static void* Allocate(std::size_t n);
    // Takes back a block from Allocate with the same n; null is ignored.
    static void Release(void* p, std::size_t n) noexcept;

    // A block of n bytes (1 <= n <= kMaxBlock), aligned to 4, by its handle (never 0); throws
    // std::bad_alloc, also when the slabs run out (16 GiB of blocks of either kind).
    static std::uint32_t AllocateHandle(std::size_t n);
    // Takes back a block from AllocateHandle with the same n; 0 is ignored.
    static void ReleaseHandle(std::uint32_t nHandle, std::size_t n) noexcept;
    // The block's bytes; nHandle must name a block that has not been released.
    static char* BlockOf(std::uint32_t nHandle) noexcept;

    // Bytes of the slabs that no block occupies now (free lists and the unused rest of the newest slab):
    // held by the process but ready for the next blocks.
    static std::size_t IdleBytes();
};
