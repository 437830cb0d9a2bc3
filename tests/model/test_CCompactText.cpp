// The events' compact text: exact bytes at every length, independent copies, assignment from itself.
#include "CCompactText.h"
#include "CEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <latch>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CCompactText, KeepsEveryByteAtLengthsAroundTheLongHeader) {
    // 254 is the longest length held in one byte, 255 the first that needs the long form.
    const std::string cases[] = {
        "",
        "a",
        std::string("nul\0inside", 10),
        std::string("\xFF\xFE\x80 bytes of any value", 22),
        std::string(254, 'x'),
        std::string(255, 'y'),
        std::string(256, '\xFF'),
        std::string(70000, 'z') + "end",
    };
    for (const std::string& s : cases) {
        SCOPED_TRACE(s.size());
        const CCompactText text(s);
        EXPECT_EQ(text.size(), s.size());
        EXPECT_EQ(text.empty(), s.empty());
        EXPECT_EQ(text.view(), s);
        EXPECT_EQ(text.str(), s);
        EXPECT_EQ(std::memcmp(text.data(), s.data(), s.size()), 0);
    }
}

TEST(CCompactText, NeighbouringTextsKeepTheirBytes) {
    // Every length up to past the long form, all alive at once: a block one byte short would let the next
    // text overwrite this one's end.
    std::vector<CCompactText> arr;
    for (std::size_t n = 0; n < 300; ++n)
        arr.emplace_back(std::string(n, static_cast<char>('a' + n % 26)));
    for (std::size_t n = 0; n < arr.size(); ++n)
        ASSERT_EQ(arr[n].view(), std::string(n, static_cast<char>('a' + n % 26))) << n;
}

TEST(CCompactText, CopiesAndMovesOwnTheirBytes) {
    CCompactText a("first");
    CCompactText b(a);
    b = "second";
    EXPECT_EQ(a, "first") << "a copy shares nothing with its source";
    EXPECT_EQ(b, "second");

    CCompactText c(std::move(b));
    EXPECT_EQ(c, "second");
    EXPECT_TRUE(b.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty
    EXPECT_EQ(b.view(), "");

    const CCompactText& self = a;
    a = self;
    EXPECT_EQ(a, "first");
    a = std::move(c);
    EXPECT_EQ(a, "second");

    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.size(), 0u);
    a = std::string(300, 'q');
    EXPECT_EQ(a.size(), 300u);
    a = "";
    EXPECT_TRUE(a.empty());
}

TEST(CCompactText, TakesAPieceOfItself) {
    struct SCase {
        std::size_t nFirst;
        std::size_t nCount;
    };
    const std::string strLong = std::string(200, 'a') + std::string(200, 'b');
    for (const std::string& s : {std::string("note[Time=07:30PM;010-x.wav]0"), strLong}) {
        for (const SCase c : {SCase{0, 4}, SCase{4, 10}, SCase{s.size() - 1, 1}, SCase{0, s.size()}}) {
            SCOPED_TRACE(std::to_string(s.size()) + " " + std::to_string(c.nFirst));
            CCompactText text(s);
            text = text.view().substr(c.nFirst, c.nCount);
            EXPECT_EQ(text, s.substr(c.nFirst, c.nCount));
        }
    }
}

TEST(CCompactText, EqualSharedTextsShareOneBlockWhileAnyHoldsIt) {
    const std::string strTag = "[Time=07:30PM;010-x.wav]0";
    CCompactText a, b, c;
    a.AssignShared(strTag);
    b.AssignShared(std::string(strTag)); // equal bytes from elsewhere
    c.AssignShared("[Wave=bell.wav");
    EXPECT_EQ(a.data(), b.data());
    EXPECT_NE(a.data(), c.data());
    const CCompactText copy(a);
    EXPECT_NE(copy.data(), a.data()) << "a copy gets its own block";
    EXPECT_EQ(copy, strTag);

    // Each holder lets go on its own; the block stays while one holds it, and a new one is made after.
    a.clear();
    EXPECT_EQ(b, strTag);
    b = "changed";
    EXPECT_EQ(b, "changed");
    CCompactText d;
    d.AssignShared(strTag);
    EXPECT_EQ(d, strTag);
    d.AssignShared(d.view()); // its own bytes
    EXPECT_EQ(d, strTag);
    EXPECT_EQ(c, "[Wave=bell.wav");

    // Empty, and too long to share: as operator= gives them.
    CCompactText e, f;
    e.AssignShared("");
    EXPECT_TRUE(e.empty());
    const std::string strLong(CCompactText::kMaxShared + 1, 't');
    e.AssignShared(strLong);
    f.AssignShared(strLong);
    EXPECT_EQ(e, strLong);
    EXPECT_NE(e.data(), f.data());
}

TEST(CCompactText, SharedTextsHoldAcrossThreads) {
    // Two threads take and drop the same two texts, each slot switching between them: a count changed
    // without the lock frees a block still held, which is then taken again for the other text (they are
    // of one length) and changes under its holder. ThreadSanitizer reports such a change outright.
    const std::string arrTags[] = {"[Wave=a.wav", "[Wave=b.wav"};
    std::latch start(2); // both threads at work at once
    const auto run = [&arrTags, &start] {
        std::vector<CCompactText> arr(63); // odd: a slot takes the two texts in turn
        start.arrive_and_wait();
        for (int i = 0; i < 200000; ++i) {
            CCompactText& t = arr[static_cast<std::size_t>(i) % arr.size()];
            const std::string& s = arrTags[static_cast<std::size_t>(i) % std::size(arrTags)];
            t.AssignShared(s);
            if (t != s)
                return false;
        }
        return std::all_of(arr.begin(), arr.end(), [&arrTags](const CCompactText& t) {
            return t.empty() ||
                   std::find(std::begin(arrTags), std::end(arrTags), t.view()) != std::end(arrTags);
        });
    };
    auto other = std::async(std::launch::async, run);
    EXPECT_TRUE(run());
    EXPECT_TRUE(other.get());
}

TEST(CCompactText, ComparesAndPrintsByContent) {
    const CCompactText a("same");
    const CCompactText b(std::string("same"));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "same");
    EXPECT_TRUE(std::string("same") == a);
    EXPECT_FALSE(a == "sam");
    EXPECT_FALSE(a == CCompactText());
    EXPECT_TRUE(CCompactText() == "");
    std::ostringstream os;
    os << a;
    EXPECT_EQ(os.str(), "same");

    // Events are equal when their contents are, wherever the texts live.
    CEvent e1(2024, 5, 6, 1, "note", FREQ_ONCE, true, "[Time=07:30PM;010-x.wav]0", "", 0);
    CEvent e2(e1);
    EXPECT_EQ(e1, e2);
    e2.m_strWaveTag = "[Wave=a.wav";
    EXPECT_FALSE(e1 == e2);
}

} // namespace
