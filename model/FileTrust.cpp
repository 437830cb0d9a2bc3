/*
 * Checks who besides the effective user could change a file. The path is resolved with realpath
 * when it can be; then the file, and after it the folder it lies in, must each be owned by the
 * effective user or root and carry no group or other write bit. The first check that fails returns
 * its reason, and passing all of them gives "".
 */
#include "FileTrust.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

std::string WhyOthersCanChange(const std::string& strPath) {
    std::string strReal = strPath;
    if (char* p = ::realpath(strPath.c_str(), nullptr)) {
        strReal = p;
        std::free(p);
    }
    // A path without a slash lies in "."; a path such as "/x" has "/" as its folder, not an empty
    // string.
    const auto nSlash = strReal.rfind('/');
    const std::string strDir =
        nSlash == std::string::npos ? std::string(".") : (nSlash == 0 ? "/" : strReal.substr(0, nSlash));
    const uid_t me = ::geteuid();
    struct stat st {};
    if (::stat(strReal.c_str(), &st) != 0)
        return "the file cannot be read";
    if (st.st_uid != me && st.st_uid != 0)
        return "the file belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "the file is writable by other users";
    // Whoever may write the folder may put another file in its place.
    if (::stat(strDir.c_str(), &st) != 0)
        return "its folder cannot be read";
    if (st.st_uid != me && st.st_uid != 0)
        return "its folder belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "its folder is writable by other users";
    return {};
}
