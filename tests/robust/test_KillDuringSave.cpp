// A save killed at any moment leaves the events file, and "Zelto.ini", as they were before that save or
// as they are after it: never truncated, never mixed. A child saves in a loop and is killed with SIGKILL
// at random moments; after every kill the file is read back whole.
#include "../model/TestFiles.h"
#include "AtomicFile.h"
#include "CChildProcess.h"
#include "CEventDocument.h"
#include "CProfile.h"
#include "FakeMessageSink.h"
#include "RobustDocs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr int kKills = 200;

// The names of the temporary files of saves that were cut short.
std::vector<std::string> Leftovers(const std::string& strFolder, const std::string& strName) {
    std::vector<std::string> arr;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder)) {
        const std::string strFile = entry.path().filename().string();
        if (strFile != strName && strFile.rfind(strName + ".", 0) == 0)
            arr.push_back(strFile);
    }
    return arr;
}

// The temporary files of saves that were cut short, removed; how many there were.
int RemoveLeftovers(const std::string& strFolder, const std::string& strName) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder)) {
        const std::string strFile = entry.path().filename().string();
        if (strFile != strName && strFile.rfind(strName + ".", 0) == 0) {
            std::filesystem::remove(entry.path());
            ++n;
        }
    }
    return n;
}

void SleepMicroseconds(int n) {
    std::this_thread::sleep_for(std::chrono::microseconds(n));
}

TEST(KillDuringSave, EventsFileHoldsTheOldOrTheNewListsAfterEveryKill) {
    CTempFolder folder;
    // A third of a megabyte: on disk, writing and flushing it takes most of each round of the loop.
    constexpr int kEvents = 5000;
    const std::string strOld = Robust::DocumentBytes(kEvents, 0);
    const std::string strNew = Robust::DocumentBytes(kEvents, 1);
    ASSERT_NE(strOld, strNew);
    const std::string strPath = folder / "Events.zlt";
    WriteBytes(strPath, strOld);

    std::mt19937 rng(20261216);
    // Up to about two saves' time after the loop has begun, so kills land inside and between saves.
    std::uniform_int_distribution<int> delay(0, 100000);
    std::set<std::string> setLeftovers; // kept: a later save removes them
    for (int i = 0; i < kKills; ++i) {
        CChildProcess child({ROBUST_CHILD, "events", folder.Path(), std::to_string(kEvents)});
        ASSERT_TRUE(child.WaitReady()) << "kill " << i;
        SleepMicroseconds(delay(rng));
        ASSERT_TRUE(child.Kill()) << "the saving child ended by itself before kill " << i;
        for (const std::string& strName : Leftovers(folder.Path(), "Events.zlt"))
            setLeftovers.insert(strName);

        const std::string strBytes = ReadBytes(strPath);
        ASSERT_TRUE(strBytes == strOld || strBytes == strNew)
            << "after kill " << i << " the file holds " << strBytes.size() << " bytes of neither version";
        FakeMessageSink sink;
        CEventDocument doc;
        ASSERT_TRUE(doc.OnOpenDocument(strPath, sink)) << "kill " << i;
        EXPECT_TRUE(sink.m_arrMessages.empty());
        EXPECT_EQ(doc.SaveBytes(), strBytes);
    }
    // Without kills inside a save this test would prove nothing.
    const int nCutShort = static_cast<int>(setLeftovers.size());
    EXPECT_GT(nCutShort, 0);
    RecordProperty("saves_cut_short", nCutShort);

    // Once they are older than any running save could be, the next save removes them all.
    for (const std::string& strName : setLeftovers) {
        const timespec when{std::time(nullptr) - kStaleTemporaryAge - 60, 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / strName).c_str(), times, 0), 0) << strName;
    }
    FakeMessageSink sink;
    CEventDocument doc;
    ASSERT_TRUE(doc.OnOpenDocument(strPath, sink));
    ASSERT_TRUE(doc.OnSaveDocument(strPath, sink));
    EXPECT_EQ(Leftovers(folder.Path(), "Events.zlt"), std::vector<std::string>{});
}

// The settings text with "Place" and "Today" set; every other line stays as it is.
std::string SettingsText(int nPlaceRound, int nToday) {
    std::string s = "; settings of a long-used installation\n[Default]\nAdvance=7\n";
    for (int i = 0; i < 400; ++i)
        s += "Filler" + std::to_string(i) + "=value number " + std::to_string(i) + "\n";
    s += "\n[Position]\nPlace=" + Robust::PlaceOfRound(nPlaceRound) + "\nMinimized=0\n";
    s += "\n[Startup]\nAutomated=1\nToday=" + std::to_string(nToday) + "\nTopmost=1\n";
    return s;
}

TEST(KillDuringSave, SettingsFileHoldsTheOldOrTheNewValuesAfterEveryKill) {
    CTempFolder folder;
    const std::string strPath = folder / "Zelto.ini";
    WriteBytes(strPath, SettingsText(0, 0));

    std::mt19937 rng(1214);
    std::uniform_int_distribution<int> delay(0, 5000);
    int nCutShort = 0;
    int nRound = 0; // the last round whose "Today" is on disk
    for (int i = 0; i < kKills; ++i) {
        CChildProcess child({ROBUST_CHILD, "ini", strPath, std::to_string(nRound + 1)});
        ASSERT_TRUE(child.WaitReady()) << "kill " << i;
        SleepMicroseconds(delay(rng));
        ASSERT_TRUE(child.Kill()) << "the writing child ended by itself before kill " << i;
        nCutShort += RemoveLeftovers(folder.Path(), "Zelto.ini");

        // Place is written before Today in each round: Place holds round n, Today n or n - 1.
        const CProfile profile(strPath);
        const int nToday = profile.GetProfileInt("Startup", "Today", -1);
        const std::string strPlace = profile.GetProfileString("Position", "Place");
        ASSERT_GE(nToday, nRound) << "kill " << i;
        const bool bSameRound = strPlace == Robust::PlaceOfRound(nToday);
        ASSERT_TRUE(bSameRound || strPlace == Robust::PlaceOfRound(nToday + 1))
            << "kill " << i << ": " << strPlace;
        const int nPlaceRound = bSameRound ? nToday : nToday + 1;
        ASSERT_EQ(ReadBytes(strPath), SettingsText(nPlaceRound, nToday)) << "kill " << i;
        nRound = nToday;
    }
    EXPECT_GT(nCutShort, 0);
    RecordProperty("writes_cut_short", nCutShort);
}

} // namespace
