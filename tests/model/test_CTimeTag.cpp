// Reading and writing the fixed-layout time tag and the wave tag.
#include "CTimeTag.h"

#include <gtest/gtest.h>

namespace {

TEST(CTimeTag, ReadsEveryFieldFromItsPosition) {
    struct SCase {
        const char* pszTag;
        bool bValid;
        int nHour24, nMinute, nLead;
        bool bAlarmPart, bActive;
        const char* pszSound;
        const char* pszProgram;
        bool bRepeat;
    };
    const SCase cases[] = {
        {"[Time=07:30PM;010-x.wav]0", true, 19, 30, 10, true, true, "x.wav", "", false},
        {"[Time=07:30PM;010-x.wav]Task=C:\\Tools\\y.exe]0", true, 19, 30, 10, true, true, "x.wav",
         "C:\\Tools\\y.exe", false},
        {"[Time=12:05AM;000-x.wav]0", true, 0, 5, 0, true, true, "x.wav", "", false},
        {"[Time=12:05PM;000-x.wav]0", true, 12, 5, 0, true, true, "x.wav", "", false},
        {"[Time=01:00AM;600-]1", true, 1, 0, 600, true, true, "", "", true},
        {"[Time=11:59PM;005#ring.wav]Task=/usr/bin/xterm]1", true, 23, 59, 5, true, false, "ring.wav",
         "/usr/bin/xterm", true},
        // Neither "-" nor "#" at 17: a time only.
        {"[Time=09:15AM;020]x.wav]1", true, 9, 15, 20, false, false, "", "", false},
        // A "]" inside a name cuts it.
        {"[Time=09:15AM;020-a]b.wav]0", true, 9, 15, 20, true, true, "a", "", false},
        {"[Time=13:00PM;000-x]0", false, 0, 0, 0, false, false, "", "", false},
        {"[Time=00:00AM;000-x]0", false, 0, 0, 0, false, false, "", "", false},
        {"[Time=07:61PM;000-x]0", false, 0, 0, 0, false, false, "", "", false},
        {"[Time=07:30XM;000-x]0", false, 0, 0, 0, false, false, "", "", false},
        {"", false, 0, 0, 0, false, false, "", "", false},
        {"[Wave=x.wav", false, 0, 0, 0, false, false, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTag);
        const STimeTag t = ReadTimeTag(c.pszTag);
        EXPECT_EQ(t.bValid, c.bValid);
        EXPECT_EQ(t.nHour24, c.nHour24);
        EXPECT_EQ(t.nMinute, c.nMinute);
        EXPECT_EQ(t.nLead, c.nLead);
        EXPECT_EQ(t.bAlarmPart, c.bAlarmPart);
        EXPECT_EQ(t.bActive, c.bActive);
        EXPECT_EQ(t.strSound, c.pszSound);
        EXPECT_EQ(t.strProgram, c.pszProgram);
        EXPECT_EQ(t.bRepeat, c.bRepeat);
    }
}

TEST(CTimeTag, ShortTagsReadWhatIsThereAndNoMore) {
    // Every prefix of a full tag: positions that are missing read as absent, never past the end.
    const std::string full = "[Time=07:30PM;010-x.wav]Task=/bin/true]1";
    for (size_t n = 0; n <= full.size(); ++n) {
        const std::string tag = full.substr(0, n);
        SCOPED_TRACE(tag);
        const STimeTag t = ReadTimeTag(tag);
        EXPECT_EQ(t.bValid, n >= 13);
        EXPECT_EQ(t.nLead, n >= 17 ? 10 : 0);
        EXPECT_EQ(t.bActive, n >= 18);
        EXPECT_EQ(t.strSound, n >= 24 ? "x.wav" : "");
        EXPECT_EQ(t.strProgram, n >= 39 ? "/bin/true" : "");
        EXPECT_EQ(t.bRepeat, n == full.size());
        EXPECT_FALSE(t.bActive && !t.bValid);
    }
}

TEST(CTimeTag, MakeTimeTagWritesTheLayoutAndReadsBack) {
    EXPECT_EQ(MakeTimeTag(19, 30, 10, true, "x.wav", "", false), "[Time=07:30PM;010-x.wav]0");
    EXPECT_EQ(MakeTimeTag(0, 5, 0, false, "", "/usr/bin/true", true),
              "[Time=12:05AM;000#]Task=/usr/bin/true]1");
    EXPECT_EQ(MakeTimeTag(12, 0, 600, true, "a.wav", "", true), "[Time=12:00PM;600-a.wav]1");
    for (int nHour = 0; nHour < 24; ++nHour) {
        const STimeTag t =
            ReadTimeTag(MakeTimeTag(nHour, 59, 7, nHour % 2 == 0, "s.wav", "p", nHour % 3 == 0));
        SCOPED_TRACE(nHour);
        EXPECT_TRUE(t.bValid);
        EXPECT_EQ(t.HourMinute(), nHour * 100 + 59);
        EXPECT_EQ(t.nLead, 7);
        EXPECT_EQ(t.bActive, nHour % 2 == 0);
        EXPECT_EQ(t.strSound, "s.wav");
        EXPECT_EQ(t.strProgram, "p");
        EXPECT_EQ(t.bRepeat, nHour % 3 == 0);
    }
}

TEST(CTimeTag, WaveTag) {
    EXPECT_EQ(ReadWaveTag("[Wave=bell.wav"), "bell.wav");
    EXPECT_EQ(ReadWaveTag("[Wave="), "");
    EXPECT_EQ(ReadWaveTag("[Wave"), "");
    EXPECT_EQ(ReadWaveTag(""), "");
    EXPECT_EQ(ReadWaveTag("[Time=07:30PM;010-x.wav]0"), "");
    EXPECT_EQ(MakeWaveTag("bell.wav"), "[Wave=bell.wav");
    EXPECT_EQ(MakeWaveTag(""), "");
}

} // namespace
