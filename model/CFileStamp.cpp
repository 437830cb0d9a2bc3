#include "CFileStamp.h"

#include <sys/stat.h>

// Fills a stamp from a stat result; a friend so that the constructor stays the "no file" one.
struct SFileStampAccess {
    static CFileStamp From(const struct stat& st) {
        CFileStamp stamp;
        stamp.m_bExists = true;
        stamp.m_nDevice = static_cast<std::uint64_t>(st.st_dev);
        stamp.m_nInode = static_cast<std::uint64_t>(st.st_ino);
        stamp.m_nSize = static_cast<std::int64_t>(st.st_size);
        stamp.m_nModifiedSec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
        stamp.m_nModifiedNsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
        return stamp;
    }
};

CFileStamp CFileStamp::OfPath(const std::string& strPath) {
    struct stat st {};
    if (::stat(strPath.c_str(), &st) != 0)
        return {};
    return SFileStampAccess::From(st);
}

CFileStamp CFileStamp::OfDescriptor(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return SFileStampAccess::From(st);
}
