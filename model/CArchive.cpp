/*
 * Encodes and decodes the archive's bytes. Writes go through Put into m_strOut, which either grows
 * in memory or, with a descriptor, is drained by Flush whenever kStreamBuffer bytes collect. Reads
 * go through m_in, which is either the caller's bytes or a window over m_strIn that Fill moves
 * along the file. Every reader calls Need before touching bytes, so a short or damaged input
 * throws CArchiveException instead of reading past the end. Writing and reading tags advance one
 * shared index counter in the same steps, so the 0x8001 back reference a store writes is the index
 * a load expects. A streaming store must end with Flush, or its last buffered bytes are never
 * written.
 */
#include "CArchive.h"

#include "Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr char kClassName[] = "CEvent";
constexpr std::uint16_t kSchema = 0;
} // namespace

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(std::string_view bytes) : m_mode(load), m_in(bytes) {}

CArchive::CArchive(EMode mode, int fd, std::uint64_t nFileSize)
    : m_mode(mode), m_fd(fd), m_nFileSize(nFileSize) {
    // The 256 spare bytes let a small write that crosses kStreamBuffer land without a resize. For
    // example, m_nOut 65534 plus 4 bytes goes to PutSlow, fits, and then triggers Flush.
    if (mode == store)
        m_strOut.resize(kStreamBuffer + 256);
}

void CArchive::PutSlow(const char* p, size_t n) {
    // Grows to at least double, at least enough for n, and at least 256, so the first put into an
    // empty in-memory archive does not resize again at once.
    if (n > m_strOut.size() - m_nOut)
        m_strOut.resize(std::max({m_strOut.size() * 2, m_nOut + n, size_t{256}}));
    std::memcpy(m_strOut.data() + m_nOut, p, n);
    m_nOut += n;
    // Writing out at the threshold keeps a streaming store's memory at about one buffer plus the
    // last put.
    if (m_fd >= 0 && m_nOut >= kStreamBuffer)
        Flush();
}

std::string CArchive::ReleaseBuffer() {
    m_strOut.resize(m_nOut);
    m_nOut = 0;
    return std::move(m_strOut);
}

void CArchive::Reserve(size_t n) {
    if (m_strOut.size() < n)
        m_strOut.resize(n);
}

