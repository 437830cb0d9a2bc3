// The start's heap in transparent huge pages. The first touch of each 4 KiB page costs a page fault; on a
// virtual machine the fault goes through the hypervisor (about 11 us each here, against 0.3 ms for a
// whole 2 MiB huge page), and the manager's start with 10 000 events touches some 900 heap pages.
// Prepare moves the heap's free top to a huge page boundary, grows it by kGrowth and asks the kernel for
// huge pages there; the allocator keeps that much spare room at the top, so the part is neither given
// back nor split. Where transparent huge pages are off, the kernel ignores the advice.
#pragma once

#include <cstddef>

class CStartHeap {
public:
    static constexpr std::size_t kGrowth = std::size_t{16}
                                           << 20; // bytes of address space, resident once touched
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static constexpr std::size_t kLargeBlock = std::size_t{4} << 20; // larger blocks are mapped on their own

    // Call first thing in main, before other threads allocate. False when the heap is not one contiguous
    // break-grown area or the kernel refused the advice; the program runs the same either way, only its
    // first touches cost more.
    static bool Prepare();
};
