// The "Sounds" dialog driven through its real widgets: the list, "Test", OK and Cancel.
#include "CSoundsDlg.h"
#include "FakeMessageSink.h"
#include "FakeSoundService.h"
#include "test_SettingsTestKit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// The exact text the dialog reports through the sink when the sound service cannot play the file.
const char* const kNoLongerAvailable = "Sound file no longer available\n  in the 'Sounds' subfolder !";

// There is no window here: a program folder, a fake sound service and a fake sink. Each test
// builds its own CSoundsDlg on them.
class SoundsDlgTest : public ::testing::Test {
protected:
    SoundsDlgTest() {
        // The mix of cases and a text file tests the listing filter. Only the four names ending in
        // ".wav", in any case, appear in the list.
        for (const char* name : {"bell.wav", "Chime.WAV", "alarm.wav", "Notes.txt", "Gong.wav"})
            folder.WriteFile(name, "RIFF");
        // A directory with a wave-like name, which the listing must leave out.
        QDir(QString::fromStdString(folder.Sounds())).mkdir("Folder.wav");
    }
    // Item texts in list order, with "None" included.
    QStringList Items(const CSoundsDlg& dlg) const {
        QStringList arr;
        for (int i = 0; i < dlg.List()->count(); ++i)
            arr << dlg.List()->itemText(i);
        return arr;
    }
    void Click(CSoundsDlg& dlg, const char* pszName) {
        QTest::mouseClick(dlg.findChild<QPushButton*>(pszName), Qt::LeftButton);
    }

    CTestProgramFolder folder;
    FakeSoundService sound;
    FakeMessageSink sink;
};

// Sorting ignores case: alarm, bell, Chime, Gong, with "None" first.
TEST_F(SoundsDlgTest, ListsWaveFilesSortedWithNoneOnTop) {
    CSoundsDlg dlg(folder.Sounds(), sound, sink);
    dlg.show();
    EXPECT_EQ(Items(dlg), (QStringList{"None", "alarm.wav", "bell.wav", "Chime.WAV", "Gong.wav"}));
    EXPECT_EQ(dlg.List()->property("controlId").toInt(), 1091);
    EXPECT_EQ(dlg.windowTitle(), "Sounds");
}

TEST_F(SoundsDlgTest, StartSelection) {
    struct {
        const char* stored;
        const char* shown; // "" nothing selected
    } const cases[] = {
        {"", "None"},             // no association yet
        {"Gong.wav", "Gong.wav"}, // the stored file
        {"gong", "Gong.wav"},     // the first entry beginning with it, any case
        {"Removed.wav", ""},      // deleted from the folder: no selection
    };
    // Each case uses a fresh dialog, and m_strSound is set before show() picks the start
    // selection.
    for (const auto& c : cases) {
        CSoundsDlg dlg(folder.Sounds(), sound, sink);
        dlg.m_strSound = c.stored;
        dlg.show();
        EXPECT_EQ(dlg.List()->currentText(), c.shown) << c.stored;
        // An empty expected text must mean index -1, not an item whose text is empty.
        EXPECT_EQ(dlg.List()->currentIndex() < 0, *c.shown == 0) << c.stored;
    }
}

TEST_F(SoundsDlgTest, OkWithoutSelectionGivesAnEmptyName) {
    CSoundsDlg dlg(folder.Sounds(), sound, sink);
    dlg.m_strSound = "Removed.wav";
    dlg.show();
    // OK is accepted even with nothing selected.
    Click(dlg, "okButton");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strSound, "");
}

TEST_F(SoundsDlgTest, OkGivesTheChosenName) {
    CSoundsDlg dlg(folder.Sounds(), sound, sink);
    dlg.show();
    dlg.List()->setCurrentText("bell.wav");
    Click(dlg, "okButton");
    EXPECT_EQ(dlg.m_strSound, "bell.wav");
    // OK sends no Stop when Test never played anything.
    EXPECT_TRUE(sound.m_arrCalls.empty()) << "nothing was tested, nothing to stop";
}

TEST_F(SoundsDlgTest, TestPlaysTheFileWithoutFallbackAndCancelStopsIt) {
    CSoundsDlg dlg(folder.Sounds(), sound, sink);
    dlg.show();
    dlg.List()->setCurrentText("Chime.WAV");
    Click(dlg, "testButton");
    ASSERT_EQ(sound.m_arrCalls.size(), 1u);
    EXPECT_EQ(sound.m_arrCalls[0].kind, FakeSoundService::EKind::Async);
    EXPECT_EQ(sound.m_arrCalls[0].strPath, folder.Sounds() + "Chime.WAV");
    EXPECT_FALSE(sound.m_arrCalls[0].bDefaultAlert);
    EXPECT_EQ(dlg.m_bPlayed, 1);
    Click(dlg, "cancelButton");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Cancel sends Stop as the last call, which the fake records as no longer playing.
    EXPECT_EQ(sound.m_arrCalls.back().kind, FakeSoundService::EKind::Stop);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_TRUE(sink.m_arrMessages.empty());
}

TEST_F(SoundsDlgTest, TestWithNonePlaysNothingAndOkStopsNothing) {
    CSoundsDlg dlg(folder.Sounds(), sound, sink);
    dlg.show();
    Click(dlg, "testButton");
    Click(dlg, "okButton");
    EXPECT_TRUE(sound.m_arrCalls.empty());
    // OK on "None" gives back the literal "None", not an empty name.
    EXPECT_EQ(dlg.m_strSound, "None");
}

TEST_F(SoundsDlgTest, UnplayableFileIsReportedAndOkStillStops) {
    // The fake sound service is told to refuse this path, which drives the dialog's failure
    // message.
    sound.Unplayable(folder.Sounds() + "bell.wav");
    CSoundsDlg dlg(folder.Sounds(), sound, sink);
    dlg.m_strSound = "bell.wav";
    dlg.show();
    Click(dlg, "testButton");
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{kNoLongerAvailable});
    EXPECT_EQ(sink.m_arrMessages[0].icon, EMsgIcon::Exclamation);
    Click(dlg, "okButton");
    // OK still sends Stop after a failed test.
    EXPECT_EQ(sound.m_arrCalls.back().kind, FakeSoundService::EKind::Stop);
    EXPECT_EQ(dlg.m_strSound, "bell.wav");
}

TEST_F(SoundsDlgTest, EscapeStopsTheTestSound) {
    CSoundsDlg dlg(folder.Sounds(), sound, sink);
    dlg.m_strSound = "alarm.wav";
    dlg.show();
    Click(dlg, "testButton");
    ASSERT_TRUE(sound.IsPlaying());
    // Escape closes the dialog through its reject path, which also stops the sound.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(sound.IsPlaying());
}

} // namespace
