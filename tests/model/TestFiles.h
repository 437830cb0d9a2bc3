// Helpers of the model tests: a private program folder and whole-file reads and writes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh temporary folder, removed at the end of the test; ZELTO_HOME points at it meanwhile.
class CTempFolder {
public:
    CTempFolder() {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "zelto-test.XXXXXX").string();
        m_strPath = std::string(::mkdtemp(strTemplate.data())) + "/";
        ::setenv("ZELTO_HOME", m_strPath.c_str(), 1);
    }
    ~CTempFolder() {
        ::unsetenv("ZELTO_HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The folder with a trailing '/'.
    const std::string& Path() const { return m_strPath; }
    std::string operator/(const std::string& strName) const { return m_strPath + strName; }

private:
    std::string m_strPath;
};

inline std::string ReadBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteBytes(const std::string& strPath, const std::string& bytes) {
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Fixture(const std::string& strName) {
    return ReadBytes(std::string(ZELTO_FIXTURES) + "/" + strName);
}
