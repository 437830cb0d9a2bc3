// Whether other users can change a file: its owner, its mode, its folder's, through a symbolic link.
#include "FileTrust.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each case sets the file's and its folder's modes and expects the reason, empty when no other
// user can write either; 0602 sets only the others-write bit, and 01777 is refused though it adds
// the sticky bit.
TEST(FileTrust, OnlyFilesTheUserAloneCanChangeAreTrusted) {
    struct {
        mode_t nFile, nFolder;
        const char* pszWhy;
    } const cases[] = {
        {0600, 0700, ""},
        {0644, 0755, ""},
        {0400, 0500, ""},
        {0660, 0700, "the file is writable by other users"},
        {0602, 0700, "the file is writable by other users"},
        {0600, 0770, "its folder is writable by other users"},
        {0600, 0703, "its folder is writable by other users"},
        {0600, 01777, "its folder is writable by other users"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so no case's modes carry into the next.
        CTempFolder folder;
        WriteBytes(folder / "Events.zlt", "");
        ::chmod((folder / "Events.zlt").c_str(), c.nFile);
        ::chmod(folder.Path().c_str(), c.nFolder);
        // The modes print in octal, so a failure reads like "660 700".
        EXPECT_EQ(WhyOthersCanChange(folder / "Events.zlt"), c.pszWhy)
            << std::oct << c.nFile << " " << c.nFolder;
        ::chmod(folder.Path().c_str(), 0700);
    }
}

TEST(FileTrust, ALinkIsJudgedByItsTargetAndTheTargetsFolder) {
    CTempFolder folder;
    std::filesystem::create_directory(folder / "shared");
    WriteBytes(folder / "shared/real.zlt", "");
    ::chmod((folder / "shared/real.zlt").c_str(), 0600);
    // The link itself sits in the temporary folder; only the target's folder is opened to 0777, so
    // that reason can only come from following the link.
    std::filesystem::create_symlink(folder / "shared/real.zlt", folder / "Events.zlt");
    ::chmod((folder / "shared").c_str(), 0777);
    EXPECT_EQ(WhyOthersCanChange(folder / "Events.zlt"), "its folder is writable by other users");
    ::chmod((folder / "shared").c_str(), 0700);
    EXPECT_EQ(WhyOthersCanChange(folder / "Events.zlt"), "");
    // A name with nothing behind it gives the read reason, not an empty answer that would count as
    // trusted.
    EXPECT_EQ(WhyOthersCanChange(folder / "missing.zlt"), "the file cannot be read");
}

TEST(FileTrust, AFileOrFolderOfAnotherUserIsNotTrusted) {
    CTempFolder folder;
    std::filesystem::create_directory(folder / "theirs");
    WriteBytes(folder / "theirs/Events.zlt", "");
    WriteBytes(folder / "Events.zlt", "");
    // Only root can give a file away; elsewhere the case cannot be made.
    if (::chown((folder / "Events.zlt").c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a file to another user here";
    EXPECT_EQ(WhyOthersCanChange(folder / "Events.zlt"), "the file belongs to another user");
    // Reaching here means one chown already worked, so giving the folder away is asserted, not
    // skipped; the file inside stays the user's, so the reason names the folder.
    ASSERT_EQ(::chown((folder / "theirs").c_str(), 65534, 65534), 0);
    EXPECT_EQ(WhyOthersCanChange(folder / "theirs/Events.zlt"), "its folder belongs to another user");
}

} // namespace
