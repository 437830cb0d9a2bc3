// The count sound and the sound queue through the sound module the notifier loads (Qt Multimedia; the
// test run provides a PulseAudio null sink): "to its end" really waits for the end, and a queued sound
// starts only after it.
#include "CModuleLoader.h"
#include "CQtSoundService.h"
#include "CSoundProxy.h"
#include "EngineFixture.h"
#include "SoundModule.h"

#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

class RealSoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // scripts/run-tests starts a PulseAudio server with a null sink and names it in PULSE_SERVER.
        if (std::getenv("PULSE_SERVER") == nullptr)
            GTEST_SKIP() << "no sound server of the test run (PULSE_SERVER unset)";
        for (const char* pszName : {"2.wav", "1.wav", "Harp.wav", "Default.wav"})
            fs::copy_file(fs::path(ZELTO_SOURCE_DIR) / "resources" / "Sounds" / pszName,
                          m_dir / "Sounds" / pszName);
        m_pReal = std::make_unique<CSoundProxy>(
            Sound("Default.wav"), CModuleLoader::Candidates(ZELTO_BIN_DIR "/", SoundModule::kFileName));
    }
    void TearDown() override {
        m_engine.reset();
        m_pReal.reset();
        EngineTest::TearDown();
    }
    CPirkoEngine& BuildReal(std::time_t now) {
        m_clock.Set(now);
        m_engine = std::make_unique<CPirkoEngine>(m_doc, *m_profile, m_clock, m_messages, *m_pReal, m_shell,
                                                  m_window, m_strFolder);
        EXPECT_TRUE(m_engine->BuildFromFile(SaveFile(), CPirkoEngine::EDamagedFile::Abandon));
        return *m_engine;
    }
    std::unique_ptr<CSoundProxy> m_pReal;
};

TEST_F(RealSoundTest, CountSoundPlayedToItsEndBlocksForItsLength) {
    const int nLengthMs = CQtSoundService::WaveLengthMs(Sound("2.wav"));
    ASSERT_GT(nLengthMs, 100) << "the shipped count sound is a real wave file";
    m_profile->WriteProfileInt("Default", "Patience", 0); // the build waits for the count sound
    Add(2026, 1, 1, 0, "a");
    Add(2026, 1, 1, 0, "b");
    QSignalSpy ended(m_pReal.get(), &CSoundProxy::soundEnded);
    QElapsedTimer timer;
    timer.start();
    BuildReal(LocalAt(2026, 1, 1, 10));
    EXPECT_GE(timer.elapsed(), nLengthMs * 8 / 10);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(m_pReal->IsPlaying());
}

TEST_F(RealSoundTest, QueuedEventSoundWaitsForTheCountSoundToEnd) {
    Add(2026, 1, 1, 0, "harp", FREQ_ONCE, "", "[Wave=Harp.wav");
    QSignalSpy ended(m_pReal.get(), &CSoundProxy::soundEnded);
    CPirkoEngine& engine = BuildReal(LocalAt(2026, 1, 1, 10));
    ASSERT_TRUE(m_pReal->IsPlaying()) << "the count sound 1.wav plays without waiting";
    engine.OnTimer(CPirkoEngine::QUEUE_TIMER);
    EXPECT_EQ(engine.State().m_arrSoundQueue.size(), 1u) << "refused while the count sound plays";

    ASSERT_TRUE(ended.wait(10000)) << "the end of the count sound is noticed";
    engine.OnTimer(CPirkoEngine::QUEUE_TIMER);
    EXPECT_TRUE(engine.State().m_arrSoundQueue.empty());
    EXPECT_TRUE(m_pReal->IsPlaying()) << "Harp.wav plays now";
    EXPECT_EQ(m_window.m_mapTimers.count(CPirkoEngine::QUEUE_TIMER), 0u);
    m_pReal->StopAll();
}

} // namespace
