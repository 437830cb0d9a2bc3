// The form's rules without widgets: the mode, the shown stored event, and the one rule for a tag or code
// given to the form.
#include "CFormEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::time_t Noon(int nYear, int nMonth, int nDay) {
    struct tm t {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(FormEngine, OneModeFromTheFlags) {
    const struct {
        bool bAdd, bEdit, bSearch;
        EFormMode mode;
    } arrCases[] = {
        {true, false, false, EFormMode::Add},     {false, true, false, EFormMode::Edit},
        {false, false, false, EFormMode::Browse}, {false, false, true, EFormMode::Search},
        {true, false, true, EFormMode::Search}, // search left on behind an add form is still search
        {true, true, false, EFormMode::Edit},
    };
    for (const auto& c : arrCases)
        EXPECT_EQ(CFormEngine::ModeOf(c.bAdd, c.bEdit, c.bSearch), c.mode) << c.bAdd << c.bEdit << c.bSearch;
}

TEST(FormEngine, TheShownEventIsThereOnlyWhileBrowsingOrEditingAStoredOne) {
    EventList list;
    for (int i = 1; i <= 3; ++i)
        list.push_back(
            std::make_unique<CEvent>(2024, 6, i, 0, "e" + std::to_string(i), FREQ_ONCE, true, "", "", 0));
    const struct {
        EFormMode mode;
        bool bList;
        int nPosition;
        int nShown; // 0: none
    } arrCases[] = {
        {EFormMode::Browse, true, 1, 1}, {EFormMode::Browse, true, 3, 3},
        {EFormMode::Edit, true, 2, 2},   {EFormMode::Browse, true, 4, 0}, // add position after the last event
        {EFormMode::Browse, true, 0, 0}, {EFormMode::Add, true, 1, 0},
        {EFormMode::Search, true, 1, 0}, {EFormMode::Browse, false, 1, 0}, // no list chosen yet
    };
    for (const auto& c : arrCases) {
        CEvent* p = CFormEngine::ShownEvent(c.mode, c.bList ? &list : nullptr, c.nPosition);
        EXPECT_EQ(p, c.nShown ? list[static_cast<size_t>(c.nShown - 1)].get() : nullptr)
            << static_cast<int>(c.mode) << " at " << c.nPosition;
    }
}

TEST(FormEngine, OneRuleForWhatIsGivenToTheShownEvent) {
    const std::time_t now = Noon(2024, 5, 10);
    const struct {
        const char* pszCase;
        EFormMode mode;
        bool bShown;
        int nDay; // of the event in May 2024, 4 days' notice: 12 is due, 30 is not
        int bNotify;
        bool bNoticeMatters;
        bool bSaveOnEdit;
        SShownChange expected;
    } arrCases[] = {
        {"browse, due", EFormMode::Browse, true, 12, 1, true, false, {true, true, false}},
        {"browse, due, autosave", EFormMode::Browse, true, 12, 1, true, true, {true, true, true}},
        {"edit, not due, autosave", EFormMode::Edit, true, 30, 1, true, true, {true, false, true}},
        {"edit, due", EFormMode::Edit, true, 12, 1, true, false, {true, true, false}},
        {"due but its alarm is off", EFormMode::Browse, true, 12, 1, false, false, {true, false, false}},
        {"due day but no notice wanted", EFormMode::Browse, true, 12, 0, true, false, {true, false, false}},
        {"add mode waits for REMEMBER IT", EFormMode::Add, true, 12, 1, true, true, {}},
        {"search mode", EFormMode::Search, true, 12, 1, true, true, {}},
        {"nothing shown", EFormMode::Browse, false, 12, 1, true, true, {}},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszCase);
        CEvent ev(2024, 5, c.nDay, 4, "club", FREQ_ONCE, c.bNotify != 0, "", "", 0);
        const SShownChange got = CFormEngine::ApplyToShown(
            c.mode, c.bShown ? &ev : nullptr, [](CEvent& e) { e.m_strWaveTag = "[Wave=bell.wav"; },
            c.bNoticeMatters, c.bSaveOnEdit, now);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(ev.m_strWaveTag == "[Wave=bell.wav", c.expected.bApplied);
    }
}

} // namespace
