#include "ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Copies every file of src into dst that dst does not have yet; the user's own files stay untouched.
void CopyMissing(const fs::path& src, const fs::path& dst) {
    std::error_code ec;
    if (!fs::is_directory(src, ec))
        return;
    fs::create_directories(dst, ec);
    for (const auto& entry : fs::recursive_directory_iterator(src, ec)) {
        const fs::path target = dst / fs::relative(entry.path(), src, ec);
        if (entry.is_directory(ec))
            fs::create_directories(target, ec);
        else if (!fs::exists(target, ec))
            fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, ec);
    }
}

// Where the shipped "Sounds" and "Help" lie: an installed tree's <exe>/../share/zelto/, else a build
// tree's (or portable copy's) executable folder; empty when neither has them.
fs::path ShippedFolder(const std::string& strExe) {
    std::error_code ec;
    if (strExe.empty())
        return {};
    const fs::path share = fs::path(strExe) / ".." / "share" / "zelto";
    if (fs::is_directory(share / "Sounds", ec))
        return share;
    if (fs::is_directory(fs::path(strExe) / "Sounds", ec))
        return fs::path(strExe);
    return {};
}

// The program folder as a first start leaves it: made (with its parents) when missing, readable by its
// owner only, holding copies of the shipped files it lacks. A folder that exists keeps the mode its user
// gave it: it may be shared on purpose.
std::string PrepareFolder(const std::string& strFolder, const std::string& strExe) {
    std::error_code ec;
    const fs::path folder(strFolder);
    if (!folder.parent_path().parent_path().empty())
        fs::create_directories(folder.parent_path().parent_path(), ec);
    // Made for its owner only: the events file it holds names programs to start.
    ::mkdir(strFolder.c_str(), 0700);
    const fs::path shipped = ShippedFolder(strExe);
    if (!shipped.empty() && !fs::equivalent(shipped, folder, ec)) {
        CopyMissing(shipped / "Sounds", folder / "Sounds");
        CopyMissing(shipped / "Help", folder / "Help");
    }
    return strFolder;
}

} // namespace

std::string FindProgramFolder(const std::string& strExeDir) {
    const std::string strExe = strExeDir.empty() ? std::string() : WithSlash(strExeDir);
    if (const char* pszHome = std::getenv("ZELTO_HOME"); pszHome && *pszHome)
        return PrepareFolder(WithSlash(pszHome), strExe);

    std::error_code ec;
    if (!strExe.empty() && fs::is_directory(strExe + "Sounds", ec) && ::access(strExe.c_str(), W_OK) == 0)
        return strExe;

    std::string strData;
    if (const char* pszXdg = std::getenv("XDG_DATA_HOME"); pszXdg && *pszXdg == '/')
        strData = pszXdg;
    else if (const char* pszHomeDir = std::getenv("HOME"); pszHomeDir && *pszHomeDir)
        strData = std::string(pszHomeDir) + "/.local/share";
    else
        strData = "/tmp";
    return PrepareFolder(WithSlash(strData) + "zelto/", strExe);
}

std::string ResolveInFolder(const std::string& strFolder, const std::string& strName) {
    const std::string strExact = WithSlash(strFolder) + strName;
    std::error_code ec;
    if (fs::exists(strExact, ec))
        return strExact;
    const std::string strWanted = Lower(strName);
    std::string strFound;
    for (const auto& entry : fs::directory_iterator(strFolder, ec)) {
        const std::string strEntry = entry.path().filename().string();
        // Of several spellings, the first in byte order, so both programs always pick the same one.
        if (Lower(strEntry) == strWanted && (strFound.empty() || strEntry < strFound))
            strFound = strEntry;
    }
    return strFound.empty() ? strExact : WithSlash(strFolder) + strFound;
}

std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Never the working folder instead: modules and programs found there could be anybody's.
    if (ec)
        return {};
    return WithSlash(exe.parent_path().string());
}
