// A notifier engine on a temporary program folder, a fixed clock and recording services.
#pragma once

#include "CEvent.h"
#include "CEventDocument.h"
#include "CPirkoEngine.h"
#include "CProfile.h"
#include "FakeMessageSink.h"
#include "FakeNotifierWindow.h"
#include "FakeShell.h"
#include "FakeSoundService.h"
#include "IClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Local moment under the current TZ.
// The waiting alarms as zeltoctl today lists them.
inline std::vector<std::string> AlarmTexts(const SPirkoState& state) {
    std::vector<std::string> arr;
    for (const SAlarm& alarm : state.m_arrAlarms)
        arr.push_back(alarm.Text());
    return arr;
}

inline std::time_t LocalAt(int y, int mo, int d, int h = 12, int mi = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

inline void SetTimeZone(const char* pszTz) {
    setenv("TZ", pszTz, 1);
    tzset();
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTimeZone("UTC");
        m_dir = fs::temp_directory_path() / ("pirko-engine-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "Sounds");
        m_strFolder = m_dir.string() + "/";
        m_profile = std::make_unique<CProfile>(m_strFolder + "Zelto.ini");
        m_window.m_fnSnapshot = [this] {
            return FakeNotifierWindow::SShown{m_engine->State().m_strDateLine, m_engine->State().m_nCurrent,
                                              m_engine->State().m_strNoteLine, m_engine->State().m_nTotal};
        };
        m_window.m_fnReload = [this] { m_engine->ReloadFile(SaveFile()); };
    }
    void TearDown() override {
        m_engine.reset();
        fs::remove_all(m_dir);
    }

    void Set(const char* pszKey, int n) { m_profile->WriteProfileInt("Startup", pszKey, n); }

    // An event of the events file (m_file), which the next Build or Rebuild writes and reads.
    CEvent& Add(int y, int mo, int d, int nAdvance, const std::string& strNote, int nFreq = FREQ_ONCE,
                const std::string& strTime = "", const std::string& strWave = "", int nCode = 0,
                bool bNotify = true) {
        auto p =
            std::make_unique<CEvent>(y, mo, d, nAdvance, strNote, nFreq, bNotify, strTime, strWave, nCode);
        CEvent& e = *p;
        (nFreq == FREQ_ONCE ? m_file.m_arrOneTime : m_file.m_arrPeriodic).push_back(std::move(p));
        return e;
    }

    // Writes m_file as the program folder's "Events.zlt"; returns its path.
    std::string SaveFile() {
        const std::string strPath = m_strFolder + "Events.zlt";
        FakeMessageSink saving;
        EXPECT_TRUE(m_file.OnSaveDocument(strPath, saving));
        return strPath;
    }

    // Makes the engine (reading the settings as they are now) and runs the first build as the notifier
    // does: over the events file, read event by event into m_doc.
    CPirkoEngine& Build(std::time_t now) {
        m_clock.Set(now);
        m_engine = std::make_unique<CPirkoEngine>(m_doc, *m_profile, m_clock, m_messages, m_sounds, m_shell,
                                                  m_window, m_strFolder);
        EXPECT_TRUE(m_engine->BuildFromFile(SaveFile(), CPirkoEngine::EDamagedFile::Abandon));
        return *m_engine;
    }
    // A later build over the events file as it is now (the first build's timers and sounds not again).
    void Rebuild() {
        EXPECT_TRUE(m_engine->BuildFromFile(SaveFile(), CPirkoEngine::EDamagedFile::BuildNothing));
    }

    std::vector<std::string> ShownNotes() const {
        std::vector<std::string> arr;
        for (const CEvent* p : m_engine->State().m_listShown)
            arr.push_back(p->m_strNote);
        return arr;
    }

    std::string Sound(const std::string& strName) const { return m_strFolder + "Sounds/" + strName; }

    fs::path m_dir;
    std::string m_strFolder;
    std::unique_ptr<CProfile> m_profile;
    CEventDocument m_file; // what the events file holds
    CEventDocument m_doc;  // the notifier's document: the events its build refers to
    CFixedClock m_clock;
    FakeMessageSink m_messages;
    FakeSoundService m_sounds;
    FakeShell m_shell;
    FakeNotifierWindow m_window;
    std::unique_ptr<CPirkoEngine> m_engine;
};
