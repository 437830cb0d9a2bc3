// Snoozed alarms: the decisions (when a snoozed alarm rings again, which ones the change of date ends) as
// pure functions of the list and the time, and the list's text in the notifier's state file
// ("PirkoSnooze.txt" in the program folder). The engine applies the decisions; tests drive them with
// plain numbers.
#pragma once

#include "SAlarm.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

struct SSnoozed {
    SAlarm alarm;            // as it rang first; never with a task (a program is started once only)
    std::time_t due = 0;     // when it rings again
    std::time_t dayNoon = 0; // noon of the day it rang: the change of date ends it
    int nTimes = 1;          // how often it has been snoozed, this time included
    bool operator==(const SSnoozed& other) const {
        return due == other.due && dayNoon == other.dayNoon && nTimes == other.nTimes &&
               alarm.nFire == other.alarm.nFire && alarm.strNote == other.alarm.strNote &&
               alarm.tag.bRepeat == other.alarm.tag.bRepeat &&
               alarm.tag.strSound == other.alarm.tag.strSound && alarm.tag.bTask == other.alarm.tag.bTask;
    }
};

class CSnoozeBook {
public:
    static constexpr int kDefaultSeconds = 10 * 60;
    static constexpr int kMaxSeconds = 12 * 60 * 60;
    static constexpr char kFileName[] = "PirkoSnooze.txt";
    // More entries than this in the state file are not read: a bound on a file anyone could have made big.
    static constexpr std::size_t kMaxEntries = 1000;
    // A snoozed alarm that rings more than a timer step and this many seconds after its time is late.
    static constexpr int kLateSlack = 30;

    // The delay that "Snooze" in [Startup] gives: "10" or "10m" minutes, "30s" seconds, 1 s .. 12 h;
    // absent, empty or anything else: 10 minutes.
    static int DelaySeconds(const std::string& strSetting);

    // The entry for the alarm that rang (nTimesBefore: how often it had been snoozed) snoozed at now:
    // due after nDelaySeconds, of the day of todayNoon, its task dropped.
    static SSnoozed Snooze(const SAlarm& rung, int nTimesBefore, std::time_t now, std::time_t todayNoon,
                           int nDelaySeconds);

    struct SPlan {
        std::vector<std::size_t> arrEnded; // indexes of entries of another day: they end, unrung
        std::optional<std::size_t> nRing;  // the earliest due entry of today, to ring now
        bool bLate = false;                // it rings more than nLateAfter seconds after it was due
    };
    // One tick at now: the entries of another day end; of those due, the earliest rings (one per tick).
    static SPlan PlanTick(const std::vector<SSnoozed>& arrSnoozed, std::time_t now, std::time_t todayNoon,
                          std::time_t nLateAfter);

    // The state file: a first line "zelto-snooze 1", then one line per entry (due, day's noon, times,
    // fire time, repeat flag, sound, note; tab-separated, the note and sound with \\, \t, \r, \n escaped).
    static std::string Write(const std::vector<SSnoozed>& arrSnoozed);
    // Lines that do not read are skipped; a file of another first line reads as none.
    static std::vector<SSnoozed> Read(const std::string& strText);
};
