// Records every start request and answers from a script (success, 42, by default).
#pragma once

#include "IShell.h"

#include <map>
#include <string>
#include <vector>

class FakeShell final : public IShell {
public:
    struct SCall {
        std::string strPath;
        std::string strWorkDir; // empty for StartDetached
        bool bDetached;
    };

    int Execute(const std::string& strPath, const std::string& strWorkDir) override {
        m_arrCalls.push_back({strPath, strWorkDir, false});
        const auto it = m_mapResults.find(strPath);
        return it == m_mapResults.end() ? SE_OK : it->second;
    }
    bool StartDetached(const std::string& strExe) override {
        m_arrCalls.push_back({strExe, "", true});
        return m_mapResults.count(strExe) == 0;
    }

    // Execute(strPath) answers nResult; StartDetached(strPath) then fails.
    void Result(const std::string& strPath, int nResult) { m_mapResults[strPath] = nResult; }

    std::vector<SCall> m_arrCalls;
    std::map<std::string, int> m_mapResults;
};
