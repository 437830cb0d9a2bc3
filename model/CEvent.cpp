#include "CEvent.h"

#include "CArchive.h"

#include <cstdint>
#include <string_view>
#include <utility>

CEvent::CEvent(int nYear, int nMonth, int nDay, int nAdvanceDays, std::string strNote, int nFrequency,
               bool bNotify, std::string strTimeTag, std::string strWaveTag, int nCustomPeriod)
    : m_nDay(nDay), m_nMonth(nMonth), m_nYear(nYear), m_nAdvanceDays(nAdvanceDays),
      m_strNote(std::move(strNote)), m_nFrequency(nFrequency), m_bNotify(bNotify ? 1 : 0),
      m_strTimeTag(std::move(strTimeTag)), m_strWaveTag(std::move(strWaveTag)),
      m_nCustomPeriod(nCustomPeriod) {}

void CEvent::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Merge and pack on a copy so that the event in the list is left exactly as it was.
        CEvent stored(*this);
        stored.MergeNote();
        stored.PackFrequency();
        ar.WriteInt32(stored.m_nYear);
        ar.WriteInt32(stored.m_nMonth);
        ar.WriteInt32(stored.m_nDay);
        ar.WriteInt32(stored.m_nAdvanceDays);
        ar.WriteString(stored.m_strNote);
        ar.WriteInt32(stored.m_nFrequency);
        ar.WriteInt32(stored.m_bNotify);
    } else {
        m_nYear = ar.ReadInt32();
        m_nMonth = ar.ReadInt32();
        m_nDay = ar.ReadInt32();
        m_nAdvanceDays = ar.ReadInt32();
        m_strNote = ar.ReadString();
        m_nFrequency = ar.ReadInt32();
        m_bNotify = ar.ReadInt32();
        SplitNote();
        UnpackFrequency();
    }
}

void CEvent::MergeNote() {
    m_strNote += m_strTimeTag;
    m_strNote += m_strWaveTag;
}

void CEvent::SplitNote() {
    static constexpr std::string_view kTime = "[Time=";
    static constexpr std::string_view kWave = "[Wave=";
    std::string s = m_strNote;
    std::string t;
    std::string w;
    if (const size_t i = s.find(kTime); i != std::string::npos) {
        t = s.substr(i);
        s.resize(i);
        if (const size_t j = t.find(kWave); j != std::string::npos) {
            w = t.substr(j);
            t.resize(j);
        }
    } else if (const size_t j = s.find(kWave); j != std::string::npos) {
        w = s.substr(j);
        s.resize(j);
    }
    m_strNote = std::move(s);
    m_strTimeTag = std::move(t);
    m_strWaveTag = std::move(w);
}

void CEvent::PackFrequency() {
    // Wraps like the 32-bit arithmetic of the file instead of overflowing.
    const auto packed =
        static_cast<std::uint32_t>(m_nFrequency) + 10u * static_cast<std::uint32_t>(m_nCustomPeriod);
    m_nFrequency = static_cast<std::int32_t>(packed);
}

void CEvent::UnpackFrequency() {
    const int nPacked = m_nFrequency;
    m_nCustomPeriod = nPacked / 10;
    m_nFrequency = nPacked % 10;
}
