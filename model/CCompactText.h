// An owned text the size of one pointer: null when empty, else one heap block holding the length,
// the bytes and a closing NUL. Events keep three texts each, and a list holds up to a few hundred
// thousand events, so the 32 bytes of a std::string and its separate buffer would dominate memory.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

class CCompactText {
public:
    CCompactText() noexcept = default;
    explicit CCompactText(std::string_view s);
    CCompactText(const CCompactText& other);
    CCompactText(CCompactText&& other) noexcept : m_pBlock(other.m_pBlock) { other.m_pBlock = nullptr; }
    // Takes any text (std::string, a literal, a view), also one that lies inside this text.
    CCompactText& operator=(std::string_view s);
    CCompactText& operator=(const CCompactText& other);
    CCompactText& operator=(CCompactText&& other) noexcept;
    ~CCompactText();

    bool empty() const noexcept { return m_pBlock == nullptr; }
    std::size_t size() const noexcept;
    const char* data() const noexcept;
    // NUL-terminated; "" when empty.
    const char* c_str() const noexcept { return data(); }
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
    // Block: a length byte below 0xFF, or 0xFF and four length bytes; then the bytes and a NUL.
    char* m_pBlock = nullptr;
};

std::ostream& operator<<(std::ostream& os, const CCompactText& text);
