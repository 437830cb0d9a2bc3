// Text conversions between the events file's 8-bit (Windows-1252) and 16-bit (UTF-16LE) strings and UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every byte maps to one character; the five bytes Windows-1252 leaves unassigned (81 8D 8F 90 9D)
// map to the C1 controls of the same value, so any byte string survives a round trip unchanged.
std::string Cp1252ToUtf8(std::string_view strBytes);

// The Windows-1252 bytes of a UTF-8 text, or nullopt when a character has no byte there
// (or the text is not valid UTF-8).
std::optional<std::string> Utf8ToCp1252(std::string_view strUtf8);
// The same appended to out; false (out as it was) when a character has no byte there.
bool AppendCp1252(std::string& out, std::string_view strUtf8);

// True when every byte is below 0x80: the same text in UTF-8 and in Windows-1252.
bool IsAscii(std::string_view str);

// UTF-16 code units <-> UTF-8; an unpaired surrogate or an invalid UTF-8 byte becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view str);
std::u16string Utf8ToUtf16(std::string_view strUtf8);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view str);
