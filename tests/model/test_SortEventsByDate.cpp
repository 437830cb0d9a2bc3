// Ordering a list by date must give the very permutation of the manager's selection procedure.
#include "DateEngine.h"
#include "test_DateEngineSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

// The procedure as the manager has always run it: at position i, swap with the last later event whose
// date is smaller than the one at i, and scan again; move on when none is smaller. Quadratic or worse.
void ReferenceSort(EventList& arr) {
    const auto key = [](const CEvent& ev) { return SDate{ev.m_nYear, ev.m_nMonth, ev.m_nDay}; };
    std::size_t i = 0;
    while (arr.size() > 1 && i < arr.size() - 1) {
        const SDate p = key(*arr[i]);
        std::ptrdiff_t nLast = -1;
        for (std::size_t j = i + 1; j < arr.size(); ++j)
            if (key(*arr[j]) < p)
                nLast = static_cast<std::ptrdiff_t>(j);
        if (nLast >= 0)
            std::swap(arr[i], arr[static_cast<std::size_t>(nLast)]);
        else
            ++i;
    }
}

EventList MakeList(const std::vector<SDate>& arrDates) {
    EventList arr;
    for (std::size_t i = 0; i < arrDates.size(); ++i) {
        arr.push_back(MakeEvent(arrDates[i], FREQ_ONCE));
        arr.back()->m_strNote = std::to_string(i); // tells equal dates apart
    }
    return arr;
}

std::vector<std::string> Notes(const EventList& arr) {
    std::vector<std::string> arrNotes;
    for (const auto& p : arr)
        arrNotes.push_back(p->m_strNote);
    return arrNotes;
}

} // namespace

TEST(SortEventsByDate, EqualDatesComeOutAsTheProcedurePutsThem) {
    struct SCase {
        const char* pszName;
        std::vector<SDate> arrDates;
        std::vector<std::string> arrExpected; // notes: indexes into arrDates
    } const arrCases[] = {
        {"2 May, 1 May (first), 1 May (second)", {{2000, 5, 2}, {2000, 5, 1}, {2000, 5, 1}}, {"2", "1", "0"}},
        {"year, then month, then day", {{2000, 5, 1}, {1999, 12, 31}, {2000, 1, 15}}, {"1", "2", "0"}},
        {"already ordered, ties kept", {{2000, 1, 1}, {2000, 1, 1}, {2000, 1, 2}}, {"0", "1", "2"}},
        {"years a million apart",
         {{2000, 5, 1}, {3000000, 1, 1}, {2000, 5, 1}, {1000000, 1, 1}, {2000, 5, 1}},
         {"0", "4", "2", "3", "1"}},
        {"the extremes of 32 bits",
         {{2000, 5, 1}, {INT_MAX, 1, 1}, {INT_MIN, 1, 1}, {2000, 5, 1}, {2000, INT_MIN, 9}, {INT_MAX, 1, 1}},
         {"2", "4", "0", "3", "1", "5"}},
        {"empty", {}, {}},
        {"one", {{2000, 1, 1}}, {"0"}},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszName);
        EventList arr = MakeList(c.arrDates);
        SortEventsByDate(arr);
        EXPECT_EQ(Notes(arr), c.arrExpected);
        EventList arrRef = MakeList(c.arrDates);
        ReferenceSort(arrRef);
        EXPECT_EQ(Notes(arrRef), c.arrExpected) << "the reference itself";
    }
}

// Many random lists with many equal dates, and the shapes a real list takes: sorted lists with a few
// events appended, and sorted lists whose earliest events moved a year on (a periodic list after the
// date update).
TEST(SortEventsByDate, SamePermutationAsTheProcedure) {
    std::mt19937 rng(1998);
    for (int nList = 0; nList < 3560; ++nList) {
        const int nSize = std::uniform_int_distribution<int>(0, nList < 3500 ? 40 : 300)(rng);
        const int nDistinct = std::uniform_int_distribution<int>(1, nList % 5 ? 12 : 300)(rng);
        std::uniform_int_distribution<int> pick(0, nDistinct - 1);
        std::vector<SDate> arrDates;
        for (int i = 0; i < nSize; ++i) {
            const int k = pick(rng);
            // Keys that differ in year, month or day only, so every field of the comparison matters.
            arrDates.push_back({2000 + k % 3, 1 + (k / 3) % 2, 1 + k / 6});
        }
        switch (nList % 3) {
        case 1: // ordered, then a few appended
            std::sort(arrDates.begin(), arrDates.end());
            for (int i = 0; i < 3; ++i)
                arrDates.push_back({2000 + pick(rng) % 3, 1, 1 + pick(rng) % 2});
            break;
        case 2: { // ordered, then the earliest part moved to next year
            std::sort(arrDates.begin(), arrDates.end());
            const std::size_t nMoved = arrDates.size() / 3;
            for (std::size_t i = 0; i < nMoved; ++i)
                arrDates[i].nYear += 5;
            break;
        }
        default:
            break;
        }
        // Dates years apart (too far for the list's length in 32 bits), and days and months no calendar
        // has (as a damaged or hand-made file may hold), are ordered by their values all the same.
        for (SDate& d : arrDates) {
            if (nList % 4 == 1)
                d.nYear = 2000 + (d.nYear - 2000) * (1 << 20);
            if (nList % 4 == 3) {
                d.nDay -= 3;
                d.nMonth *= 9;
            }
        }
        EventList arr = MakeList(arrDates);
        EventList arrRef = MakeList(arrDates);
        SortEventsByDate(arr);
        ReferenceSort(arrRef);
        ASSERT_EQ(Notes(arr), Notes(arrRef)) << "list " << nList << " of " << nSize;
    }
}

TEST(SortEventsByDate, KeepsEveryEventAndItsContents) {
    EventList arr = MakeList({{2001, 1, 1}, {1999, 1, 1}, {2000, 1, 1}});
    arr[1]->m_strTimeTag = "[Time=07:30PM;010-x.wav]0";
    const CEvent* pMiddle = arr[1].get();
    SortEventsByDate(arr);
    ASSERT_EQ(arr.size(), 3u);
    EXPECT_EQ(arr[0].get(), pMiddle); // the same object, moved, not copied
    EXPECT_EQ(arr[0]->m_strTimeTag, "[Time=07:30PM;010-x.wav]0");
}
