// The time tag "[Time=hh:mmAM;lll-sound]Task=program]r" and the wave tag "[Wave=sound" of an event: every
// reader and writer of either tag goes through here (time dialog, status pane, note line, notifier alarms,
// zeltoctl, iCalendar), so a damaged tag reads the same everywhere. Positions count from 0.
//
// Lenient readings, one a line:
// - A tag that does not begin with "[Time=" holds nothing: every field is absent.
// - Hour (6-7), minute (9-10) and lead (14-16) are the value of their leading digits after blanks; 0 when
//   there are none or the tag ends before them ("[Time= 7:5 PM" is 7:05 PM).
// - The marker (11-12) is the afternoon when it reads "PM"; anything else, a short tag included, the morning.
// - An hour outside 1-12, a minute over 59 or a tag cut before its marker ends is kept as read (the dialog
//   and the displays show it), but names no moment: bValid is false and such a tag never rings.
// - Position 17 neither "-" nor "#" (a short tag included): a time only; lead, sound, task and repeat absent.
// - The sound runs from 18 to the next "]"; without that "]" nothing after 17 can be placed: no sound, task
//   or repeat.
// - A task is "Task=" after the sound's "]"; its program runs to the next "]"; a program without its "]"
//   reads as "" (a task still, so the notifier reports it instead of guessing where the path ends).
// - The repeat flag is the tag's last character: a digit 1-9 repeats, anything else plays once.
// - Wave tag: the sound is everything after "[Wave="; a tag not beginning so names none.
#pragma once

#include <string>

inline constexpr char kTimeTagPrefix[] = "[Time=";
inline constexpr char kWaveTagPrefix[] = "[Wave=";

struct STimeTag {
    bool bValid = false;     // the time names a moment: hour 1..12, minute 0..59
    int nHour12 = 0;         // as read, 0..99
    int nMinute = 0;         // as read, 0..99
    bool bPM = false;        // the marker reads "PM"
    int nHour24 = 0;         // 0..23 when bValid, else 0
    int nLead = 0;           // minutes of alarm lead, 0..999
    bool bAlarmPart = false; // position 17 holds "-" or "#": lead, sound, task and repeat flag follow
    bool bActive = false;    // position 17 is "-": the alarm sounds and the task starts
    std::string strSound;    // "" when none
    bool bTask = false;      // "Task=...]" follows the sound, even with an empty program
    std::string strProgram;
    bool bRepeat = false; // the alarm repeats until stopped

    // The time as hours * 100 + minutes (meaningful when bValid).
    int HourMinute() const { return nHour24 * 100 + nMinute; }
    // An active alarm at a real moment of the day: what the notifier takes.
    bool Rings() const { return bValid && bActive; }
    // The time as shown: "9:30AM", "12:05PM"; pszBeforeMarker goes between minute and marker.
    std::string TimeText(const char* pszBeforeMarker = "") const;
    // Sets nHour12, bPM, nHour24 and bValid from an hour of 0..23 and a minute of 0..59.
    void SetTime(int nHour24Of, int nMinuteOf);
};

STimeTag ReadTimeTag(const std::string& strTag);

// Writes nHour12, nMinute, bPM, nLead, bActive, strSound, the task when bTask, bRepeat; numbers are clamped
// to the widths of their places, so the layout always holds.
std::string MakeTimeTag(const STimeTag& tag);
// The same from an hour of 0..23; an empty program writes no task.
std::string MakeTimeTag(int nHour24, int nMinute, int nLead, bool bActive, const std::string& strSound,
                        const std::string& strProgram, bool bRepeat);

// The tag without its task ("Task=" up to its "]", or up to the repeat flag when that "]" is missing), every
// other byte kept: what may leave the machine. A tag without a task comes back unchanged.
std::string TimeTagWithoutTask(const std::string& strTag);
// The tag with "Task=" + strProgram + "]" right after its sound's "]", every other byte kept; a tag without
// an alarm part or without that "]" comes back unchanged.
std::string TimeTagWithTask(const std::string& strTag, const std::string& strProgram);

// The value of the leading digits after leading blanks, 0 when there are none; capped far above every field.
int LeadingNumber(const std::string& str);

// The sound name of a wave tag (everything after "[Wave="); "" for an empty or foreign tag.
std::string ReadWaveTag(const std::string& strTag);
// "[Wave=" + name; an empty name still makes a tag (a sound chosen and then deleted). No sound is no tag.
std::string MakeWaveTag(const std::string& strSound);

// Note text that the events file can keep: its tags begin with "[Time=" and "[Wave=", so such a text inside
// a note would be read back as a tag (a task among them); each "[" of one becomes "(". bChanged is set when
// anything changed.
std::string NoteSafeFromTags(std::string strNote, bool& bChanged);
