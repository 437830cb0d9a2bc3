// The time tag as the time dialog reads and writes it, and its spinner rules.
#include "CTimeSpecFields.h"

#include <gtest/gtest.h>

TEST(TimeSpecFields, DefaultsWriteTheDefaultTag) {
    const CTimeSpecFields fields;
    // The hour is kept as text right-aligned in four characters, the same form the hour spinner
    // returns below.
    EXPECT_EQ(fields.m_strHour, "  10");
    // Traced: hour 10 and minute 00 become 10:00, AM, the advance 10 is padded to 010, '#' because
    // the alarm is off, no sound, then the continuous flag 0.
    EXPECT_EQ(fields.BuildTag(), "[Time=10:00AM;010#]0");
}

TEST(TimeSpecFields, BuildTag) {
    struct {
        const char* hour;
        const char* minute;
        int nAmPm, nAdvance, bActivate;
        const char* sound;
        int bExecute;
        const char* program;
        int bContinuous;
        const char* tag;
    } const cases[] = {
        {"   9", "5", 0, 10, 0, "None", 0, "", 0, "[Time=09:05AM;010#]0"},
        {"  12", "30", 1, 0, 1, "Bell.wav", 0, "", 1, "[Time=12:30PM;000-Bell.wav]1"},
        {"   7", "30", 1, 600, 1, "x.wav", 1, "/opt/Tools/y", 0,
         "[Time=07:30PM;600-x.wav]Task=/opt/Tools/y]0"},
        {"  11", "05", 0, 15, 1, "", 1, "", 0, "[Time=11:05AM;015-]Task=]0"},
        {"  10", "00", 0, 10, 0, "Chime.wav", 0, "/bin/true", 0, "[Time=10:00AM;010#Chime.wav]0"},
    };
    // Traced from the cases: a sound of 'None' is written as nothing; '-' marks an active alarm
    // and '#' an inactive one whose sound is still kept; the Task part is written only when
    // execution is on, even with an empty path; the advance always takes three digits; the last
    // digit is the continuous flag.
    for (const auto& c : cases) {
        CTimeSpecFields f;
        f.m_strHour = c.hour;
        f.m_strMinute = c.minute;
        f.m_nAmPm = c.nAmPm;
        f.m_nAdvanceMinutes = c.nAdvance;
        f.m_bActivate = c.bActivate;
        f.m_strSound = c.sound;
        f.m_bExecute = c.bExecute;
        f.m_strProgram = c.program;
        f.m_bContinuous = c.bContinuous;
        EXPECT_EQ(f.BuildTag(), c.tag);
    }
}

TEST(TimeSpecFields, FillFromTag) {
    CTimeSpecFields f;
    // A PM tag whose program path holds the letters AM: the marker is read from its place only.
    f.FillFromTag("[Time=09:05PM;045-Alarm.wav]Task=/home/SAM/AMbient]1");
    // FillFromTag turns the zero-padded '09' back into the four-character right-aligned hour that
    // BuildTag expects.
    EXPECT_EQ(f.m_strHour, "   9");
    EXPECT_EQ(f.m_strMinute, "05");
    EXPECT_EQ(f.m_nAmPm, 1);
    EXPECT_EQ(f.m_bActivate, 1);
    EXPECT_EQ(f.m_nAdvanceMinutes, 45);
    EXPECT_EQ(f.m_strSound, "Alarm.wav");
    EXPECT_EQ(f.m_bExecute, 1);
    EXPECT_EQ(f.m_strProgram, "/home/SAM/AMbient");
    EXPECT_EQ(f.m_bContinuous, 1);
    EXPECT_EQ(f.BuildTag(), "[Time=09:05PM;045-Alarm.wav]Task=/home/SAM/AMbient]1");

    // "#" keeps the alarm's fields but an inactive alarm.
    CTimeSpecFields g;
    g.FillFromTag("[Time=12:05AM;000#x.wav]0");
    EXPECT_EQ(g.m_bActivate, 0);
    EXPECT_EQ(g.m_strSound, "x.wav");
    EXPECT_EQ(g.m_bExecute, 0);
    EXPECT_EQ(g.BuildTag(), "[Time=12:05AM;000#x.wav]0");

    // Neither "-" nor "#": hour, minute and marker only; the rest keeps the defaults.
    CTimeSpecFields h;
    h.FillFromTag("[Time=03:15PM;xyz");
    EXPECT_EQ(h.m_strHour, "   3");
    EXPECT_EQ(h.m_strMinute, "15");
    EXPECT_EQ(h.m_nAmPm, 1);
    EXPECT_EQ(h.m_nAdvanceMinutes, 10);
    EXPECT_EQ(h.m_strSound, "");

    // Truncated tags never read beyond their end.
    for (const char* tag : {"[", "[Time=0", "[Time=07:3", "[Time=07:30PM;010-"}) {
        CTimeSpecFields t;
        t.FillFromTag(tag);
        // Only a bound is checked: whatever part a short tag lacks, the minute field never ends up
        // longer than two characters.
        EXPECT_LE(t.m_strMinute.size(), 2U) << tag;
    }
}

TEST(TimeSpecFields, SpinnersWrap) {
    struct {
        const char* from;
        int nDelta;
        const char* to;
    } const hours[] = {
        {"  10", -1, "  11"}, {"  12", -1, "   1"}, {"   1", 1, "  12"},
        {"   9", 1, "   8"},  {"abc", -1, "   1"},
    };
    // A delta of -1 raises the hour and +1 lowers it, wrapping between 12 and 1; text that is not
    // a number ends at 1 after a -1 step.
    for (const auto& c : hours)
        EXPECT_EQ(CTimeSpecFields::SpinHour(c.from, c.nDelta), c.to) << c.from << " " << c.nDelta;

    const struct {
        const char* from;
        int nDelta;
        const char* to;
    } minutes[] = {
        {"00", -1, "05"}, {"55", -1, "00"}, {"00", 1, "55"},
        {"07", -1, "12"}, {"03", 1, "55"},  {"", -1, "05"},
    };
    // Minutes move in steps of five without snapping to a multiple (07 gives 12) and wrap, so 55
    // goes to 00 and going down from 00 or from 03 gives 55; an empty field steps to 05 as 00
    // does.
    for (const auto& c : minutes)
        EXPECT_EQ(CTimeSpecFields::SpinMinute(c.from, c.nDelta), c.to) << c.from << " " << c.nDelta;
}
