// Opening the programs' own files (the events file, the settings file) so that whatever stands at their
// name, a named pipe, a device, a socket or a folder, is refused at once instead of blocking or being read.
#pragma once

#include <string>
#include <sys/types.h>

// "" for a regular file; else what the mode's type is, as "a named pipe", "a folder",
// "a character device", "a block device", "a socket".
std::string FileKindName(mode_t mode);

// The system's text for an error number ("No space left on device"); "an unknown error" for 0.
std::string SystemReason(int nErrno);

// Opens strPath (through symbolic links) with nFlags (O_RDONLY, or O_WRONLY with O_CREAT and no O_TRUNC)
// without ever blocking: a path that names anything but a regular file is refused before it is opened,
// and again by the opened file's own type. Returns the descriptor (close-on-exec, blocking again), or -1
// with strWhy set to what the file is ("a named pipe, not a regular file") or the system's reason
// ("Permission denied"). A created file gets nMode.
int OpenRegularFile(const std::string& strPath, int nFlags, std::string& strWhy, mode_t nMode = 0600);

// Why strPath cannot serve as a regular file when it names something: "" when it names nothing or a
// regular file; else as OpenRegularFile's strWhy. Only looks (stat), never opens.
std::string WhyNotRegularFile(const std::string& strPath);

// The name strPath ends at after its symbolic links are followed, even when that last name does not exist
// yet (a dangling link names the file a save creates); strPath itself when it is no link. Relative link
// targets count from the link's folder. Gives up after kMaxLinkHops links (a loop) and gives the last name.
std::string ResolveLinks(const std::string& strPath);
constexpr int kMaxLinkHops = 40;
