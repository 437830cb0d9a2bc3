// The events file's 8-bit and 16-bit strings against UTF-8 in memory.
#include "Windows1252.h"

#include <gtest/gtest.h>

namespace {

// Builds a string holding every byte value from 0 to 255 once and converts it to UTF-8 and back.
// The UTF-8 must be valid and the return must match byte for byte, so the mapping can neither drop
// nor merge any byte.
TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Windows1252, KnownCharacters) {
    struct SCase {
        const char* pszBytes;
        const char* pszUtf8;
    };
    // Each pair is checked in both directions, so the mapping must be one-to-one for all of them;
    // the CR LF case shows that line endings pass through unchanged.
    const SCase cases[] = {
        {"\x80", "\u20ac"}, {"\x85", "\u2026"}, {"\x93\x94", "\u201c\u201d"}, {"\xE9", "\u00e9"},
        {"\xFF", "\u00ff"}, {"\x9F", "\u0178"}, {"\x81", "\u0081"},           {"a\r\nb", "a\r\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.pszBytes), c.pszUtf8);
        EXPECT_EQ(Utf8ToCp1252(c.pszUtf8), c.pszBytes);
    }
}

// Each input must give std::nullopt rather than a partial string. The inputs are either characters
// that have no 8-bit byte, alone or between convertible letters, or byte sequences that are not
// well-formed UTF-8.
TEST(Windows1252, CharactersWithoutAByteAreReported) {
    for (const char* psz : {"\u2192", "a\u65e5b", "\U0001F600", "\u0100", "\xC3", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_EQ(Utf8ToCp1252(psz), std::nullopt) << psz;
}

// The sample includes a character that needs a surrogate pair, so the pair path is covered in both
// directions.
TEST(Windows1252, Utf16) {
    EXPECT_EQ(Utf8ToUtf16("A\u00e9\u20ac\U0001F600"), u"A\u00e9\u20ac\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"A\u00e9\u20ac\U0001F600"), "A\u00e9\u20ac\U0001F600");
    // Unpaired surrogates become the replacement character instead of invalid UTF-8.
    const std::u16string lone = {u'x', static_cast<char16_t>(0xD800), u'y', static_cast<char16_t>(0xDC00)};
    EXPECT_EQ(Utf16ToUtf8(lone), "x\uFFFDy\uFFFD");
}

// The expected text is what follows the existing "ab". A failing input leaves out exactly "ab", so
// even a convertible prefix such as "ok then " is not appended; the empty input succeeds and
// appends nothing.
TEST(Windows1252, AppendingKeepsWhatWasThereAndTakesNothingOnFailure) {
    struct SCase {
        const char* pszUtf8;
        bool bOk;
        std::string expected; // appended after "ab"
    };
    for (const SCase& c : {SCase{"plain text", true, "plain text"},
                           SCase{"caf\u00e9 \u20ac\u2122 end", true, "caf\xE9 \x80\x99 end"},
                           SCase{"\u00ff\u0081x", true, "\xFF\x81x"}, SCase{"ok then \u65e5", false, ""},
                           SCase{"bad \xC3", false, ""}, SCase{"", true, ""}}) {
        SCOPED_TRACE(c.pszUtf8);
        std::string out = "ab";
        EXPECT_EQ(AppendCp1252(out, c.pszUtf8), c.bOk);
        EXPECT_EQ(out, "ab" + c.expected);
        // Only the texts that pass unchanged are plain ASCII.
        EXPECT_EQ(IsAscii(c.pszUtf8), c.bOk && c.expected == c.pszUtf8);
    }
}

} // namespace
