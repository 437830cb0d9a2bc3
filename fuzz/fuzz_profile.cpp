// The settings file reader and writer on arbitrary file text. Whatever the file holds: a value written is
// read back, and a write of one key leaves the value of every other key as it was.
#include "CProfile.h"
#include "FuzzCheck.h"
#include "FuzzTempDir.h"
#include "SettingsKeys.h"
#include "Windows1252.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct SName {
    const char* pszSection;
    const char* pszKey;
};

// The programs' own names, in both spellings, and one name of no section they use.
const std::vector<SName>& Names() {
    static const std::vector<SName> arr = {
        {ZeltoKeys::kAdvance.pszSection, ZeltoKeys::kAdvance.pszKey},
        {ZeltoKeys::kMonthDayForm.pszSection, ZeltoKeys::kMonthDayForm.pszKey},
        {ZeltoKeys::kAutosaveAddRead.pszSection, ZeltoKeys::kAutosaveAddRead.pszKey},
        {ZeltoKeys::kAutosaveAdd.pszSection, ZeltoKeys::kAutosaveDel.pszKey},
        {ZeltoKeys::kSaveSoundRead.pszSection, ZeltoKeys::kSaveSoundRead.pszKey},
        {"startup", "automated"},
        {"Startup", "Today"},
        {"Position", "Place"},
        {"Position StartUp", "Minimized"},
        {"Icons", "Zumbit"},
        {"Pictures", "Hand Left"},
        {"Auto Delete", "Period"},
        {"x", "y"},
    };
    return arr;
}

bool SameName(const SName& a, const SName& b) {
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    return lower(a.pszSection) == lower(b.pszSection) && lower(a.pszKey) == lower(b.pszKey);
}

// What the programs write as a string: one line of UTF-8 without surrounding blanks or quotes.
bool WritableValue(const std::string& s) {
    if (s.size() > CProfile::kMaxValueLength || !IsValidUtf8(s))
        return false;
    for (const char c : s)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    if (!s.empty()) {
        const std::string kEnds = " \t\"'";
        if (kEnds.find(s.front()) != std::string::npos || kEnds.find(s.back()) != std::string::npos)
            return false;
    }
    return true;
}

} // namespace

// Input: one byte choosing the key, four bytes of an integer, a value line up to the first LF, then the
// file's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 5)
        return 0;
    const std::vector<SName>& arrNames = Names();
    const SName& target = arrNames[pData[0] % arrNames.size()];
    std::int32_t nValue = 0;
    for (int i = 0; i < 4; ++i)
        nValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(nValue) << 8 | pData[1 + i]);
    const std::string strRest(reinterpret_cast<const char*>(pData) + 5, nSize - 5);
    const std::size_t nEol = strRest.find('\n');
    const std::string strValue = strRest.substr(0, nEol);
    const std::string strFile = nEol == std::string::npos ? std::string() : strRest.substr(nEol + 1);

    const std::string strPath = FuzzTempDir() + "Zelto.ini";
    {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out << strFile;
    }
    CProfile profile(strPath);
    constexpr char kAbsent[] = "\x01 absent";
    std::vector<std::string> arrBefore;
    for (const SName& n : arrNames) {
        arrBefore.push_back(profile.GetProfileString(n.pszSection, n.pszKey, kAbsent));
        FUZZ_CHECK(arrBefore.back().size() <= CProfile::kMaxValueLength || arrBefore.back() == kAbsent);
        (void)profile.GetProfileInt(n.pszSection, n.pszKey, -1);
    }
    auto othersKept = [&] {
        for (std::size_t i = 0; i < arrNames.size(); ++i)
            if (!SameName(arrNames[i], target))
                FUZZ_CHECK(profile.GetProfileString(arrNames[i].pszSection, arrNames[i].pszKey, kAbsent) ==
                           arrBefore[i]);
    };

    FUZZ_CHECK(profile.WriteProfileInt(target.pszSection, target.pszKey, nValue));
    FUZZ_CHECK(profile.GetProfileInt(target.pszSection, target.pszKey, nValue ^ 1) == nValue);
    othersKept();

    if (WritableValue(strValue)) {
        FUZZ_CHECK(profile.WriteProfileString(target.pszSection, target.pszKey, strValue));
        FUZZ_CHECK(profile.GetProfileString(target.pszSection, target.pszKey, kAbsent) == strValue);
        othersKept();
    }
    return 0;
}
