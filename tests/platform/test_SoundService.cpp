#include "CQtSoundService.h"

#include "TempFolder.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void Put32(QByteArray& a, uint32_t n) {
    for (int i = 0; i < 4; ++i)
        a.append(static_cast<char>((n >> (8 * i)) & 0xFF));
}
void Put16(QByteArray& a, uint16_t n) {
    a.append(static_cast<char>(n & 0xFF));
    a.append(static_cast<char>(n >> 8));
}

// A wave file of nSamples silent samples; extra chunks before the data as given.
QByteArray Wave(uint32_t nSamples, uint16_t nTag = 1, uint32_t nRate = 22050, uint16_t nBits = 16,
                const QByteArray& extraChunks = {}) {
    QByteArray fmt;
    Put16(fmt, nTag);
    Put16(fmt, 1);
    Put32(fmt, nRate);
    Put32(fmt, nRate * nBits / 8);
    Put16(fmt, nBits / 8);
    Put16(fmt, nBits);
    QByteArray body = "WAVEfmt ";
    Put32(body, fmt.size());
    body += fmt + extraChunks + "data";
    Put32(body, nSamples * nBits / 8);
    body += QByteArray(static_cast<int>(nSamples * nBits / 8), '\0');
    QByteArray file = "RIFF";
    Put32(file, body.size());
    return file + body;
}

// These tests hold sounds "playing" whether or not a sound server runs.
const auto kOutput = [] { return true; };

std::string Shipped(const char* pszName) {
    return std::string(ZELTO_SOURCE_DIR) + "/resources/Sounds/" + pszName;
}

} // namespace

