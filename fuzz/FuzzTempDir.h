// One private folder per fuzzing process, in memory when /dev/shm is there, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const std::string& FuzzTempDir() {
    static const std::string strDir = [] {
        const char* pszBase = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string strTemplate = std::string(pszBase) + "/zelto-fuzz.XXXXXX";
        if (!::mkdtemp(strTemplate.data()))
            std::abort();
        static const std::string strMade = strTemplate;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(strMade, ec);
        });
        return strTemplate + "/";
    }();
    return strDir;
}
