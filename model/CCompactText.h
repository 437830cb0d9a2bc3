// An owned text of four bytes: 0 when empty, else the handle of one small-block pool block holding the
// length and the bytes (a long text: its length and the address of its own heap block). No closing NUL:
// the bytes are read as a view.
// Events keep three texts each, and a list holds up to a few hundred thousand events, so the 32 bytes of
// a std::string and its separate buffer would dominate memory. Texts that many events hold alike (their
// tags) may share one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class CCompactText {
public:
    CCompactText() noexcept = default;
    explicit CCompactText(std::string_view s);
    CCompactText(const CCompactText& other);
    CCompactText(CCompactText&& other) noexcept : m_nBlock(other.m_nBlock) { other.m_nBlock = 0; }
    // Takes any text (std::string, a literal, a view), also one that lies inside this text.
    CCompactText& operator=(std::string_view s);
    CCompactText& operator=(const CCompactText& other);
    CCompactText& operator=(CCompactText&& other) noexcept;
    ~CCompactText();

    // Takes s as a text that many hold alike: every text taken this way with the same bytes shares one
    // block while any of them holds it (a copy gets a block of its own). Texts of more than kMaxShared
    // bytes, and any once too many different ones are shared, get a block of their own as by operator=.
    void AssignShared(std::string_view s);
    static constexpr std::size_t kMaxShared = 248;

    bool empty() const noexcept { return m_nBlock == 0; }
    std::size_t size() const noexcept;
    // The first of size() bytes; not NUL-terminated.
    const char* data() const noexcept;
    // No bounds check, as std::string's.
    char operator[](std::size_t i) const noexcept { return data()[i]; }
    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    void clear() noexcept;
    void swap(CCompactText& other) noexcept;

    bool operator==(const CCompactText& other) const noexcept { return view() == other.view(); }
    friend bool operator==(const CCompactText& a, std::string_view b) noexcept { return a.view() == b; }

private:
    // Block: a length byte below 0xFE, then the bytes; or 0xFE, the length byte, two unused bytes, four
    // bytes counting the texts that share it, then the bytes; or 0xFF, four length bytes and the address
    // of a heap block with the bytes.
    std::uint32_t m_nBlock = 0;
};

std::ostream& operator<<(std::ostream& os, const CCompactText& text);
