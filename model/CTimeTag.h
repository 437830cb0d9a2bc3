// Readers and writers of the fixed-layout time tag "[Time=hh:mmAM;lll-sound]Task=program]r" and the wave
// tag "[Wave=sound". A field whose position lies past the end of the tag reads as absent.
#pragma once

#include <string>

struct STimeTag {
    bool bValid = false;     // a time of day could be read (positions 0-12)
    int nHour24 = 0;         // 0..23
    int nMinute = 0;         // 0..59
    int nLead = 0;           // minutes of alarm lead, 0..999 (positions 14-16; 0 when missing)
    bool bAlarmPart = false; // position 17 holds "-" or "#": sound, program and repeat flag follow
    bool bActive = false;    // position 17 is "-": the alarm sounds and the program starts
    std::string strSound;    // from position 18 to the next "]"; "" when none
    std::string strProgram;  // after the first "Task=" to the next "]"; "" when none
    bool bRepeat = false;    // last character "1": the alarm repeats until stopped

    // The time as hours * 100 + minutes.
    int HourMinute() const { return nHour24 * 100 + nMinute; }
};

STimeTag ReadTimeTag(const std::string& strTag);

// Builds a tag; nHour24 0..23, nMinute 0..59, nLead 0..999. An empty program leaves out "Task=...]".
std::string MakeTimeTag(int nHour24, int nMinute, int nLead, bool bActive, const std::string& strSound,
                        const std::string& strProgram, bool bRepeat);

// The sound name of a wave tag (everything after "[Wave="); "" for an empty or foreign tag.
std::string ReadWaveTag(const std::string& strTag);
// "[Wave=" + name, or "" for no sound.
std::string MakeWaveTag(const std::string& strSound);
