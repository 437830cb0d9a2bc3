#include "CProfile.h"

#include "AtomicFile.h"
#include "RegularFile.h"
#include "Windows1252.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Trim(std::string_view s) {
    const char* kBlanks = " \t\r\n";
    const size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(kBlanks);
    return std::string(s.substr(b, e - b + 1));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

struct SIniText {
    std::vector<std::string> arrLines; // without line ends
    std::string strEol = "\n";         // the file's own line end, kept on rewrite
    bool bFinalEol = true;
};

// Reads the whole file; false when it cannot be read or is no regular file (a pipe would block).
bool ReadText(const std::string& strPath, std::string& text) {
    std::string strWhy;
    const int fd = OpenRegularFile(strPath, O_RDONLY, strWhy);
    if (fd < 0)
        return false;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        text.append(buf, static_cast<size_t>(n));
    }
}

bool Load(const std::string& strPath, SIniText& ini) {
    std::string text;
    if (!ReadText(strPath, text))
        return false;
    if (text.find("\r\n") != std::string::npos)
        ini.strEol = "\r\n";
    size_t nStart = 0;
    while (nStart < text.size()) {
        size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos) {
            ini.arrLines.push_back(text.substr(nStart));
            ini.bFinalEol = false;
            break;
        }
        std::string line = text.substr(nStart, nEnd - nStart);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ini.arrLines.push_back(std::move(line));
        nStart = nEnd + 1;
    }
    return true;
}

// A section header's name, or false when the line is not one.
bool SectionOf(const std::string& line, std::string& strName) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    const size_t nClose = t.find(']');
    if (nClose == std::string::npos)
        return false;
    strName = Trim(std::string_view(t).substr(1, nClose - 1));
    return true;
}

// A key line's name and value; comments (";" or "#") and other lines are not key lines.
bool KeyOf(const std::string& line, std::string& strKey, std::string& strValue) {
    const std::string t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[')
        return false;
    const size_t nEq = t.find('=');
    if (nEq == std::string::npos)
        return false;
    strKey = Trim(std::string_view(t).substr(0, nEq));
    strValue = Trim(std::string_view(t).substr(nEq + 1));
    return true;
}

// Index of the key's line inside the first section of that name, or -1. nSectionEnd is set to the index
// after the section's last non-blank line, or -1 when the section is missing.
long FindKey(const SIniText& ini, const std::string& strSection, const std::string& strKey,
             long& nSectionEnd) {
    nSectionEnd = -1;
    bool bIn = false;
    for (size_t i = 0; i < ini.arrLines.size(); ++i) {
        std::string strName;
        if (SectionOf(ini.arrLines[i], strName)) {
            if (bIn)
                break;
            bIn = EqualNoCase(strName, strSection);
            if (bIn)
                nSectionEnd = static_cast<long>(i) + 1;
            continue;
        }
        if (!bIn)
            continue;
        if (!Trim(ini.arrLines[i]).empty())
            nSectionEnd = static_cast<long>(i) + 1;
        std::string k, v;
        if (KeyOf(ini.arrLines[i], k, v) && EqualNoCase(k, strKey))
            return static_cast<long>(i);
    }
    return -1;
}

bool Save(const std::string& strPath, const SIniText& ini) {
    std::string text;
    for (size_t i = 0; i < ini.arrLines.size(); ++i) {
        text += ini.arrLines[i];
        if (i + 1 < ini.arrLines.size() || ini.bFinalEol)
            text += ini.strEol;
    }
    return ReplaceFileAtomically(strPath, text);
}

// A line break inside a value would start a new line of the file and could forge other keys.
std::string OneLine(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

// Joined with append rather than operator+, which GCC 12 at -O3 misreads as an overlapping copy.
std::string Join(std::string_view a, std::string_view b, std::string_view c) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}

bool Write(const std::string& strPath, const std::string& strSection, const std::string& strKey,
           const std::string& strValue) {
    SIniText ini;
    // A file that is there but cannot be read is not written over with this one key.
    struct stat st {};
    if (!Load(strPath, ini) && (::stat(strPath.c_str(), &st) == 0 || errno != ENOENT))
        return false;
    long nSectionEnd = -1;
    const long nLine = FindKey(ini, strSection, strKey, nSectionEnd);
    const std::string strVal = OneLine(strValue);
    if (nLine >= 0) {
        // Keep the existing key's spelling.
        std::string k, v;
        KeyOf(ini.arrLines[nLine], k, v);
        // The file already says so: the programs write back unchanged settings at every start and exit,
        // and each rewrite waits for the disk twice.
        if (v == strVal)
            return true;
        ini.arrLines[nLine] = Join(k, "=", strVal);
    } else if (nSectionEnd >= 0) {
        ini.arrLines.insert(ini.arrLines.begin() + nSectionEnd, Join(OneLine(strKey), "=", strVal));
    } else {
        if (!ini.arrLines.empty() && !Trim(ini.arrLines.back()).empty())
            ini.arrLines.emplace_back();
        ini.arrLines.push_back(Join("[", OneLine(strSection), "]"));
        ini.arrLines.push_back(Join(OneLine(strKey), "=", strVal));
    }
    ini.bFinalEol = true;
    return Save(strPath, ini);
}

} // namespace

CProfile::CProfile(std::string strIniPath) : m_strIniPath(std::move(strIniPath)) {}

namespace {

// The raw value of a key, or nullopt when the file, section or key is absent.
std::optional<std::string> ReadValue(const std::string& strPath, const std::string& strSection,
                                     const std::string& strKey) {
    SIniText ini;
    if (!Load(strPath, ini))
        return std::nullopt;
    long nSectionEnd = -1;
    const long nLine = FindKey(ini, strSection, strKey, nSectionEnd);
    if (nLine < 0)
        return std::nullopt;
    std::string k, v;
    KeyOf(ini.arrLines[nLine], k, v);
    return v;
}

} // namespace

std::string CProfile::GetProfileString(const std::string& strSection, const std::string& strKey,
                                       const std::string& strDefault) const {
    auto value = ReadValue(m_strIniPath, strSection, strKey);
    if (!value)
        return strDefault;
    std::string v = std::move(*value);
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        v = v.substr(1, v.size() - 2);
    // A file written on Windows holds its names in Windows-1252.
    if (!IsValidUtf8(v))
        v = Cp1252ToUtf8(v);
    if (v.size() > kMaxValueLength) {
        v.resize(kMaxValueLength);
        while (!v.empty() && !IsValidUtf8(v))
            v.pop_back();
    }
    return v;
}

int CProfile::GetProfileInt(const std::string& strSection, const std::string& strKey, int nDefault) const {
    const auto value = ReadValue(m_strIniPath, strSection, strKey);
    if (!value)
        return nDefault;
    const std::string& v = *value;
    size_t i = 0;
    bool bNegative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        bNegative = v[i++] == '-';
    long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        if (n <= INT_MAX)
            n = n * 10 + (v[i] - '0');
    if (bNegative)
        n = -n;
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

bool CProfile::WriteProfileInt(const std::string& strSection, const std::string& strKey, int nValue) {
    return Write(m_strIniPath, strSection, strKey, std::to_string(nValue));
}

bool CProfile::WriteProfileString(const std::string& strSection, const std::string& strKey,
                                  const std::string& strValue) {
    return Write(m_strIniPath, strSection, strKey, strValue);
}
