#include "CArchive.h"

#include "Windows1252.h"

namespace {
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr char kClassName[] = "CEvent";
constexpr std::uint16_t kSchema = 0;
} // namespace

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(std::string_view bytes) : m_mode(load), m_in(bytes) {}

void CArchive::WriteByte(std::uint8_t n) {
    m_strOut += static_cast<char>(n);
}

void CArchive::WriteUInt16(std::uint16_t n) {
    WriteByte(static_cast<std::uint8_t>(n & 0xFF));
    WriteByte(static_cast<std::uint8_t>(n >> 8));
}

void CArchive::WriteUInt32(std::uint32_t n) {
    WriteUInt16(static_cast<std::uint16_t>(n & 0xFFFF));
    WriteUInt16(static_cast<std::uint16_t>(n >> 16));
}

void CArchive::WriteInt32(std::int32_t n) {
    WriteUInt32(static_cast<std::uint32_t>(n));
}

void CArchive::WriteCount(std::uint32_t n) {
    if (n < 0xFFFF) {
        WriteUInt16(static_cast<std::uint16_t>(n));
    } else {
        WriteUInt16(0xFFFF);
        WriteUInt32(n);
    }
}

void CArchive::WriteLength(std::uint32_t n) {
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
    if (const auto bytes = Utf8ToCp1252(strUtf8)) {
        WriteLength(static_cast<std::uint32_t>(bytes->size()));
        m_strOut += *bytes;
        return;
    }
    // A character Windows-1252 cannot hold: keep it in the wide form the reader accepts.
    const std::u16string wide = Utf8ToUtf16(strUtf8);
    WriteByte(0xFF);
    WriteUInt16(0xFFFE);
    WriteLength(static_cast<std::uint32_t>(wide.size()));
    for (const char16_t u : wide)
        WriteUInt16(u);
}

void CArchive::WriteEventTag() {
    if (m_nEventClassIndex == 0) {
        WriteUInt16(kNewClassTag);
        WriteUInt16(kSchema);
        WriteUInt16(sizeof(kClassName) - 1);
        m_strOut.append(kClassName, sizeof(kClassName) - 1);
        m_nEventClassIndex = m_nNextIndex++;
    } else {
        WriteUInt16(static_cast<std::uint16_t>(kClassTag | m_nEventClassIndex));
    }
    ++m_nNextIndex; // the object's own index, counted but never written
}

void CArchive::Need(size_t n) const {
    if (n > Remaining())
        throw CArchiveException("archive ends early");
}

std::uint8_t CArchive::ReadByte() {
    Need(1);
    return static_cast<std::uint8_t>(m_in[m_nPos++]);
}

std::uint16_t CArchive::ReadUInt16() {
    const std::uint16_t lo = ReadByte();
    const std::uint16_t hi = ReadByte();
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::uint32_t CArchive::ReadUInt32() {
    const std::uint32_t lo = ReadUInt16();
    const std::uint32_t hi = ReadUInt16();
    return lo | (hi << 16);
}

std::int32_t CArchive::ReadInt32() {
    return static_cast<std::int32_t>(ReadUInt32());
}

std::uint32_t CArchive::ReadCount() {
    const std::uint16_t n = ReadUInt16();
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
    throw CArchiveException("unexpected wide-string marker");
}

std::string CArchive::ReadString() {
    // Peek for the wide marker FF FE FF before taking an ordinary length.
    if (Remaining() >= 3 && static_cast<std::uint8_t>(m_in[m_nPos]) == 0xFF &&
        static_cast<std::uint8_t>(m_in[m_nPos + 1]) == 0xFE &&
        static_cast<std::uint8_t>(m_in[m_nPos + 2]) == 0xFF) {
        m_nPos += 3;
        const std::uint32_t nChars = ReadLength();
        Need(static_cast<size_t>(nChars) * 2);
        std::u16string wide;
        wide.reserve(nChars);
        for (std::uint32_t i = 0; i < nChars; ++i)
            wide += static_cast<char16_t>(ReadUInt16());
        return Utf16ToUtf8(wide);
    }
    const std::uint32_t n = ReadLength();
    Need(n);
    const std::string_view bytes = m_in.substr(m_nPos, n);
    m_nPos += n;
    return Cp1252ToUtf8(bytes);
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
    if (m_nEventClassIndex == 0 || nClassIndex != m_nEventClassIndex)
        throw CArchiveException("unknown class index");
    ++m_nNextIndex;
}