TEST(SoundService, WaveLength) {
    TempFolder folder;
    QByteArray oddChunk = "LIST";
    Put32(oddChunk, 3);
    oddChunk += "abc"; // odd sizes are padded to even
    oddChunk += '\0';
    const QByteArray full = Wave(22050);
    const struct {
        const char* pszName;
        QByteArray content;
        int nMs;
    } cases[] = {
        {"one second.wav", full, 1000},
        {"after a list chunk.wav", Wave(11025, 1, 22050, 16, oddChunk), 500},
        {"float.wav", Wave(8000, 3, 8000, 32), 1000},
        {"truncated.wav", full.left(44 + 22050), 500}, // takes what the file holds
        {"compressed.wav", Wave(22050, 0x55), -1},
        {"odd bits.wav", Wave(100, 1, 22050, 12), -1},
        {"header only.wav", full.left(20), -1},
        {"text.wav", "just some text, no sound at all", -1},
        {"empty.wav", "", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQtSoundService::WaveLengthMs(folder.Write(c.pszName, c.content)), c.nMs) << c.pszName;
    EXPECT_EQ(CQtSoundService::WaveLengthMs(folder / "missing.wav"), -1);
    // Every shipped sound the programs play is a wave file the service accepts.
    for (const char* psz : {"0.wav", "9.wav", "9plus.wav", "Saved.wav", "Default.wav", "Alarm.wav"})
        EXPECT_GT(CQtSoundService::WaveLengthMs(Shipped(psz)), 200) << psz;
}

TEST(SoundService, FilesThatCannotPlayAndTheDefaultAlert) {
    TempFolder folder;
    const std::string strAlert = folder.Write("Default.wav", Wave(2205));
    const std::string strText = folder.Write("notes.wav", "not a sound");
    CQtSoundService sound(strAlert, nullptr, kOutput);
    EXPECT_FALSE(sound.PlayAsync(folder / "missing.wav"));
    EXPECT_FALSE(sound.PlayAsync(strText));
    EXPECT_FALSE(sound.PlayLoop(strText));
    EXPECT_FALSE(sound.PlaySync(strText));
    EXPECT_FALSE(sound.IsPlaying());

    bool bEnded = false;
    EXPECT_FALSE(sound.PlayToEnd(strText, false, [&] { bEnded = true; }));
    QTest::qWait(50);
    EXPECT_FALSE(bEnded); // nothing started, so nothing ends

    // With the fallback the alert sounds instead.
    EXPECT_TRUE(sound.PlayAsync(folder / "missing.wav", true));
    EXPECT_TRUE(sound.IsPlaying());
    sound.StopAll();

    CQtSoundService noAlert(folder / "no alert either.wav");
    EXPECT_FALSE(noAlert.PlayAsync(strText, true));
}

TEST(SoundService, OneSoundAtATimeAndNoStopRefusal) {
    TempFolder folder;
    const std::string strLong = folder.Write("long.wav", Wave(22050 * 3));
    const std::string strShort = folder.Write("short.wav", Wave(2205));
    CQtSoundService sound(strShort, nullptr, kOutput);

    int nFirstEnds = 0, nSecondEnds = 0;
    ASSERT_TRUE(sound.PlayToEnd(strLong, false, [&] { ++nFirstEnds; }));
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_FALSE(sound.PlayNoStop(strShort)); // another sound of the program plays

    // A new sound replaces the playing one, which reports its end.
    ASSERT_TRUE(sound.PlayToEnd(strLong, false, [&] { ++nSecondEnds; }));
    EXPECT_EQ(sound.LastEnd(), CQtSoundService::EEnd::Stopped);
    QTest::qWait(20);
    EXPECT_EQ(nFirstEnds, 1);
    EXPECT_EQ(nSecondEnds, 0);

    sound.StopAll();
    EXPECT_FALSE(sound.IsPlaying());
    QTest::qWait(20);
    EXPECT_EQ(nSecondEnds, 1);
    EXPECT_EQ(nFirstEnds, 1);

    // A looping sound plays until stopped and holds the patient requests off meanwhile.
    ASSERT_TRUE(sound.PlayLoop(strShort));
    QTest::qWait(400); // several rounds of a 100 ms sound
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_FALSE(sound.PlayNoStop(strShort));
    sound.StopAll();
    EXPECT_TRUE(sound.PlayNoStop(strShort)); // quiet again: it starts
    sound.StopAll();
}

TEST(SoundService, WithoutAnAudioOutputSoundsEndAtOnce) {
    TempFolder folder;
    const std::string strLong = folder.Write("long.wav", Wave(22050 * 5));
    CQtSoundService sound(strLong, nullptr, [] { return false; });
    QElapsedTimer timer;
    timer.start();
    // Started as far as the callers know (the file is fine), but nobody waits five seconds of silence.
    EXPECT_TRUE(sound.PlaySync(strLong));
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_EQ(sound.LastEnd(), CQtSoundService::EEnd::Failed);
    bool bEnded = false;
    EXPECT_TRUE(sound.PlayToEnd(strLong, false, [&] { bEnded = true; }));
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_TRUE(sound.PlayNoStop(strLong)); // nothing plays, so nothing holds it off
    QTest::qWait(20);
    EXPECT_TRUE(bEnded);
    // A file that cannot be played is still refused: messages speak of files, never of the server.
    EXPECT_FALSE(sound.PlayAsync(folder.Write("bad.wav", "text")));
}

// The real path: a count sound through Qt Multimedia into the PulseAudio server of the test run (its null
// sink), played to its end and that end noticed from the audio output itself.
TEST(SoundService, CountSoundPlaysToItsEndThroughTheSoundServer) {
    if (QMediaDevices::defaultAudioOutput().isNull())
        GTEST_SKIP() << "no sound server answers in this run";
    const std::string strCount = Shipped("3.wav");
    const int nLengthMs = CQtSoundService::WaveLengthMs(strCount);
    ASSERT_GT(nLengthMs, 500);

    CQtSoundService sound(Shipped("Default.wav"));
    QSignalSpy spyEnded(&sound, &CQtSoundService::soundEnded);
    bool bEnded = false;
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(sound.PlayToEnd(strCount, false, [&] { bEnded = true; }));

    // While it plays the server has a stream of ours on its sink.
    bool bStreamSeen = false;
    while (!bEnded && timer.elapsed() < nLengthMs + 5000) {
        QTest::qWait(100);
        if (!bStreamSeen && sound.IsPlaying()) {
            QProcess pactl;
            pactl.start("pactl", {"list", "short", "sink-inputs"});
            if (pactl.waitForFinished(2000) && !pactl.readAllStandardOutput().trimmed().isEmpty())
                bStreamSeen = true;
        }
    }
    ASSERT_TRUE(bEnded);
    EXPECT_EQ(sound.LastEnd(), CQtSoundService::EEnd::Played);
    EXPECT_EQ(spyEnded.count(), 1);
    EXPECT_GE(timer.elapsed(), nLengthMs * 8 / 10); // it really played, not ended at once
    EXPECT_FALSE(sound.IsPlaying());
    QProcess info;
    info.start("pactl", {"info"});
    if (info.waitForFinished(2000) && info.exitCode() == 0) {
        EXPECT_TRUE(bStreamSeen);
    }

    // Played synchronously it returns only after the sound (the notifier's closing count sound), and
    // the caller's thread truly waited: none of its timers ran meanwhile.
    int nTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++nTicks; });
    ticker.start(10);
    timer.restart();
    EXPECT_TRUE(sound.PlaySync(Shipped("Saved.wav")));
    EXPECT_GE(timer.elapsed(), CQtSoundService::WaveLengthMs(Shipped("Saved.wav")) * 8 / 10);
    EXPECT_EQ(sound.LastEnd(), CQtSoundService::EEnd::Played);
    EXPECT_EQ(nTicks, 0);
    EXPECT_EQ(spyEnded.count(), 2);
}
