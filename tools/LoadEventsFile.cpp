#include "LoadEventsFile.h"

#include "CEventDocument.h"
#include "CFileStamp.h"
#include "CStderrSink.h"

#include <cerrno>
#include <sys/stat.h>

bool LoadEvents(const std::string& strPath, CEventDocument& doc, bool bMissingOk) {
    struct stat st {};
    if (bMissingOk && ::stat(strPath.c_str(), &st) != 0 && errno == ENOENT) {
        doc.SetPathName(strPath);
        doc.SetFileStamp(CFileStamp()); // no file: a save refuses when one appeared meanwhile
        return true;
    }
    CStderrSink sink;
    return doc.OnOpenDocument(strPath, sink);
}
