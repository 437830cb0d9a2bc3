#include "ListFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

std::vector<std::string> ListFolder(const std::string& strFolder, const std::string& strPattern) {
    namespace fs = std::filesystem;
    std::vector<std::string> arrNames;
    std::error_code ec;
    fs::directory_iterator it(strFolder, ec);
    if (ec)
        return arrNames;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string strName = it->path().filename().string();
        if (strName.empty() || strName[0] == '.')
            continue;
        std::error_code ecType;
        // is_regular_file follows links: a link to a file counts, a dangling one does not.
        if (!it->is_regular_file(ecType))
            continue;
        if (fnmatch(strPattern.c_str(), strName.c_str(), FNM_CASEFOLD) != 0)
            continue;
        arrNames.push_back(strName);
    }
    // Case-insensitive order; names equal but for case keep a fixed order.
    std::sort(arrNames.begin(), arrNames.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        return la != lb ? la < lb : a < b;
    });
    return arrNames;
}
