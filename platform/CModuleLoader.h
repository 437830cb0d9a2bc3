// Finds and loads the programs' optional modules (shared libraries with one C entry point) when they are
// first needed. A module lies beside the programs in a build tree, or in the installed module folder
// named relative to the programs' folder; no folder from the environment is tried.
#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

class CModuleLoader {
public:
    // The files tried for module pszFileName, in order, for programs in strExeDir (ends in '/'); none
    // when strExeDir is not an absolute path.
    static std::vector<std::string> Candidates(const std::string& strExeDir, const char* pszFileName);

    // The entry point pszEntry of the first file that loads and has it (the module then stays loaded for
    // the life of the process); nullptr when none does, after one line on stderr saying why.
    static QFunctionPointer Resolve(const std::vector<std::string>& arrFiles, const char* pszEntry);
};
