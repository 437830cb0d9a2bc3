// The programs' sound service: the module with Qt Multimedia is loaded at the first sound and does the
// playing; without a usable module every sound fails as a missing file does.
#include "CModuleLoader.h"
#include "CQtSoundService.h"
#include "CSoundProxy.h"
#include "SoundModule.h"
#include "TempFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string Shipped(const char* pszName) {
    return std::string(ZELTO_SOURCE_DIR) + "/resources/Sounds/" + pszName;
}

std::vector<std::string> BuiltModule() {
    return CModuleLoader::Candidates(ZELTO_BIN_DIR "/", SoundModule::kFileName);
}

} // namespace

TEST(SoundProxy, LoadsTheModuleAtTheFirstSoundAndPassesEverythingOn) {
    CSoundProxy sound(Shipped("Default.wav"), BuiltModule());
    QSignalSpy spyEnded(&sound, &CSoundProxy::soundEnded);
    sound.PreloadInBackground(); // the libraries only: the service comes with the first sound
    sound.StopAll();
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_FALSE(sound.IsLoaded()) << "nothing has been played yet";

    // A file that cannot play fails through the module as it does in CQtSoundService.
    bool bEnded = false;
    EXPECT_FALSE(sound.PlayToEnd(Shipped("no such sound.wav"), false, [&] { bEnded = true; }));
    EXPECT_TRUE(sound.IsLoaded());
    QTest::qWait(50);
    EXPECT_FALSE(bEnded);

    // The fallback, the end callback and the end signal come through.
    int nEnds = 0;
    ASSERT_TRUE(sound.PlayToEnd(Shipped("no such sound.wav"), true, [&] { ++nEnds; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nEnds == 1; }, 15000));
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_GE(spyEnded.count(), 1);

    ASSERT_TRUE(sound.PlayLoop(Shipped("Default.wav")));
    EXPECT_TRUE(sound.IsPlaying() || spyEnded.count() >= 2); // without a sound server it ends at once
    EXPECT_FALSE(sound.IsPlaying() && sound.PlayNoStop(Shipped("Default.wav")));
    sound.StopAll();
    EXPECT_FALSE(sound.IsPlaying());
}

TEST(SoundProxy, WithoutAUsableModuleEverySoundFails) {
    TempFolder folder;
    const struct {
        const char* pszCase;
        QByteArray content; // of a file under the module's name; empty: no file
    } cases[] = {
        {"no module", {}},
        {"not a library", "just text under the module's name"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arrFiles = {folder / (std::string("missing/") + SoundModule::kFileName)};
        if (!c.content.isEmpty())
            arrFiles = {folder.Write(std::string(c.pszCase) + "/" + SoundModule::kFileName, c.content)};
        CSoundProxy sound(Shipped("Default.wav"), arrFiles);
        sound.PreloadInBackground();
        QSignalSpy spyEnded(&sound, &CSoundProxy::soundEnded);
        bool bEnded = false;
        EXPECT_FALSE(sound.PlayToEnd(Shipped("Default.wav"), true, [&] { bEnded = true; })) << c.pszCase;
        EXPECT_FALSE(sound.PlayAsync(Shipped("Default.wav"), true)) << c.pszCase;
        EXPECT_FALSE(sound.PlaySync(Shipped("Default.wav"), true)) << c.pszCase;
        EXPECT_FALSE(sound.PlayLoop(Shipped("Default.wav"), true)) << c.pszCase;
        EXPECT_FALSE(sound.PlayNoStop(Shipped("Default.wav"))) << c.pszCase;
        sound.StopAll();
        EXPECT_FALSE(sound.IsPlaying()) << c.pszCase;
        EXPECT_FALSE(sound.IsLoaded()) << c.pszCase;
        QTest::qWait(20);
        EXPECT_FALSE(bEnded) << c.pszCase;
        EXPECT_EQ(spyEnded.count(), 0) << c.pszCase;
    }
}

TEST(SoundProxy, ModuleIsFoundBesideTheProgramsBeforeTheInstalledFolder) {
    const std::vector<std::string> arr = CModuleLoader::Candidates("/opt/zelto/bin/", "libm.so");
    ASSERT_EQ(arr.size(), 2u);
    EXPECT_EQ(arr[0], "/opt/zelto/bin/libm.so");
    EXPECT_EQ(arr[1].rfind("/opt/zelto/bin/", 0), 0u) << arr[1];
    EXPECT_NE(arr[1].find("/zelto/modules/libm.so"), std::string::npos) << arr[1];
}

TEST(SoundProxy, ModulesAreNeverLookedForInTheWorkingFolder) {
    // An executable folder that could not be read, or a relative one, names the working folder.
    for (const char* pszDir : {"", "./", "bin/"})
        EXPECT_TRUE(CModuleLoader::Candidates(pszDir, "libm.so").empty()) << '"' << pszDir << '"';
}
