// The event record's packing of note, tags and frequency.
#include "CArchive.h"
#include "CEvent.h"

#include <gtest/gtest.h>

namespace {

// SplitNote cuts the stored note at the first "[Time=" or, with none, at the first "[Wave=";
// MergeNote joins note, time tag and wave tag back in that order.
TEST(CEvent, SplitNoteCutsAtTheFirstMarker) {
    struct SCase {
        const char* pszStored;
        const char* pszNote;
        const char* pszTime;
        const char* pszWave;
    };
    const SCase cases[] = {
        {"plain note", "plain note", "", ""},
        {"", "", "", ""},
        {"n[Time=07:30PM;010-x.wav]0", "n", "[Time=07:30PM;010-x.wav]0", ""},
        {"n[Wave=a.wav", "n", "", "[Wave=a.wav"},
        {"n[Time=07:30PM;010-x.wav]0[Wave=a.wav", "n", "[Time=07:30PM;010-x.wav]0", "[Wave=a.wav"},
        // The user's own "[Time=" starts the time tag: everything after it belongs to the tag.
        {"see [Time=soon] later[Time=01:00AM;000-]0", "see ", "[Time=soon] later[Time=01:00AM;000-]0", ""},
        // Without a time tag the user's own "[Wave=" does the same to the wave tag.
        {"a [Wave=b c[Wave=d.wav", "a ", "", "[Wave=b c[Wave=d.wav"},
        // Case matters: these are not markers.
        {"[time=x [WAVE=y", "[time=x [WAVE=y", "", ""},
    };
    // Each case is split and then merged again; the merge must give back the stored bytes, so no
    // split loses or moves a byte, even where the user's text holds a marker.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszStored);
        CEvent e;
        e.m_strNote = c.pszStored;
        e.SplitNote();
        EXPECT_EQ(e.m_strNote, c.pszNote);
        EXPECT_EQ(e.m_strTimeTag, c.pszTime);
        EXPECT_EQ(e.m_strWaveTag, c.pszWave);
        e.MergeNote();
        EXPECT_EQ(e.m_strNote, c.pszStored);
    }
}

TEST(CEvent, PackAndUnpackFrequency) {
    struct SCase {
        int nFrequency;
        int nCode;
        int nPacked;
    };
    // The packed values show the rule code * 10 + frequency, with FREQ_OTHER as 4: 1022 * 10 + 4 =
    // 10224; the other frequencies carry code 0 and pack to themselves.
    const SCase cases[] = {
        {FREQ_ONCE, 0, 0},         {FREQ_WEEKLY, 0, 1},       {FREQ_ANNUALY, 0, 3},
        {FREQ_OTHER, 1, 14},       {FREQ_OTHER, 1022, 10224}, {FREQ_OTHER, 1994, 19944},
        {FREQ_OTHER, 2055, 20554}, {FREQ_OTHER, 2999, 29994},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPacked);
        CEvent e;
        e.m_nFrequency = c.nFrequency;
        e.m_nCustomPeriod = c.nCode;
        e.PackFrequency();
        EXPECT_EQ(e.m_nFrequency, c.nPacked);
        // Cleared so that the code can only come back from the packed value.
        e.m_nCustomPeriod = 0;
        e.UnpackFrequency();
        EXPECT_EQ(e.m_nFrequency, c.nFrequency);
        EXPECT_EQ(e.m_nCustomPeriod, c.nCode);
    }
    // A negative packed value from a foreign file divides toward zero.
    CEvent e;
    // In C++, -13 / 10 = -1 and -13 % 10 = -3, so both parts come out negative.
    e.m_nFrequency = -13;
    e.UnpackFrequency();
    EXPECT_EQ(e.m_nFrequency, -3);
    EXPECT_EQ(e.m_nCustomPeriod, -1);
}

TEST(CEvent, StoringLeavesTheEventAsItWasAndWritesTheFieldsInFileOrder) {
    const CEvent before(2025, 11, 30, 7, "note", FREQ_OTHER, true, "[Time=12:05PM;000-]0", "[Wave=w", 1022);
    CEvent e = before;
    CArchive ar;
    // Serialize writes without leaving the event packed or merged, as the equality check just
    // below shows.
    e.Serialize(ar);
    EXPECT_EQ(e, before);
    std::string expected;
    // Year, month, day and the fourth number go out as 32-bit little-endian integers.
    for (int n : {2025, 11, 30, 7}) {
        for (int k = 0; k < 4; ++k)
            expected += static_cast<char>((n >> (8 * k)) & 0xFF);
    }
    const std::string stored = "note[Time=12:05PM;000-]0[Wave=w";
    // The merged note is 31 bytes long and is written after a single length byte.
    expected += static_cast<char>(stored.size());
    expected += stored;
    expected += std::string("\xF0\x27\x00\x00", 4); // 4 + 10 * 1022 = 10224 = 0x27F0
    expected += std::string("\x01\x00\x00\x00", 4);
    EXPECT_EQ(ar.Buffer(), expected);

    CArchive in(ar.Buffer());
    CEvent loaded;
    loaded.Serialize(in);
    EXPECT_EQ(loaded, before);
    EXPECT_TRUE(in.AtEnd());
}

} // namespace
