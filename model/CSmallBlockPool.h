// Small blocks without the general allocator's per-block header and 16-byte rounding: sizes in steps of
// 8 bytes up to kMaxBlock, carved from 64 KiB slabs and kept on one free list per size. A large list
// holds two or three such blocks per event (the event, its note, perhaps a tag), so those headers and
// roundings would be a sixth of its memory. The caller gives the block's size back on release. Slabs
// are kept for the process's life and reused; larger blocks go to malloc. Thread-safe. Under
// AddressSanitizer every block goes to malloc, so that use after free is still caught.
#pragma once

#include <cstddef>

class CSmallBlockPool {
public:
    static constexpr std::size_t kMaxBlock = 256;

    // A block of n bytes (n >= 1), aligned to 8; throws std::bad_alloc.
    static void* Allocate(std::size_t n);
    // Takes back a block from Allocate with the same n; null is ignored.
    static void Release(void* p, std::size_t n) noexcept;
    // Bytes of the slabs that no block occupies now (free lists and the unused rest of the newest slab):
    // held by the process but ready for the next blocks.
    static std::size_t IdleBytes();
};
