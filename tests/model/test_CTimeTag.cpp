// Reading and writing the time tag and the wave tag: whole tags, and the lenient readings of damaged ones.
#include "CTimeTag.h"

#include <gtest/gtest.h>

namespace {

TEST(CTimeTag, ReadsWholeAndDamagedTags) {
    struct SCase {
        const char* pszTag;
        bool bValid;
        const char* pszTime; // TimeText()
        int nHour24, nLead;
        bool bAlarmPart, bActive;
        const char* pszSound;
        bool bTask;
        const char* pszProgram;
        bool bRepeat;
    };
    const SCase cases[] = {
        // Whole tags.
        {"[Time=07:30PM;010-x.wav]0", true, "7:30PM", 19, 10, true, true, "x.wav", false, "", false},
        {"[Time=07:30PM;010-x.wav]Task=C:\\Tools\\y.exe]0", true, "7:30PM", 19, 10, true, true, "x.wav", true,
         "C:\\Tools\\y.exe", false},
        {"[Time=12:05AM;000-x.wav]0", true, "12:05AM", 0, 0, true, true, "x.wav", false, "", false},
        {"[Time=12:05PM;000-x.wav]0", true, "12:05PM", 12, 0, true, true, "x.wav", false, "", false},
        {"[Time=01:00AM;600-]1", true, "1:00AM", 1, 600, true, true, "", false, "", true},
        {"[Time=11:59PM;005#ring.wav]Task=/usr/bin/xterm]1", true, "11:59PM", 23, 5, true, false, "ring.wav",
         true, "/usr/bin/xterm", true},
        {"[Time=11:05AM;015-]Task=]0", true, "11:05AM", 11, 15, true, true, "", true, "", false},
        // A program path that holds the letters AM and PM: the marker is read from its place only.
        {"[Time=09:05PM;045-a.wav]Task=/home/SAM/AMbient]1", true, "9:05PM", 21, 45, true, true, "a.wav",
         true, "/home/SAM/AMbient", true},
        // Neither "-" nor "#" at 17: a time only.
        {"[Time=09:15AM;020]x.wav]1", true, "9:15AM", 9, 0, false, false, "", false, "", false},
        // A "]" inside a name cuts it; "Task=" inside the sound's name is no task.
        {"[Time=09:15AM;020-a]b.wav]0", true, "9:15AM", 9, 20, true, true, "a", false, "", false},
        {"[Time=09:15AM;020-Task=.wav]0", true, "9:15AM", 9, 20, true, true, "Task=.wav", false, "", false},
        // A program without its "]": a task with no program (the repeat flag is still the last character).
        {"[Time=07:30PM;010-x.wav]Task=/usr/bin/true1", true, "7:30PM", 19, 10, true, true, "x.wav", true, "",
         true},
        // A sound without its "]": neither sound nor task.
        {"[Time=07:30PM;010-x.wavTask=/bin/true", true, "7:30PM", 19, 10, true, true, "", false, "", false},
        // Blanks before digits, a lead cut short, a repeat flag other than 0/1, no repeat flag.
        {"[Time= 7:05PM;  5-x.wav]2", true, "7:05PM", 19, 5, true, true, "x.wav", false, "", true},
        {"[Time=07:05PM;1x -x.wav]", true, "7:05PM", 19, 1, true, true, "x.wav", false, "", false},
        // Anything but "PM" is the morning.
        {"[Time=07:30XM;000-x]0", true, "7:30AM", 7, 0, true, true, "x", false, "", false},
        // Times that name no moment are kept as read.
        {"[Time=13:00PM;000-x]0", false, "13:00PM", 0, 0, true, true, "x", false, "", false},
        {"[Time=00:00AM;000-x]0", false, "0:00AM", 0, 0, true, true, "x", false, "", false},
        {"[Time=07:61PM;000-x]0", false, "7:61PM", 0, 0, true, true, "x", false, "", false},
        {"[Time=xx:30PM;000-x]0", false, "0:30PM", 0, 0, true, true, "x", false, "", false},
        // Short tags: what is there, never read past the end; cut before the marker ends names no moment.
        {"[Time=07:30PM", true, "7:30PM", 19, 0, false, false, "", false, "", false},
        {"[Time=07:30P", false, "7:30AM", 0, 0, false, false, "", false, "", false},
        {"[Time=07", false, "7:00AM", 0, 0, false, false, "", false, "", false},
        {"[Time=07:30PM;010-", true, "7:30PM", 19, 10, true, true, "", false, "", false},
        // Not a time tag.
        {"", false, "0:00AM", 0, 0, false, false, "", false, "", false},
        {"[Wave=x.wav", false, "0:00AM", 0, 0, false, false, "", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTag);
        const STimeTag t = ReadTimeTag(c.pszTag);
        EXPECT_EQ(t.bValid, c.bValid);
        EXPECT_EQ(t.TimeText(), c.pszTime);
        EXPECT_EQ(t.nHour24, c.nHour24);
        EXPECT_EQ(t.nLead, c.nLead);
        EXPECT_EQ(t.bAlarmPart, c.bAlarmPart);
        EXPECT_EQ(t.bActive, c.bActive);
        EXPECT_EQ(t.Rings(), c.bActive && c.bValid);
        EXPECT_EQ(t.strSound, c.pszSound);
        EXPECT_EQ(t.bTask, c.bTask);
        EXPECT_EQ(t.strProgram, c.pszProgram);
        EXPECT_EQ(t.bRepeat, c.bRepeat);
    }
}

TEST(CTimeTag, MakeTimeTagWritesTheLayoutAndReadsBack) {
    EXPECT_EQ(MakeTimeTag(19, 30, 10, true, "x.wav", "", false), "[Time=07:30PM;010-x.wav]0");
    EXPECT_EQ(MakeTimeTag(0, 5, 0, false, "", "/usr/bin/true", true),
              "[Time=12:05AM;000#]Task=/usr/bin/true]1");
    EXPECT_EQ(MakeTimeTag(12, 0, 600, true, "a.wav", "", true), "[Time=12:00PM;600-a.wav]1");
    // A task with an empty program, and numbers beyond their places clamped so the layout holds.
    STimeTag tag = ReadTimeTag("[Time=11:05AM;015-]Task=]0");
    EXPECT_EQ(MakeTimeTag(tag), "[Time=11:05AM;015-]Task=]0");
    tag.nHour12 = 123;
    tag.nLead = 1000;
    EXPECT_EQ(MakeTimeTag(tag), "[Time=99:05AM;999-]Task=]0");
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

TEST(CTimeTag, TaskTakenOutAndPutBackKeepsEveryOtherByte) {
    const std::pair<const char*, const char*> without[] = {
        {"[Time=07:30PM;010-x.wav]Task=/opt/y z]1", "[Time=07:30PM;010-x.wav]1"},
        {"[Time=07:30PM;010#]Task=]0", "[Time=07:30PM;010#]0"},
        {"[Time=07:30PM;010-x.wav]Task=/usr/bin/true1", "[Time=07:30PM;010-x.wav]1"}, // no "]": flag kept
        {"[Time=07:30PM;010-x.wav]Task=", "[Time=07:30PM;010-x.wav]"},
        {"[Time=07:30PM;010-x.wav]0", "[Time=07:30PM;010-x.wav]0"},
        {"[Time=07:30PM;010-Task=.wav]0", "[Time=07:30PM;010-Task=.wav]0"},
        {"[Time=07:30PM;010]Task=/p]0", "[Time=07:30PM;010]Task=/p]0"}, // a time only: no task
        {"", ""},
    };
    for (const auto& [pszTag, pszWithout] : without)
        EXPECT_EQ(TimeTagWithoutTask(pszTag), pszWithout) << pszTag;
    EXPECT_EQ(TimeTagWithTask("[Time=07:30PM;010-x.wav]1", "/opt/y z"),
              "[Time=07:30PM;010-x.wav]Task=/opt/y z]1");
    EXPECT_EQ(TimeTagWithTask("[Time=07:30PM;010-x.wav", "/p"), "[Time=07:30PM;010-x.wav");
    EXPECT_EQ(TimeTagWithTask("[Time=07:30PM", "/p"), "[Time=07:30PM");
}

TEST(CTimeTag, LeadingNumber) {
    EXPECT_EQ(LeadingNumber("   9"), 9);
    EXPECT_EQ(LeadingNumber("12x"), 12);
    EXPECT_EQ(LeadingNumber("x12"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_GT(LeadingNumber("99999999999999999999"), 0);
}

TEST(CTimeTag, WaveTag) {
    EXPECT_EQ(ReadWaveTag("[Wave=bell.wav"), "bell.wav");
    EXPECT_EQ(ReadWaveTag("[Wave="), "");
    EXPECT_EQ(ReadWaveTag("[Wave"), "");
    EXPECT_EQ(ReadWaveTag(""), "");
    EXPECT_EQ(ReadWaveTag("[Time=07:30PM;010-x.wav]0"), "");
    EXPECT_EQ(MakeWaveTag("bell.wav"), "[Wave=bell.wav");
    EXPECT_EQ(MakeWaveTag(""), "[Wave=");
}

} // namespace
