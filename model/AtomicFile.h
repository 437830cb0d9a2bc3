// Whole-file replacement that a crash or a full disk cannot leave half written.
#pragma once

#include <functional>
#include <string>

class CFileStamp;

// Writes data to a temporary file beside strPath, flushes it to disk and renames it over strPath (over the
// file a symbolic link points at, when strPath is one, even a dangling one: the link stays), keeping the old
// file's permissions (a new file is made readable and writable by its owner only). Only a regular file or
// a name not yet taken is replaced. On failure the old file is untouched, the temporary file is removed,
// pWhy (when given) receives the reason, the system's ("No space left on device", "Read-only file system")
// or what stands at the name ("a folder, not a regular file"), and the result is false. A successful
// save also removes what earlier saves of the same file left when they were cut off
// (RemoveStaleTemporaries).
bool ReplaceFileAtomically(const std::string& strPath, const std::string& data, std::string* pWhy = nullptr);
// The same with the content written by fnWrite to the temporary file's descriptor (false: it failed, errno
// says why). pWritten, when given, receives on success the stamp of the file now at strPath, taken from the
// written file itself (not from the path, which another writer may already have replaced again).
bool ReplaceFileAtomically(const std::string& strPath, const std::function<bool(int fd)>& fnWrite,
                           CFileStamp* pWritten = nullptr, std::string* pWhy = nullptr);

// The temporary file of a save of strTarget by process nPid, try nTry (0-99): strTarget + ".tmpPID-TRY".
std::string TemporaryFileName(const std::string& strTarget, long nPid, int nTry);

// A temporary file last written this many seconds before the file its save replaces is old enough to be
// removed when no process of its PID runs here. A running save rewrites its file's time with every
// write, and its quiet end (flush and rename) takes seconds; the bound also covers a save from another
// machine's process sharing the folder, which this machine cannot see, and such a save whose file is
// removed fails at its rename with the old file whole, so a wrong guess loses nothing.
constexpr long kStaleTemporaryAge = 600;

// Removes, in the folder of strTarget, this system's temporary files of saves of strTarget that never
// finished: only names made by TemporaryFileName, only regular files of this user, only when last written
// more than kStaleTemporaryAge seconds before nNow (a file time, seconds) and no process with the PID in
// the name runs on this machine. Returns how many it removed.
int RemoveStaleTemporaries(const std::string& strTarget, long long nNow);
