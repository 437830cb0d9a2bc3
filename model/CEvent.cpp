#include "CEvent.h"

#include <utility>

CEvent::CEvent(int nYear, int nMonth, int nDay, int nAdvanceDays, std::string strNote, int nFrequency, bool bNotify,
               std::string strTimeTag, std::string strWaveTag, int nCustomPeriod)
    : m_nDay(nDay), m_nMonth(nMonth), m_nYear(nYear), m_nAdvanceDays(nAdvanceDays), m_strNote(std::move(strNote)),
      m_nFrequency(nFrequency), m_bNotify(bNotify ? 1 : 0), m_strTimeTag(std::move(strTimeTag)),
      m_strWaveTag(std::move(strWaveTag)), m_nCustomPeriod(nCustomPeriod) {}
