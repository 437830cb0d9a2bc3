// The settings file: case-insensitive names, defaults, other lines kept, every write on disk.
#include "CPlace.h"
#include "CProfile.h"
#include "SettingsKeys.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace ZeltoKeys;

// The write keys and their Read counterparts name the same entries, since each read returns what
// was just written.
TEST(CProfile, NamesMatchWithoutRegardToCase) {
    CTempFolder folder;
    CProfile profile(folder / "Zelto.ini");
    EXPECT_TRUE(profile.WriteProfileInt(kStartupAutomated, 0));
    EXPECT_TRUE(profile.WriteProfileInt(kStartupTimerStep, 7));
    EXPECT_EQ(profile.GetProfileInt(kStartupAutomatedRead), 0);
    // An upper-case section and name still find the entry written as "Startup"/"Automated", so the
    // default 1 is not used.
    EXPECT_EQ(profile.GetProfileInt("STARTUP", "AUTOMATED", 1), 0);
    EXPECT_EQ(profile.GetProfileInt(kStartupTimerStepRead), 7);
    // A rewrite through the other spelling replaces the line instead of adding a second one.
    EXPECT_TRUE(profile.WriteProfileInt("startup", "automated", 1));
    // The file was new, so it gets "\n" line ends, and the first spelling of the section and the
    // name stays in it.
    EXPECT_EQ(ReadBytes(folder / "Zelto.ini"), "[Startup]\nAutomated=1\nTimer_step=7\n");
}

