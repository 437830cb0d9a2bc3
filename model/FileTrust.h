// Whether a file's content is the user's own: only then may the programs it names be started.
#pragma once

#include <string>

// "" when the file (through any symbolic link) and the folder it lies in are owned by this user or by
// root and neither is writable by group or others; else a short reason in English, such as "the file is
// writable by other users". A file that does not exist gives "the file cannot be read".
std::string WhyOthersCanChange(const std::string& strPath);