bool CArchive::Flush() {
    if (m_fd < 0)
        return true;
    size_t nDone = 0;
    while (!m_bWriteFailed && nDone < m_nOut) {
        const ssize_t n = ::write(m_fd, m_strOut.data() + nDone, m_nOut - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 counts as a failure, which ends the loop instead of retrying
        // forever. Once set, every later Flush drops its bytes and returns false.
        if (n <= 0)
            m_bWriteFailed = true; // the rest is dropped: the save as a whole has failed
        else
            nDone += static_cast<size_t>(n);
    }
    // Reset even on failure, so later puts reuse the buffer from its start.
    m_nOut = 0;
    return !m_bWriteFailed;
}

void CArchive::WriteByte(std::uint8_t n) {
    const char c = static_cast<char>(n);
    Put(&c, 1);
}

void CArchive::WriteUInt16(std::uint16_t n) {
    const char b[2] = {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
    Put(b, 2);
}

void CArchive::WriteUInt32(std::uint32_t n) {
    const char b[4] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
    Put(b, 4);
}

void CArchive::WriteInt32(std::int32_t n) {
    WriteUInt32(static_cast<std::uint32_t>(n));
}

void CArchive::WriteCount(std::uint32_t n) {
    // 0xFFFF itself takes the long form because the reader treats it as the escape: 65534 is
    // written FE FF, and 65535 is FF FF FF FF 00 00.
    if (n < 0xFFFF) {
        WriteUInt16(static_cast<std::uint16_t>(n));
    } else {
        WriteUInt16(0xFFFF);
        WriteUInt32(n);
    }
}

void CArchive::WriteLength(std::uint32_t n) {
    // 0xFFFE and 0xFFFF after the FF byte mean the wide marker and the 32-bit form, so 16 bits
    // hold only values below 0xFFFE. For example, 300 is written FF 2C 01.
    if (n < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteUInt16(static_cast<std::uint16_t>(n));
    } else {
        WriteByte(0xFF);
        WriteUInt16(0xFFFF);
        WriteUInt32(n);
    }
}

void CArchive::WriteString(std::string_view strUtf8) {
    // Plain ASCII is the same bytes in both encodings: no converted copy.
    if (IsAscii(strUtf8)) {
        WriteLength(static_cast<std::uint32_t>(strUtf8.size()));
        Put(strUtf8.data(), strUtf8.size());
        return;
    }
    // The scratch buffer is reused across texts, so its capacity stays and a converted text costs
    // no new allocation.
    m_strScratch.clear();
    if (AppendCp1252(m_strScratch, strUtf8)) {
        WriteLength(static_cast<std::uint32_t>(m_strScratch.size()));
        Put(m_strScratch.data(), m_strScratch.size());
        return;
    }
    // A character Windows-1252 cannot hold: keep it in the wide form the reader accepts.
    const std::u16string wide = Utf8ToUtf16(strUtf8);
    // This produces the bytes FF FE FF, then the count of UTF-16 units, then each unit
    // little-endian.
    WriteByte(0xFF);
    WriteUInt16(0xFFFE);
    WriteLength(static_cast<std::uint32_t>(wide.size()));
    for (const char16_t u : wide)
        WriteUInt16(u);
}

void CArchive::WriteStringOf(std::initializer_list<std::string_view> parts) {
    size_t nTotal = 0;
    bool bAscii = true;
    for (const std::string_view part : parts) {
        nTotal += part.size();
        bAscii = bAscii && (part.empty() || IsAscii(part));
    }
    if (bAscii) {
        WriteLength(static_cast<std::uint32_t>(nTotal));
        for (const std::string_view part : parts)
            if (!part.empty())
                Put(part.data(), part.size());
        return;
    }
    // The encoding depends on the whole text, so non-ASCII parts are joined and go through
    // WriteString.
    std::string strJoined;
    strJoined.reserve(nTotal);
    for (const std::string_view part : parts)
        strJoined.append(part);
    WriteString(strJoined);
}

void CArchive::WriteEventTag() {
    // The first event names its class, which takes index 1 from the shared counter. Every later
    // event refers to it as 0x8000 | 1.
    if (m_nEventClassIndex == 0) {
        WriteUInt16(kNewClassTag);
        WriteUInt16(kSchema);
        WriteUInt16(sizeof(kClassName) - 1);
        Put(kClassName, sizeof(kClassName) - 1);
        m_nEventClassIndex = m_nNextIndex++;
    } else {
        WriteUInt16(static_cast<std::uint16_t>(kClassTag | m_nEventClassIndex));
    }
    ++m_nNextIndex; // the object's own index, counted but never written
}

size_t CArchive::Remaining() const {
    if (m_fd < 0)
        return m_in.size() - m_nPos;
    // The file offset already consumed is the window's start plus the position in it. Past the
    // size the caller gave, the result is 0 rather than wrapping.
    const std::uint64_t nConsumed = m_nWindowStart + m_nPos;
    return nConsumed >= m_nFileSize ? 0 : static_cast<size_t>(m_nFileSize - nConsumed);
}

bool CArchive::AtEnd() {
    return m_nPos == m_in.size() && !Fill(1);
}

bool CArchive::Fill(size_t n) {
    if (m_fd < 0 || m_mode != load)
        return false;
    // A length beyond the buffer that the file cannot hold is damage: nothing is allocated for it.
    if (n > kStreamBuffer && n > Remaining())
        return false;
    // Keep the unread tail at the front, then read as much as the buffer holds.
    const size_t nHave = m_in.size() - m_nPos;
    if (nHave > 0 && m_nPos > 0)
        std::memmove(m_strIn.data(), m_in.data() + m_nPos, nHave);
    // Advancing the window start by the consumed bytes keeps Remaining true to the file offset.
    m_nWindowStart += m_nPos;
    m_nPos = 0;
    // The buffer is at least n bytes, so a string longer than kStreamBuffer is held whole.
    m_strIn.resize(std::max(kStreamBuffer, n));
    size_t nFilled = nHave;
    while (nFilled < m_strIn.size()) {
        const ssize_t r = ::read(m_fd, m_strIn.data() + nFilled, m_strIn.size() - nFilled);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw CArchiveReadError("events file could not be read", errno);
        if (r == 0)
            break;
        nFilled += static_cast<size_t>(r);
        if (nFilled >= n)
            break; // enough for now: a pipe or a short read refills at the next need
    }
    // Rebinding is required because the resize may have moved m_strIn's storage.
    m_in = std::string_view(m_strIn.data(), nFilled);
    return nFilled >= n;
}

std::uint8_t CArchive::ReadByte() {
    Need(1);
    return static_cast<std::uint8_t>(m_in[m_nPos++]);
}

std::uint16_t CArchive::ReadUInt16() {
    Need(2);
    const unsigned char* p = At();
    m_nPos += 2;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t CArchive::ReadCount() {
    const std::uint16_t n = ReadUInt16();
    // 0xFFFF escapes to a following 32-bit count, mirroring WriteCount.
    return n != 0xFFFF ? n : ReadUInt32();
}

std::uint32_t CArchive::ReadLength() {
    const std::uint8_t b = ReadByte();
    if (b < 0xFF)
        return b;
    const std::uint16_t w = ReadUInt16();
    if (w < 0xFFFE)
        return w;
    if (w == 0xFFFF)
        return ReadUInt32();
    // A well-formed wide string is caught by ReadString's peek before its length is read, so
    // reaching this point means damaged input.
    throw CArchiveException("unexpected wide-string marker");
}

std::string CArchive::ReadString() {
    std::string s;
    ReadString(s);
    return s;
}

void CArchive::ReadString(std::string& strUtf8) {
    // Peek for the wide marker FF FE FF before taking an ordinary length.
    if ((m_in.size() - m_nPos >= 3 || Fill(3)) && At()[0] == 0xFF && At()[1] == 0xFE && At()[2] == 0xFF) {
        m_nPos += 3;
        const std::uint32_t nChars = ReadLength();
        // Need runs before At() is taken because it may refill and move the buffer, and the loop
        // below relies on all nChars units being present.
        Need(static_cast<size_t>(nChars) * 2);
        std::u16string wide;
        wide.reserve(nChars);
        for (const unsigned char* p = At(); wide.size() < nChars; p += 2)
            wide += static_cast<char16_t>(p[0] | (p[1] << 8));
        m_nPos += static_cast<size_t>(nChars) * 2;
        strUtf8 = Utf16ToUtf8(wide);
        return;
    }
    const std::uint32_t n = ReadLength();
    Need(n);
    // The view points into the buffer, so it is converted before any further read can refill it.
    const std::string_view bytes = m_in.substr(m_nPos, n);
    m_nPos += n;
    if (IsAscii(bytes))
        strUtf8.assign(bytes);
    else
        strUtf8 = Cp1252ToUtf8(bytes);
}

void CArchive::ReadEventTag() {
    const std::uint16_t tag = ReadUInt16();
    std::uint32_t nClassIndex = 0;
    if (tag == kNewClassTag) {
        if (ReadUInt16() != kSchema)
            throw CArchiveException("unknown schema");
        const std::uint16_t nLen = ReadUInt16();
        Need(nLen);
        const std::string_view name = m_in.substr(m_nPos, nLen);
        m_nPos += nLen;
        // Only CEvent is accepted; the name is compared against exactly nLen bytes.
        if (name != kClassName)
            throw CArchiveException("unknown class");
        m_nEventClassIndex = m_nNextIndex++;
        nClassIndex = m_nEventClassIndex;
    } else if (tag & kClassTag) {
        nClassIndex = tag & ~kClassTag;
    } else {
        // Null objects and second references to one object have no place in an owning list; the 32-bit
        // tag form is only written for class indexes past 0x7FFE, and the one class here is always 1.
        throw CArchiveException("null or repeated object");
    }
    // A back reference that comes before the class was named fails here, since the class index is
    // still 0.
    if (m_nEventClassIndex == 0 || nClassIndex != m_nEventClassIndex)
        throw CArchiveException("unknown class index");
    // This counts the object's own index, as WriteEventTag does, so later indexes agree.
    ++m_nNextIndex;
}
