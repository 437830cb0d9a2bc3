// Notes keep the CR LF of the events file and show one line break in a text field.
#include "NoteLineBreaks.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteLineBreaks, StoredAndShownForms) {
    const struct {
        const char* pszStored;
        const char* pszShown;
    } arrCases[] = {
        {"", ""},
        {"one line", "one line"},
        {"Line one\r\nLine two", "Line one\nLine two"},
        {"\r\n\r\nafter two empty lines\r\n", "\n\nafter two empty lines\n"},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszStored);
        EXPECT_EQ(NoteForDisplay(c.pszStored), c.pszShown);
        EXPECT_EQ(NoteForStorage(c.pszShown), c.pszStored);
    }
    // A CR LF already typed is not doubled; a lone CR is no line break of ours.
    EXPECT_EQ(NoteForStorage("a\r\nb\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(NoteForDisplay("a\rb\n\r"), "a\rb\n\r");
}

TEST(NoteLineBreaks, AnUntouchedNoteKeepsItsBytes) {
    const struct {
        const char* pszStored;
        const char* pszTyped;
        const char* pszResult;
    } arrCases[] = {
        {"Line one\r\nLine two", "Line one\nLine two", "Line one\r\nLine two"}, // shown and left
        {"bare\nLF from elsewhere", "bare\nLF from elsewhere", "bare\nLF from elsewhere"},
        {"lone\rCR", "lone\rCR", "lone\rCR"},
        {"Line one\r\nLine two", "Line one\nLine 2", "Line one\r\nLine 2"}, // edited: CR LF
        {"bare\nLF", "bare\nLF!", "bare\r\nLF!"},
        {"", "typed\nin two lines", "typed\r\nin two lines"},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszTyped);
        EXPECT_EQ(NoteAfterForm(c.pszStored, c.pszTyped), c.pszResult);
    }
}

} // namespace
