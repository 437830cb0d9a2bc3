// The framework's archive: little-endian integers, counts, length-prefixed strings and the "CEvent" object
// tags of the events file, over an in-memory byte buffer or streamed through a fixed buffer from or to an
// open file.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// Thrown by a loading archive on damaged input; the document turns it into "Unexpected file format.".
class CArchiveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by a streaming load when the file itself cannot be read (not damage in its bytes).
class CArchiveReadError : public CArchiveException {
public:
    CArchiveReadError(const char* pszWhat, int nErrno) : CArchiveException(pszWhat), m_nErrno(nErrno) {}
    int Errno() const { return m_nErrno; } // the system's error number of the failed read
private:
    int m_nErrno;
};

class CArchive {
public:
    enum EMode { store, load };

    // A storing archive that collects bytes in Buffer().
    CArchive();
    // A loading archive over bytes the caller keeps alive.
    explicit CArchive(std::string_view bytes);
    // A streaming archive over an open descriptor the caller keeps open and closes. Loading reads through
    // a buffer of kStreamBuffer bytes (more only for a longer string), so a large file is never held
    // whole; nFileSize (from fstat) bounds counts and lengths before anything is allocated for them.
    // Storing collects up to kStreamBuffer bytes and writes them out; Flush() writes the rest.
    CArchive(EMode mode, int fd, std::uint64_t nFileSize = 0);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    static constexpr size_t kStreamBuffer = 64 * 1024;

    // Storing.
    void WriteByte(std::uint8_t n);
    void WriteUInt16(std::uint16_t n);
    void WriteUInt32(std::uint32_t n);
    void WriteInt32(std::int32_t n);
    // A list count: 16 bits below 0xFFFF, else FFFF and 32 bits.
    void WriteCount(std::uint32_t n);
    // A UTF-8 text: Windows-1252 bytes when every character fits, else the 16-bit form (FF FE FF ...).
    void WriteString(std::string_view strUtf8);
    // The parts written as one text, as WriteString of their concatenation, without building it when they
    // are plain ASCII (a note and its tags).
    void WriteStringOf(std::initializer_list<std::string_view> parts);
    // The tag before an event: the class name the first time in this archive, then 0x8001.
    void WriteEventTag();
    // The bytes stored so far (a streaming archive: those not yet written out).
    std::string_view Buffer() const { return {m_strOut.data(), m_nOut}; }
    // Hands the stored bytes over without a copy; the archive's buffer is left empty.
    std::string ReleaseBuffer();
    // Room for n bytes of output, so that a large document is not copied as the buffer grows.
    void Reserve(size_t n);
    // A streaming archive writes what it still holds; false when any write to the descriptor failed.
    bool Flush();

    // Loading; each throws CArchiveException when the bytes run out or do not fit the layout.
    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    // Inline: a record is mostly 32-bit integers, read with one bounds check each.
    std::uint32_t ReadUInt32() {
        Need(4);
        const unsigned char* p = At();
        m_nPos += 4;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint32_t ReadCount();
    // Accepts both the 8-bit and the 16-bit form; returns UTF-8.
    std::string ReadString();
    // The same into the caller's string, whose capacity is reused.
    void ReadString(std::string& strUtf8);
    // A loading archive's reusable text buffer, for a caller that reads one text after another through it.
    std::string& TextBuffer() { return m_strText; }
    // Reads an object tag and checks it introduces a new CEvent (a class tag, not a back reference or null).
    void ReadEventTag();
    // Bytes left to read (a streaming archive: as the file's size says).
    size_t Remaining() const;
    // No byte left; a streaming archive also looks for bytes beyond the size it was given.
    bool AtEnd();

    // Smallest size of one stored event after its tag: four integers, a one-byte length, two integers.
    static constexpr size_t kMinRecordBytes = 4 * 4 + 1 + 2 * 4;

private:
    void WriteLength(std::uint32_t n);
    // Most puts are a few bytes into room already there: that path is a copy and nothing else.
    void Put(const char* p, size_t n) {
        if (n <= m_strOut.size() - m_nOut && (m_fd < 0 || m_nOut + n < kStreamBuffer)) {
            std::memcpy(m_strOut.data() + m_nOut, p, n);
            m_nOut += n;
        } else {
            PutSlow(p, n);
        }
    }
    void PutSlow(const char* p, size_t n);
    std::uint32_t ReadLength();
    // Makes n bytes readable at m_nPos; false when the input ends first.
    bool Fill(size_t n);
    void Need(size_t n) {
        if (n > m_in.size() - m_nPos && !Fill(n))
            throw CArchiveException("archive ends early");
    }
    const unsigned char* At() const { return reinterpret_cast<const unsigned char*>(m_in.data()) + m_nPos; }

    EMode m_mode;
    std::string m_strOut; // storage; only its first m_nOut bytes are output
    size_t m_nOut = 0;
    std::string m_strScratch; // a text's Windows-1252 bytes before their length is written
    std::string_view m_in;    // the readable bytes: the caller's, or the filled part of m_strIn
    size_t m_nPos = 0;
    int m_fd = -1;                    // streaming when >= 0
    std::string m_strIn;              // a streaming load's buffer
    std::string m_strText;            // TextBuffer()
    std::uint64_t m_nFileSize = 0;    // a streaming load: the size its counts are checked against
    std::uint64_t m_nWindowStart = 0; // a streaming load: file offset of m_in[0]
    bool m_bWriteFailed = false;
    // Indexes as the framework counts them across the whole archive: classes and objects share one counter.
    std::uint32_t m_nNextIndex = 1;
    std::uint32_t m_nEventClassIndex = 0; // 0 while "CEvent" has not been named
};
