// Prepares the start's heap first thing, as the programs do, then checks what the preparation promises;
// prints each broken promise and ends with their count.
#include "CStartHeap.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

int s_nBroken = 0;

void Expect(bool bHolds, const char* pszPromise) {
    if (!bHolds) {
        std::printf("broken: %s\n", pszPromise);
        ++s_nBroken;
    }
}

struct SArea {
    std::uintptr_t nBegin = 0, nEnd = 0;
    bool bHugePages = false; // "hg" among the mapping's flags
};

// The mapping of /proc/self/smaps that holds the address.
SArea AreaOf(std::uintptr_t nAddress) {
    std::ifstream smaps("/proc/self/smaps");
    std::string strLine;
    SArea area, found;
    bool bInside = false;
    while (std::getline(smaps, strLine)) {
        std::uintptr_t nBegin = 0, nEnd = 0;
        char cDash = 0;
        std::istringstream line(strLine);
        if (line >> std::hex >> nBegin >> cDash >> nEnd && cDash == '-') {
            area = {nBegin, nEnd, false};
            bInside = nBegin <= nAddress && nAddress < nEnd;
        } else if (bInside && strLine.rfind("VmFlags:", 0) == 0) {
            area.bHugePages = (strLine + " ").find(" hg ") != std::string::npos;
            found = area;
        }
    }
    return found;
}

// Which pages of [nBegin, nBegin + kPages pages) are present in memory: bit 63 of their
// /proc/self/pagemap entries. Reads through system calls into static room: a block from the heap would
// touch the part under test.
constexpr std::size_t kPages = 8192;
std::array<bool, kPages> s_arrPresent{};

void ReadPresence(std::uintptr_t nBegin) {
    const auto nPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    for (std::size_t i = 0; i < kPages && fd >= 0; ++i) {
        std::uint64_t nEntry = 0;
        const auto nOffset = static_cast<off_t>((nBegin / nPage + i) * sizeof nEntry);
        if (pread(fd, &nEntry, sizeof nEntry, nOffset) == static_cast<ssize_t>(sizeof nEntry))
            s_arrPresent[i] = (nEntry >> 63) != 0;
    }
    if (fd >= 0)
        close(fd);
}

} // namespace

int main() {
    const auto nPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto nOldBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const bool bPrepared = CStartHeap::Prepare();
    const auto nNewBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Before any other block: which pages are touched, then the next large block.
    ReadPresence(nOldBreak);
    char* const pBlock = static_cast<char*>(std::malloc(std::size_t{1} << 20));

    Expect(bPrepared, "the preparation succeeds");
    Expect(nNewBreak - nOldBreak >= CStartHeap::kGrowth, "the heap grew by the growth");
    const SArea area = AreaOf(nNewBreak - 1);
    Expect(area.bHugePages, "the heap's new part is advised for huge pages");
    Expect(area.nBegin % CStartHeap::kHugePage == 0, "the advised part begins on a huge page boundary");
    Expect(area.nEnd == nNewBreak, "the advised part runs to the program break");
    // A page touched before the advice would keep its whole range in 4 KiB pages.
    bool bUntouched = area.nBegin > nOldBreak;
    for (std::size_t i = (area.nBegin - nOldBreak) / nPage; bUntouched && i < kPages; ++i)
        bUntouched = !s_arrPresent[i];
    Expect(bUntouched, "nothing in the advised part was touched");
    // The free top begins just short of the boundary.
    const auto nBlock = reinterpret_cast<std::uintptr_t>(pBlock);
    Expect(nBlock < area.nBegin && area.nBegin - nBlock < 64,
           "the next block begins just short of the boundary");
    std::free(pBlock);

    Expect(CStartHeap::Prepare() && reinterpret_cast<std::uintptr_t>(sbrk(0)) == nNewBreak,
           "a second preparation changes nothing");
    return s_nBroken;
}
