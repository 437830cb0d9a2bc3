/*
 * Checks ListFolder, which lists the names in a folder that match a wildcard pattern. Matching and
 * sorting both ignore case. Hidden files, subfolders and dangling links are left out, and a link
 * to a file counts as a file. A missing folder, or a plain file given as the folder, yields an
 * empty list.
 */
#include "ListFolder.h"

#include "TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using Names = std::vector<std::string>;

class ListFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names cover the edges of the pattern: mixed-case extensions, a dot-file, a bare
        // "wav" with no dot, and "b.wav.bak", where ".wav" is not at the end.
        for (const char* psz :
             {"bell.wav", "Alarm.WAV", "chime.Wav", "notes.txt", ".hidden.wav", "wav", "b.wav.bak"})
            m_folder.Write(psz, "x");
        // A folder whose name matches *.wav, which must still be left out.
        QDir().mkpath(QString::fromStdString(m_folder / "Folder.wav"));
        QFile::link(QString::fromStdString(m_folder / "bell.wav"),
                    QString::fromStdString(m_folder / "Link.wav"));
        // Target "gone" is never created, so this link dangles.
        QFile::link(QString::fromStdString(m_folder / "gone"),
                    QString::fromStdString(m_folder / "Dangling.wav"));
    }
    TempFolder m_folder;
};

TEST_F(ListFolderTest, FilesMatchingWithoutCaseSortedWithoutCase) {
    // No folder, no hidden file, no dangling link; a link to a file is a file.
    EXPECT_EQ(ListFolder(m_folder.Path(), "*.wav"),
              (Names{"Alarm.WAV", "bell.wav", "chime.Wav", "Link.wav"}));
}

TEST_F(ListFolderTest, Patterns) {
    const struct {
        const char* pszPattern;
        Names expected;
    } cases[] = {
        {"*.TXT", {"notes.txt"}},
        {"?ell.*", {"bell.wav"}},
        {"*", {"Alarm.WAV", "b.wav.bak", "bell.wav", "chime.Wav", "Link.wav", "notes.txt", "wav"}},
        {"*.ico", {}},
    };
    // "*" lists the dotless "wav" but not ".hidden.wav", and "*.ico" shows that no match gives an
    // empty vector.
    for (const auto& c : cases)
        EXPECT_EQ(ListFolder(m_folder.Path(), c.pszPattern), c.expected) << c.pszPattern;
}

TEST(ListFolder, MissingFolderOrFileGivesNothing) {
    TempFolder folder;
    EXPECT_TRUE(ListFolder(folder / "nowhere", "*").empty());
    // Write returns the new file's path, so this passes a plain file where a folder is expected.
    EXPECT_TRUE(ListFolder(folder.Write("plain", "x"), "*").empty());
}
