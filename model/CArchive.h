// The framework's archive over an in-memory byte buffer: little-endian integers, counts,
// length-prefixed strings and the "CEvent" object tags of the events file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Thrown by a loading archive on damaged input; the document turns it into "Unexpected file format.".
class CArchiveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CArchive {
public:
    enum EMode { store, load };

    // A storing archive that collects bytes in Buffer().
    CArchive();
    // A loading archive over bytes the caller keeps alive.
    explicit CArchive(std::string_view bytes);

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    // Storing.
    void WriteByte(std::uint8_t n);
    void WriteUInt16(std::uint16_t n);
    void WriteUInt32(std::uint32_t n);
    void WriteInt32(std::int32_t n);
    // A list count: 16 bits below 0xFFFF, else FFFF and 32 bits.
    void WriteCount(std::uint32_t n);
    // A UTF-8 text: Windows-1252 bytes when every character fits, else the 16-bit form (FF FE FF ...).
    void WriteString(std::string_view strUtf8);
    // The tag before an event: the class name the first time in this archive, then 0x8001.
    void WriteEventTag();
    const std::string& Buffer() const { return m_strOut; }
    // Room for n bytes of output, so that a large document is not copied as the buffer grows.
    void Reserve(size_t n) { m_strOut.reserve(n); }

    // Loading; each throws CArchiveException when the bytes run out or do not fit the layout.
    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32();
    std::uint32_t ReadCount();
    // Accepts both the 8-bit and the 16-bit form; returns UTF-8.
    std::string ReadString();
    // Reads an object tag and checks it introduces a new CEvent (a class tag, not a back reference or null).
    void ReadEventTag();
    size_t Remaining() const { return m_in.size() - m_nPos; }
    bool AtEnd() const { return m_nPos == m_in.size(); }

    // Smallest size of one stored event after its tag: four integers, a one-byte length, two integers.
    static constexpr size_t kMinRecordBytes = 4 * 4 + 1 + 2 * 4;

private:
    void WriteLength(std::uint32_t n);
    std::uint32_t ReadLength();
    void Need(size_t n) const;

    EMode m_mode;
    std::string m_strOut;
    std::string_view m_in;
    size_t m_nPos = 0;
    // Indexes as the framework counts them across the whole archive: classes and objects share one counter.
    std::uint32_t m_nNextIndex = 1;
    std::uint32_t m_nEventClassIndex = 0; // 0 while "CEvent" has not been named
};
