/*
 * Converts between Windows-1252 bytes, UTF-8 and UTF-16. Bytes below 0x80 are the same ASCII in
 * all three, bytes 0xA0..0xFF equal their code point, and bytes 0x80..0x9F go through kHigh in
 * both directions. AppendUtf8 is the shared encoder and NextUtf8 the strict decoder that the
 * converters build on. IsAscii is a fast path that lets plain text pass unchanged.
 */
#include "Windows1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Code points of bytes 0x80..0x9F; the rest of the range equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

// Standard UTF-8 of one to four bytes chosen by range: U+00E9 gives 0xC3 0xA9, and U+4E2D gives
// 0xE4 0xB8 0xAD.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one character at i and moves i past it; nullopt on a malformed sequence (i moves one byte).
std::optional<char32_t> NextUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int nMore = 0;
    char32_t c = 0;
    char32_t cMin = 0;
    if ((b0 & 0xE0) == 0xC0) {
        nMore = 1, c = b0 & 0x1F, cMin = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        nMore = 2, c = b0 & 0x0F, cMin = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        nMore = 3, c = b0 & 0x07, cMin = 0x10000;
    } else {
        ++i;
        return std::nullopt;
    }
    // The lead byte needs nMore continuation bytes inside the text, so a sequence cut off at the
    // end fails here.
    if (i + static_cast<size_t>(nMore) >= s.size()) {
        ++i;
        return std::nullopt;
    }
    for (int k = 1; k <= nMore; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (0xC0 0x80 decodes to 0, below cMin 0x80), values past U+10FFFF, and
    // UTF-16 surrogate halves.
    if (c < cMin || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    // Only a complete, valid sequence moves i past all its bytes. Each failure moves one byte, so
    // callers resume at the next byte.
    i += nMore + 1;
    return c;
}

} // namespace

bool IsAscii(std::string_view s) {
    // Eight bytes at a time: most notes are plain ASCII and this runs for each of them.
    const char* p = s.data();
    const char* const pEnd = p + s.size();
    // memcpy avoids an unaligned load, and any byte with its top bit set makes the masked word
    // nonzero.
    for (; pEnd - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ULL)
            return false;
    }
    for (; p < pEnd; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

std::string Cp1252ToUtf8(std::string_view strBytes) {
    if (IsAscii(strBytes))
        return std::string(strBytes);
    std::string out;
    // Each byte at or above 0x80 becomes two or three UTF-8 bytes, so the reserve is only a guess
    // for mostly ASCII text.
    out.reserve(strBytes.size() + strBytes.size() / 2);
    for (const char ch : strBytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out.push_back(ch);
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

bool AppendCp1252(std::string& out, std::string_view strUtf8) {
    const size_t nStart = out.size();
    const size_t n = strUtf8.size();
    size_t i = 0;
    while (i < n) {
        // A run of ASCII is the same bytes in both: copied at once.
        size_t j = i;
        while (j < n && static_cast<unsigned char>(strUtf8[j]) < 0x80)
            ++j;
        out.append(strUtf8.data() + i, j - i);
        if ((i = j) == n)
            break;
        const auto c = NextUtf8(strUtf8, i);
        std::optional<char> b;
        // Code points 0xA0..0xFF are the same single byte. Any other code point is searched for in
        // kHigh's 32 entries, and one found there becomes 0x80 plus its index.
        if (c && *c >= 0xA0 && *c <= 0xFF) {
            b = static_cast<char>(*c);
        } else if (c) {
            for (size_t k = 0; k < kHigh.size() && !b; ++k)
                if (kHigh[k] == *c)
                    b = static_cast<char>(0x80 + k);
        }
        if (!b) {
            // On failure, out is cut back to its length on entry, so a partly converted text never
            // stays appended.
            out.resize(nStart);
            return false;
        }
        out += *b;
    }
    return true;
}

std::optional<std::string> Utf8ToCp1252(std::string_view strUtf8) {
    std::string out;
    out.reserve(strUtf8.size());
    if (!AppendCp1252(out, strUtf8))
        return std::nullopt;
    return out;
}

std::string Utf16ToUtf8(std::u16string_view str) {
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        const char32_t u = str[i];
        // A high surrogate followed by a low one forms one code point: 0xD83D 0xDE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < str.size() && str[i + 1] >= 0xDC00 &&
            str[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (str[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view strUtf8) {
    std::u16string out;
    out.reserve(strUtf8.size());
    size_t i = 0;
    while (i < strUtf8.size()) {
        // A malformed byte becomes U+FFFD, and NextUtf8 has already moved i one byte past it.
        const char32_t c = NextUtf8(strUtf8, i).value_or(kReplacement);
        // Code points above the 16-bit range are split into a surrogate pair, the reverse of
        // Utf16ToUtf8's joining.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// True only when every byte belongs to a complete sequence that NextUtf8 accepts; empty text is
// valid.
bool IsValidUtf8(std::string_view str) {
    size_t i = 0;
    while (i < str.size())
        if (!NextUtf8(str, i))
            return false;
    return true;
}
