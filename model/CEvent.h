// One dated event: date, advance notice, note, frequency and its tags.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CArchive;

// m_nFrequency values; OTHER takes its rule from m_nCustomPeriod.
enum EFrequency : int { FREQ_ONCE = 0, FREQ_WEEKLY = 1, FREQ_MONTHLY = 2, FREQ_ANNUALY = 3, FREQ_OTHER = 4 };

class CEvent {
public:
    // Loader's constructor: notify on, no code, no tags; the loader sets the rest.
    CEvent() = default;
    CEvent(int nYear, int nMonth, int nDay, int nAdvanceDays, std::string_view strNote, int nFrequency,
           bool bNotify, std::string_view strTimeTag, std::string_view strWaveTag, int nCustomPeriod);

    // Stores or loads one record; a store leaves the object as it was.
    void Serialize(CArchive& ar);

    void MergeNote();
    void SplitNote();
    void PackFrequency();
    void UnpackFrequency();

    bool operator==(const CEvent&) const = default;

    int m_nDay = 1;
    int m_nMonth = 1;
    int m_nYear = 1997;
    int m_nAdvanceDays = 0;
    std::string m_strNote; // UTF-8 in memory
    int m_nFrequency = FREQ_ONCE;
    int m_bNotify = 1;        // 32-bit BOOL in the file; kept as stored
    std::string m_strTimeTag; // "" or "[Time=..."
    std::string m_strWaveTag; // "" or "[Wave=..."
    int m_nCustomPeriod = 0;
};

// A document list: owns its events, in file and browsing order.
using EventList = std::vector<std::unique_ptr<CEvent>>;
