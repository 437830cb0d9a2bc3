// The settings file "Zelto.ini": the four profile operations of the framework over one INI file.
// Section and key names match without regard to case; each call reads or rewrites the whole file,
// so nothing is cached and every write is on disk (by an atomic rename) before the call returns.
#pragma once

#include "SettingsKeys.h"

#include <string>

class CProfile {
public:
    explicit CProfile(std::string strIniPath);

    // The value as a decimal integer (leading blanks, a sign, digits; conversion stops at the first other
    // character, so "abc" is 0), or nDefault when the key or the file is absent.
    int GetProfileInt(const std::string& strSection, const std::string& strKey, int nDefault) const;
    // The value (at most 4095 characters, surrounding blanks and one pair of quotes removed), or strDefault.
    std::string GetProfileString(const std::string& strSection, const std::string& strKey,
                                 const std::string& strDefault = "") const;
    // Creates the file, section and key as needed; keeps every other line, comments included.
    // False when the file cannot be written (the caller goes on with its values in memory).
    bool WriteProfileInt(const std::string& strSection, const std::string& strKey, int nValue);
    bool WriteProfileString(const std::string& strSection, const std::string& strKey,
                            const std::string& strValue);

    // The same through the key table, with the table's default.
    int GetProfileInt(const SIntKey& key) const {
        return GetProfileInt(key.pszSection, key.pszKey, key.nDefault);
    }
    std::string GetProfileString(const SStringKey& key) const {
        return GetProfileString(key.pszSection, key.pszKey, key.pszDefault);
    }
    bool WriteProfileInt(const SIntKey& key, int nValue) {
        return WriteProfileInt(key.pszSection, key.pszKey, nValue);
    }
    bool WriteProfileString(const SStringKey& key, const std::string& strValue) {
        return WriteProfileString(key.pszSection, key.pszKey, strValue);
    }

    const std::string& GetPath() const { return m_strIniPath; }

    static constexpr size_t kMaxValueLength = 4095;

private:
    std::string m_strIniPath;
};
