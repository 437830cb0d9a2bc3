// Whole-file replacement that a crash or a full disk cannot leave half written.
#pragma once

#include <functional>
#include <string>

class CFileStamp;

// Writes data to a temporary file beside strPath, flushes it to disk and renames it over strPath (the
// file a symbolic link points at, when strPath is one), keeping the old file's permissions
// (a new file is made readable and writable by its owner only). On failure
// the old file is untouched, the temporary file is removed and the result is false.
bool ReplaceFileAtomically(const std::string& strPath, const std::string& data);
// The same with the content written by fnWrite to the temporary file's descriptor (false: it failed).
// pWritten, when given, receives on success the stamp of the file now at strPath, taken from the written
// file itself (not from the path, which another writer may already have replaced again).
bool ReplaceFileAtomically(const std::string& strPath, const std::function<bool(int fd)>& fnWrite,
                           CFileStamp* pWritten = nullptr);
