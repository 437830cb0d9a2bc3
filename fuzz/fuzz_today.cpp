// "zeltoctl today" in process on a fuzzed events file at a fuzzed local moment in one of four zones (one
// with a half-hour daylight-saving shift). The command must finish with 0 on a file that loads and 1 on
// one that does not, whatever the dates, codes and tags inside.
#include "CEventDocument.h"
#include "CmdToday.h"
#include "FuzzCheck.h"
#include "FuzzTempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

namespace {

constexpr const char* kZones[] = {"UTC0", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"};

// Swallows text without keeping it, so millions of runs hold no memory.
class CNullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The command's report and its messages go nowhere; a crash report goes to stderr all the same.
    static CNullBuffer null;
    std::cout.rdbuf(&null);
    std::cerr.rdbuf(&null);
    return 0;
}

// Input: six bytes of the moment (zone, years from 1990, month, day, hour, minute), then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 6)
        return 0;
    ::setenv("TZ", kZones[pData[0] % 4], 1);
    ::tzset();
    char szMoment[32];
    std::snprintf(szMoment, sizeof szMoment, "%04d-%02d-%02d %02d:%02d", 1990 + pData[0] / 4 % 48,
                  1 + pData[1] % 12, 1 + pData[2] % 31, pData[3] % 24, pData[4] % 60 + pData[5] % 2);
    const std::string strFolder = FuzzTempDir();
    const std::string strPath = strFolder + "Events.zlt";
    const std::string_view bytes(reinterpret_cast<const char*>(pData) + 6, nSize - 6);
    {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The moment may be no real one (31 April, the hour skipped at a change): the command refuses it
    // with 2. Otherwise the file decides.
    const int nResult = CmdToday({"--at", szMoment, strPath});
    if (nResult != 2) {
        CEventDocument doc;
        FUZZ_CHECK(nResult == (doc.LoadBytes(bytes) ? 0 : 1));
    }
    return 0;
}
