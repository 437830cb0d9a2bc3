// A private folder in memory (/dev/shm) when the machine has it, for tests of processes that meet in the
// page cache (a reader during saves), so that they need not wait for a loaded disk. Removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class CMemoryFolder {
public:
    CMemoryFolder() {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string strTemplate = (base / "zelto-robust.XXXXXX").string();
        if (::mkdtemp(strTemplate.data()))
            m_strPath = strTemplate + "/";
    }
    ~CMemoryFolder() {
        std::error_code ec;
        if (!m_strPath.empty())
            std::filesystem::remove_all(m_strPath, ec);
    }
    CMemoryFolder(const CMemoryFolder&) = delete;
    CMemoryFolder& operator=(const CMemoryFolder&) = delete;

    // The folder with a trailing '/'; empty when it could not be made.
    const std::string& Path() const { return m_strPath; }
    std::string operator/(const std::string& strName) const { return m_strPath + strName; }

private:
    std::string m_strPath;
};
