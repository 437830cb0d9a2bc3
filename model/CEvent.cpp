#include "CEvent.h"

#include "CArchive.h"
#include "CTimeTag.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace {

// A stored note is the note, then its time tag from "[Time=", then its wave tag from "[Wave=".
struct SNoteParts {
    std::string_view strNote, strTimeTag, strWaveTag;
};

SNoteParts SplitStored(std::string_view s) {
    static constexpr std::string_view kTime = kTimeTagPrefix;
    static constexpr std::string_view kWave = kWaveTagPrefix;
    SNoteParts parts{s, {}, {}};
    if (const size_t i = s.find(kTime); i != std::string_view::npos) {
        parts.strNote = s.substr(0, i);
        parts.strTimeTag = s.substr(i);
        if (const size_t j = parts.strTimeTag.find(kWave); j != std::string_view::npos) {
            parts.strWaveTag = parts.strTimeTag.substr(j);
            parts.strTimeTag = parts.strTimeTag.substr(0, j);
        }
    } else if (const size_t j = s.find(kWave); j != std::string_view::npos) {
        parts.strNote = s.substr(0, j);
        parts.strWaveTag = s.substr(j);
    }
    return parts;
}

// Wraps like the 32-bit arithmetic of the file instead of overflowing.
int PackedFrequency(int nFrequency, int nCustomPeriod) {
    const auto packed =
        static_cast<std::uint32_t>(nFrequency) + 10u * static_cast<std::uint32_t>(nCustomPeriod);
    return static_cast<std::int32_t>(packed);
}

} // namespace

CEvent::CEvent(int nYear, int nMonth, int nDay, int nAdvanceDays, std::string_view strNote, int nFrequency,
               bool bNotify, std::string_view strTimeTag, std::string_view strWaveTag, int nCustomPeriod)
    : m_nDay(nDay), m_nMonth(nMonth), m_nYear(nYear), m_nAdvanceDays(nAdvanceDays), m_strNote(strNote),
      m_nFrequency(nFrequency), m_bNotify(bNotify ? 1 : 0), m_strTimeTag(strTimeTag),
      m_strWaveTag(strWaveTag), m_nCustomPeriod(nCustomPeriod) {}

void CEvent::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Merged and packed on the way out, so that the event in the list is left exactly as it was.
        ar.WriteInt32(m_nYear);
        ar.WriteInt32(m_nMonth);
        ar.WriteInt32(m_nDay);
        ar.WriteInt32(m_nAdvanceDays);
        ar.WriteStringOf({m_strNote, m_strTimeTag, m_strWaveTag});
        ar.WriteInt32(PackedFrequency(m_nFrequency, m_nCustomPeriod));
        ar.WriteInt32(m_bNotify);
    } else {
        m_nYear = ar.ReadInt32();
        m_nMonth = ar.ReadInt32();
        m_nDay = ar.ReadInt32();
        m_nAdvanceDays = ar.ReadInt32();
        // One buffer for every stored note of this load: loading a list allocates only the texts kept. Not
        // a thread_local: the first use of one takes the dynamic loader's lock, which a library loading on
        // another thread (the notifier's sound module) holds until that whole load is done.
        std::string& strStored = ar.TextBuffer();
        ar.ReadString(strStored);
        m_nFrequency = ar.ReadInt32();
        m_bNotify = ar.ReadInt32();
        // Each part goes straight into its own string: no whole-note copy is kept on the way.
        const SNoteParts parts = SplitStored(strStored);
        m_strNote = parts.strNote;
        m_strTimeTag = parts.strTimeTag;
        m_strWaveTag = parts.strWaveTag;
        // A rare long note does not keep its buffer for the rest of the load.
        if (strStored.capacity() > 4096)
            std::string().swap(strStored);
        UnpackFrequency();
    }
}

void CEvent::MergeNote() {
    m_strNote += m_strTimeTag;
    m_strNote += m_strWaveTag;
}

void CEvent::SplitNote() {
    // The tags are taken out before the note is cut to its own part: all three views point into it.
    const SNoteParts parts = SplitStored(m_strNote);
    m_strTimeTag = parts.strTimeTag;
    m_strWaveTag = parts.strWaveTag;
    m_strNote.resize(parts.strNote.size());
}

void CEvent::PackFrequency() {
    m_nFrequency = PackedFrequency(m_nFrequency, m_nCustomPeriod);
}

void CEvent::UnpackFrequency() {
    const int nPacked = m_nFrequency;
    m_nCustomPeriod = nPacked / 10;
    m_nFrequency = nPacked % 10;
}