TEST(CProfile, MissingFileGivesEveryDefault) {
    CTempFolder folder;
    // The profile is const and never written: reading alone must not create the file, as the last
    // check shows.
    const CProfile profile(folder / "Zelto.ini");
    struct SCase {
        SIntKey key;
        int nExpected;
    };
    // The manager: autosave on adding only, save sound, ordering, no auto delete, 4 days, smart calendar,
    // pictures, month before day. The notifier: automated every 3 s, 3 cycles then the tray, closing only
    // in the background, no periodic repetition, sounds, one sound after another.
    const SCase cases[] = {
        {kAutosaveAddRead, 1},
        {kAutosaveEditRead, 0},
        {kAutosaveDelRead, 0},
        {kSaveSoundRead, 1},
        {kOrderingView, 1},
        {kAutoDelete, 0},
        {kAutoDeletePeriod, 30},
        {kAdvance, 4},
        {kTurbo, 1},
        {kPictures, 1},
        {kMonthDayForm, 1},
        {kCalendar, 0},
        {kStartupAutomatedRead, 1},
        {kStartupTimerStepRead, 3},
        {kStartupCyclesRead, 3},
        {kStartupAutoclosingRead, 1},
        {kStartupAutoMinimize, 1},
        {kStartupBackgroundNotifier, 1},
        {kStartupPeriodicNotifyNotifier, 0},
        {kStartupSoundRead, 1},
        {kPatience, 1},
        {kStartupMinutesRead, 120},
        {kStartupSoundOnceRead, 0},
        {kStartupTopmostRead, 1},
        {kStartupTodayRead, 0},
        // What the settings dialogs show instead.
        {kOrderingDialog, 0},
        {kStartupBackgroundManager, 0},
        {kStartupPeriodicNotifyManager, 1},
        {kPicturesHandLeft, 1},
        {kIconsXMolecule, 0},
        {kPositionMinimized, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile.GetProfileInt(c.key), c.nExpected) << c.key.pszSection << "/" << c.key.pszKey;
    EXPECT_EQ(profile.GetProfileString(kIconsZumbit), "");
    EXPECT_EQ(profile.GetProfileString(kPositionStartUpPlace), "");
    // A missing entry gives the default passed in, while the keyed reads above give an empty
    // string.
    EXPECT_EQ(profile.GetProfileString("Icons", "Zumbit", "fallback"), "fallback");
    EXPECT_FALSE(std::filesystem::exists(folder / "Zelto.ini"));
}

TEST(CProfile, CommentsUnknownLinesAndLineEndsAreKept) {
    CTempFolder folder;
    const std::string strPath = folder / "Zelto.ini";
    WriteBytes(
        strPath,
        "; my settings\r\n[Default]\r\nAdvance=4\r\n# mine\r\nUnknown line\r\n\r\n[Other]\r\nx = 1\r\n");
    CProfile profile(strPath);
    EXPECT_TRUE(profile.WriteProfileInt(kAdvance, 12));
    EXPECT_TRUE(profile.WriteProfileInt(kCalendar, 1));
    EXPECT_TRUE(profile.WriteProfileString(kPositionPlace, "0010 0020 0800 0600"));
    // The changed line is replaced in place. A new name in an existing section goes after that
    // section's last non-blank line, so Calendar lands before the blank line. A new section is
    // added after a blank line, and every added line takes the file's CRLF end.
    EXPECT_EQ(ReadBytes(strPath),
              "; my settings\r\n[Default]\r\nAdvance=12\r\n# mine\r\nUnknown line\r\nCalendar=1\r\n"
              "\r\n[Other]\r\nx = 1\r\n\r\n[Position]\r\nPlace=0010 0020 0800 0600\r\n");
    // Blanks around "=" and the case of the section and the name do not matter when reading.
    EXPECT_EQ(profile.GetProfileInt("other", "X", 0), 1);
}

// Reads take what the text allows: leading digits with a sign for numbers, blanks and one pair of
// quotes stripped from strings, and single bytes read as Windows-1252 letters and given back as
// UTF-8.
TEST(CProfile, ValuesAsTheFrameworkReadsThem) {
    CTempFolder folder;
    const std::string strPath = folder / "Zelto.ini";
    WriteBytes(strPath, "[Default]\nAdvance=abc\nPatience= -2x\nTurbo=\nHelp=99999999999\n"
                        "[Icons]\nZumbit = \"my icon.ico\" \nGrafful=caf\xE9.ico\n");
    const CProfile profile(strPath);
    EXPECT_EQ(profile.GetProfileInt(kAdvance), 0);       // not a number
    EXPECT_EQ(profile.GetProfileInt(kPatience), -2);     // stops at the first non-digit
    EXPECT_EQ(profile.GetProfileInt(kTurbo), 0);         // present but empty
    EXPECT_EQ(profile.GetProfileInt(kHelp), 2147483647); // clamped, not undefined
    EXPECT_EQ(profile.GetProfileString(kIconsZumbit), "my icon.ico");
    EXPECT_EQ(profile.GetProfileString(kIconsGrafful), "caf\u00e9.ico"); // a Windows-1252 file
}

TEST(CProfile, WritesStayOnOneLine) {
    CTempFolder folder;
    CProfile profile(folder / "Zelto.ini");
    // Line breaks in the value become blanks, so the text cannot open a "[Default]" section or add
    // a Help entry.
    EXPECT_TRUE(profile.WriteProfileString(kIconsZumbit, "a.ico\n[Default]\nHelp=1"));
    EXPECT_EQ(profile.GetProfileInt(kHelp), 0);
    EXPECT_EQ(profile.GetProfileString(kIconsZumbit), "a.ico [Default] Help=1");
}

TEST(CProfile, ASettingsFileBehindALinkStaysALink) {
    CTempFolder folder;
    WriteBytes(folder / "shared.ini", "[Default]\nAdvance=9\n");
    // The profile is opened through a symbolic link; the write must change the target and keep the
    // link itself.
    std::filesystem::create_symlink(folder / "shared.ini", folder / "Zelto.ini");
    CProfile profile(folder / "Zelto.ini");
    EXPECT_TRUE(profile.WriteProfileInt(kTurbo, 0));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Zelto.ini"));
    EXPECT_EQ(ReadBytes(folder / "shared.ini"), "[Default]\nAdvance=9\nTurbo=0\n");
}

TEST(CProfile, AnUnchangedValueLeavesTheFileAsItIs) {
    CTempFolder folder;
    const std::string strText = "[Default]\r\nAdvance = 12\r\nTurbo=\"1\"";
    WriteBytes(folder / "Zelto.ini", strText);
    CProfile profile(folder / "Zelto.ini");
    // Both writes ask for 12, the value that "Advance = 12" already reads as, so the file stays
    // byte for byte, its blanks and missing last line end included.
    EXPECT_TRUE(profile.WriteProfileInt(kAdvance, 12));
    EXPECT_TRUE(profile.WriteProfileString("default", "ADVANCE", "12"));
    EXPECT_EQ(ReadBytes(folder / "Zelto.ini"), strText);
    // A value that reads the same but is written differently is rewritten, as is a new one.
    EXPECT_TRUE(profile.WriteProfileInt(kTurbo, 1));
    // The quoted "1" reads as 1 but is written differently, so the line is rewritten as Turbo=1
    // and gets the CRLF end that the file's other lines use.
    EXPECT_EQ(ReadBytes(folder / "Zelto.ini"), "[Default]\r\nAdvance = 12\r\nTurbo=1\r\n");
    EXPECT_TRUE(profile.WriteProfileInt(kAdvance, 13));
    EXPECT_EQ(profile.GetProfileInt(kAdvance), 13);
}

TEST(CProfile, AWriteThatCannotReachTheFileIsReported) {
    CTempFolder folder;
    // The folder "missing" does not exist, so the file cannot be written.
    CProfile profile(folder / "missing/Zelto.ini");
    EXPECT_FALSE(profile.WriteProfileInt(kAdvance, 3));
    // The failed write leaves no value behind: the read gives the default 4, not 3.
    EXPECT_EQ(profile.GetProfileInt(kAdvance), 4);
}

TEST(CPlace, FormatAndParse) {
    struct SCase {
        SPlace place;
        const char* pszText;
    };
    // Each number takes four places, zero-padded, with a minus sign using one of them: -4 gives
    // "-004" and 1 gives "0001".
    const SCase cases[] = {
        {{-4, 10, 800, 600}, "-004 0010 0800 0600"},
        {{0, 0, 0, 0}, "0000 0000 0000 0000"},
        {{-999, 9999, 1, -1}, "-999 9999 0001 -001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPlace(c.place), c.pszText);
        EXPECT_EQ(ParsePlace(c.pszText), c.place) << c.pszText;
    }
    EXPECT_EQ(ParsePlace(""), std::nullopt);
    // Numbers are taken at 0, 5, 10 and 15 whatever lies between; missing positions read 0.
    EXPECT_EQ(ParsePlace("12xx 34yy 56"), (SPlace{12, 34, 56, 0}));
    // Only the empty text gives no place; unreadable text gives four zeros.
    EXPECT_EQ(ParsePlace("garbage"), (SPlace{0, 0, 0, 0}));
}

} // namespace
