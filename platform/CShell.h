// IShell on Linux: executables start directly through QProcess (never a shell), other files and
// folders open with the desktop's default application (QDesktopServices).
#pragma once

#include "IShell.h"

#include <functional>
#include <string>

class CShell final : public IShell {
public:
    // fnOpen opens a non-executable file or folder with the desktop; the default uses QDesktopServices.
    // Tests pass a recorder so no desktop application starts.
    explicit CShell(std::function<bool(const std::string&)> fnOpen = {});

    int Execute(const std::string& strPath, const std::string& strWorkDir) override;
    bool StartDetached(const std::string& strExe) override;

    // The result a path would get before anything is started: 2 or 3 when it does not exist,
    // 0 when it does. A path written with "\" that does not exist is tried with "/".
    static int CheckPath(std::string& strPath);

private:
    std::function<bool(const std::string&)> m_fnOpen;
};
