// The keyword match, hit codes and find order of the note search.
#include "CSearchMatch.h"

#include <gtest/gtest.h>

namespace {
// Every event gets the same date and flags; only the note and the frequency differ.
std::unique_ptr<CEvent> Ev(const std::string& strNote, int nFrequency = FREQ_ONCE) {
    return std::make_unique<CEvent>(2026, 12, 16, 0, strNote, nFrequency, true, "", "", 0);
}
// Builds a list in the given order, with every event set to one frequency.
EventList List(std::initializer_list<const char*> notes, int nFrequency = FREQ_ONCE) {
    EventList arr;
    for (const char* p : notes)
        arr.push_back(Ev(p, nFrequency));
    return arr;
}
} // namespace

// Only the letters A to Z match regardless of case. Other bytes, UTF-8 letters included, must be
// equal, and an empty keyword matches any note, an empty one too.
TEST(SearchMatch, FoldsOnlyAToZ) {
    struct {
        const char* note;
        const char* keyword;
        bool bMatch;
    } const cases[] = {
        {"Dentist at ten", "DENTIST", true},
        {"dentist", "Dentist", true},
        {"call MUM", "mum", true},
        {"xyz", "", true},
        {"", "", true},
        {"", "a", false},
        {"Birthday", "birthdays", false},
        // UTF-8 "É" is not folded: the capital does not find the small letter.
        {"\xC3\xA9t\xC3\xA9 party", "\xC3\x89T\xC3\x89", false},
        {"\xC3\x89T\xC3\x89 party", "\xC3\x89t\xC3\x89", true},
        {"[brackets] & 1234", "] & 12", true},
        {"dEnDentIST at two", "dentist", true},
        {"Dd dx dENTIs", "DENTIST", false},
        {"[x]", "[X]", true},
    };
    // The "dEnDentIST" case needs the scan to retry after the partial "dEnD", and "Dd dx dENTIs"
    // needs it to reject a match that stops short.
    for (const auto& c : cases)
        EXPECT_EQ(CSearchMatch::Matches(c.note, c.keyword), c.bMatch) << c.note << " / " << c.keyword;
}

TEST(SearchMatch, HitCodesOneTimeFirstThenPeriodic) {
    // One-time event 5 and periodic events 1 and 4 (1-based) match.
    const EventList arrOneTime = List({"a", "b", "c", "d", "tax return", "e"});
    const EventList arrPeriodic = List({"Tax office", "f", "g", "pay TAX", "h"}, FREQ_MONTHLY);
    const auto arrHits = CSearchMatch::CollectHits(arrOneTime, arrPeriodic, "TAX");
    // One-time hits come before periodic hits, whatever the frequencies or dates.
    ASSERT_EQ(arrHits, (std::vector<std::uint32_t>{8, 1, 7}));
    EXPECT_EQ(CSearchMatch::ListOfHit(8), CSearchMatch::LIST_ONETIME);
    EXPECT_EQ(CSearchMatch::PositionOfHit(8), 5);
    EXPECT_EQ(CSearchMatch::ListOfHit(1), CSearchMatch::LIST_PERIODIC);
    EXPECT_EQ(CSearchMatch::PositionOfHit(1), 1);
    EXPECT_EQ(CSearchMatch::PositionOfHit(7), 4);

    // An empty keyword matches all 6 + 5 events. The codes read here fit one-time position p coded
    // 2(p−1) and periodic position p coded 2p−1, so [5]=10 is one-time 6 and [6]=1 is periodic 1.
    const auto arrAll = CSearchMatch::CollectHits(arrOneTime, arrPeriodic, "");
    ASSERT_EQ(arrAll.size(), 11U);
    EXPECT_EQ(arrAll.front(), 0U);
    EXPECT_EQ(arrAll[5], 10U);
    EXPECT_EQ(arrAll[6], 1U);
    EXPECT_EQ(arrAll.back(), 9U);

    EXPECT_TRUE(CSearchMatch::CollectHits(arrOneTime, arrPeriodic, "nowhere").empty());
}

// FindFirst gives the list and the 1-based place of the first match, and it looks through the
// one-time list before the periodic one.
TEST(SearchMatch, FindPrefersTheOneTimeList) {
    const EventList arrOneTime = List({"x", "Renew passport"});
    const EventList arrPeriodic = List({"passport photo"}, FREQ_ANNUALY);
    EXPECT_EQ(CSearchMatch::FindFirst(arrOneTime, arrPeriodic, "PASSPORT"),
              (SListPosition{CSearchMatch::LIST_ONETIME, 2}));
    EXPECT_EQ(CSearchMatch::FindFirst(arrOneTime, arrPeriodic, "photo"),
              (SListPosition{CSearchMatch::LIST_PERIODIC, 1}));
    EXPECT_FALSE(CSearchMatch::FindFirst(arrOneTime, arrPeriodic, "visa").has_value());
    // Empty lists give no result even for the empty keyword, which matches everything.
    EXPECT_FALSE(CSearchMatch::FindFirst(EventList{}, EventList{}, "").has_value());
}
