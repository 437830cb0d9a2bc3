/*
 * Reads the events file for the commands that change it, telling apart a missing file, an empty
 * file and a readable one. In the first two cases it only sets the path and the file stamp;
 * otherwise it opens the document, which reports problems through a stderr sink.
 */
#include "LoadEventsFile.h"

#include "CEventDocument.h"
#include "CFileStamp.h"
#include "CStderrSink.h"

#include <filesystem>
#include <iostream>

bool LoadEvents(const std::string& strPath, CEventDocument& doc, bool bMissingOk) {
    std::error_code ec;
    const auto nSize = std::filesystem::file_size(strPath, ec);
    if (ec) {
        // file_size failed. When bMissingOk holds and the file truly does not exist, the document
        // starts empty; any other failure, such as a missing permission or a missing file with
        // bMissingOk false, is refused.
        if (bMissingOk && !std::filesystem::exists(strPath, ec)) {
            doc.SetPathName(strPath);
            doc.SetFileStamp(CFileStamp()); // no file: a save refuses when one appeared meanwhile
            return true;
        }
        std::cerr << "zeltoctl: cannot read " << strPath << '\n';
        return false;
    }
    // An empty file is taken as two empty lists, keeping its current stamp, rather than being
    // handed to the parser.
    if (nSize == 0) {
        doc.SetPathName(strPath);
        doc.SetFileStamp(CFileStamp::OfPath(strPath));
        return true;
    }
    CStderrSink sink;
    return doc.OnOpenDocument(strPath, sink);
}
