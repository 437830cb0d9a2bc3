// What tells one state of a file on disk from another: its identity (device and inode), its size and its
// modification time to the nanosecond. Taken when a file is read or written, compared before the next
// write, so that a writer can see that another program changed the file meanwhile.
#pragma once

#include <cstdint>
#include <string>

class CFileStamp {
public:
    // The stamp of "no file there": what a path that names nothing has.
    CFileStamp() = default;

    // The stamp of the file strPath names (the file a symbolic link points at); no file: the default stamp.
    static CFileStamp OfPath(const std::string& strPath);
    // The stamp of an open file; a descriptor that fstat refuses gives the default stamp.
    static CFileStamp OfDescriptor(int fd);

    bool Exists() const { return m_bExists; }
    // True when strPath now names a file other than the one stamped: replaced (another inode or device),
    // rewritten (size or modification time), removed, or created where there was none. A rewrite of the
    // same size within one tick of the file system's clock goes unseen.
    bool ChangedOnDisk(const std::string& strPath) const { return OfPath(strPath) != *this; }

    bool operator==(const CFileStamp&) const = default;

private:
    bool m_bExists = false;
    std::uint64_t m_nDevice = 0;
    std::uint64_t m_nInode = 0;
    std::int64_t m_nSize = 0;
    std::int64_t m_nModifiedSec = 0;
    std::int64_t m_nModifiedNsec = 0;

    friend struct SFileStampAccess;
};
