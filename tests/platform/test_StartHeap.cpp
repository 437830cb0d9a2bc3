// The start's heap: grown once at a huge page boundary and advised for huge pages there, and the
// allocator's blocks after it come from that part.
#include "CStartHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct SArea {
    std::uintptr_t nBegin = 0, nEnd = 0;
    bool bHugePages = false; // "hg" among the area's flags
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

bool HugePagesAvailable() {
    return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good();
}

} // namespace

TEST(StartHeap, BlocksAfterThePreparationLieInTheHugePagePart) {
    if (!HugePagesAvailable())
        GTEST_SKIP() << "no transparent huge pages in this kernel";
    const auto nOldBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    ASSERT_TRUE(CStartHeap::Prepare());
    const auto nNewBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    EXPECT_GE(nNewBreak - nOldBreak, CStartHeap::kGrowth);

    // A block no freed block can hold comes from the top, which now begins at the boundary.
    const std::unique_ptr<char, decltype(&std::free)> pBlock(static_cast<char*>(std::malloc(100000)),
                                                             &std::free);
    ASSERT_NE(pBlock, nullptr);
    const auto nBlock = reinterpret_cast<std::uintptr_t>(pBlock.get());
    const SArea area = AreaOf(nBlock);
    EXPECT_TRUE(area.bHugePages);
    EXPECT_EQ(area.nBegin % CStartHeap::kHugePage, 0u);
    EXPECT_LT(nBlock - area.nBegin, std::uintptr_t{4096});
    EXPECT_EQ(area.nEnd, nNewBreak);

    // A second call changes nothing.
    EXPECT_TRUE(CStartHeap::Prepare());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sbrk(0)), nNewBreak);
}
