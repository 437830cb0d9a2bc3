#include "CModuleLoader.h"

#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

#ifndef ZELTO_MODULE_RELDIR
#define ZELTO_MODULE_RELDIR "../lib/zelto/modules"
#endif

std::vector<std::string> CModuleLoader::Candidates(const std::string& strExeDir, const char* pszFileName) {
    // Only an absolute folder: a relative one (or none, when the executable's path is unknown) would be
    // looked up in the working folder, where a planted library would run as the user.
    if (strExeDir.empty() || strExeDir.front() != '/')
        return {};
    return {strExeDir + pszFileName, strExeDir + ZELTO_MODULE_RELDIR "/" + pszFileName};
}

QFunctionPointer CModuleLoader::Resolve(const std::vector<std::string>& arrFiles, const char* pszEntry) {
    QString strWhy = "not found";
    for (const std::string& strFile : arrFiles) {
        const QString strPath = QString::fromStdString(strFile);
        if (!QFileInfo(strPath).isFile())
            continue;
        QLibrary lib(strPath);
        if (QFunctionPointer fn = lib.resolve(pszEntry))
            return fn; // QLibrary leaves the module loaded when it goes out of scope
        strWhy = lib.errorString();
        lib.unload();
    }
    const std::string strFirst = arrFiles.empty() ? std::string() : arrFiles.front();
    std::fprintf(stderr, "module %s: %s\n", strFirst.c_str(), qPrintable(strWhy));
    return nullptr;
}
