// Helpers of the whole-process benchmarks: a private program folder holding an events file of n
// events, and one run of a program with its wall time and peak resident memory.
#pragma once

#include "CEventDocument.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Bench {

// A list such as years of use would leave: mostly one-time events spread over the form's years, a
// quarter periodic with every frequency, notes of a sentence, a time tag on every fifth, a sound on
// every ninth. The same n gives the same list.
inline void FillDocument(CEventDocument& doc, int nEvents) {
    std::mt19937 rng(static_cast<unsigned>(nEvents));
    std::uniform_int_distribution<int> year(1997, 2037), month(1, 12), day(1, 28), advance(0, 14),
        kind(0, 15);
    doc.DeleteContents();
    for (int i = 0; i < nEvents; ++i) {
        const int k = kind(rng);
        const int nFrequency = k < 12 ? FREQ_ONCE : k - 11; // 1..4
        const int nCode = nFrequency == FREQ_OTHER ? (i % 2 ? 1022 : 2055) : 0;
        auto& arr = nFrequency == FREQ_ONCE ? doc.m_arrOneTime : doc.m_arrPeriodic;
        arr.push_back(std::make_unique<CEvent>(
            year(rng), month(rng), day(rng), advance(rng),
            "Event " + std::to_string(i) + ": call the dentist about the appointment", nFrequency, i % 6 != 0,
            i % 5 == 0 ? "[Time=07:30PM;010-Alarm.wav]0" : "", i % 9 == 0 ? "[Wave=Bell.wav" : "", nCode));
    }
}

// A fresh folder under the temporary directory, removed with the object.
class CFolder {
public:
    CFolder() {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "zelto-bench.XXXXXX").string();
        if (!::mkdtemp(strTemplate.data()))
            std::abort();
        m_strPath = strTemplate + "/";
    }
    ~CFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// Writes "Events.zlt" of n events into the folder; its size in bytes.
inline std::size_t WriteEventsFile(const std::string& strFolder, int nEvents) {
    CEventDocument doc;
    FillDocument(doc, nEvents);
    const std::string bytes = doc.SaveBytes();
    std::ofstream(strFolder + "Events.zlt", std::ios::binary) << bytes;
    return bytes.size();
}

struct SRun {
    double fSeconds = 0;
    double fPeakMiB = 0;
    int nStatus = -1;
};

// Runs argv through bench_launch with the extra environment, output discarded; wall time and the
// program's own peak memory.
inline SRun RunProcess(const std::vector<std::string>& arrArgs,
                       const std::vector<std::pair<std::string, std::string>>& arrEnv) {
    SRun run;
    char szRss[] = "/tmp/zelto-bench-rss.XXXXXX";
    const int fdRss = ::mkstemp(szRss);
    if (fdRss >= 0)
        ::close(fdRss);
    std::vector<std::string> arrLaunch = {std::string(ZELTO_BENCH_DIR) + "/bench_launch", szRss};
    arrLaunch.insert(arrLaunch.end(), arrArgs.begin(), arrArgs.end());
    // The child's environment: this one with the extra variables set.
    std::vector<std::string> arrEnvStrings;
    for (char** p = environ; *p; ++p) {
        const std::string strEntry = *p;
        const std::string strName = strEntry.substr(0, strEntry.find('='));
        bool bOverridden = false;
        for (const auto& [strExtra, strValue] : arrEnv)
            bOverridden = bOverridden || strExtra == strName;
        if (!bOverridden)
            arrEnvStrings.push_back(strEntry);
    }
    for (const auto& [strName, strValue] : arrEnv)
        arrEnvStrings.push_back(strName + "=" + strValue);
    std::vector<char*> envp;
    for (std::string& s : arrEnvStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& s : arrLaunch)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Spawned rather than forked: a fork would copy this large process's page tables first, a cost of
    // the benchmark and not of the program it measures.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    if (pid < 0) {
        ::unlink(szRss);
        return run;
    }
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    run.fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long nKiB = 0;
    std::ifstream(szRss) >> nKiB;
    ::unlink(szRss);
    run.fPeakMiB = static_cast<double>(nKiB) / 1024.0;
    run.nStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
    return run;
}

} // namespace Bench
