// The events file byte for byte: fixtures written by hand from the layout, their resave, generated events
// through a write and a read, and damaged files.
#include "CArchive.h"
#include "CEventDocument.h"
#include "FakeMessageSink.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

// googletest uses a PrintTo overload for a type when it prints values in failure messages, so a
// mismatched CEvent shows every field instead of raw bytes.
void PrintTo(const CEvent& e, std::ostream* os) {
    *os << e.m_nYear << '-' << e.m_nMonth << '-' << e.m_nDay << " adv " << e.m_nAdvanceDays << " freq "
        << e.m_nFrequency << '/' << e.m_nCustomPeriod << " notify " << e.m_bNotify << " note \""
        << e.m_strNote << "\" time \"" << e.m_strTimeTag << "\" wave \"" << e.m_strWaveTag << '"';
}

namespace {

using Events = std::vector<CEvent>;

// Copies the pointed-to events into a plain vector, so whole lists can be compared with == and
// printed.
Events Copy(const EventList& arr) {
    Events out;
    for (const auto& p : arr)
        out.push_back(*p);
    return out;
}

// Replaces the list's contents with new heap copies; the caller's vector stays as it was, for
// comparison later.
void Fill(EventList& arr, const Events& events) {
    arr.clear();
    for (const auto& e : events)
        arr.push_back(std::make_unique<CEvent>(e));
}

// Bytes of the layout, built by hand in the test so the writer is compared against something it did not make.
struct SBytes {
    std::string s;
    // Little-endian, low byte first: U16(0x1234) appends 0x34 and then 0x12.
    SBytes& U16(std::uint16_t n) {
        s += static_cast<char>(n & 0xFF);
        s += static_cast<char>(n >> 8);
        return *this;
    }
    // The low 16 bits go first, which keeps the whole 32-bit value little-endian.
    SBytes& U32(std::uint32_t n) {
        U16(static_cast<std::uint16_t>(n & 0xFFFF));
        return U16(static_cast<std::uint16_t>(n >> 16));
    }
    SBytes& Raw(const std::string& bytes) {
        s += bytes;
        return *this;
    }
    // 12 bytes: the 0xFFFF marker, schema 0, name length 6 and the six name characters.
    SBytes& Header() { return U16(0xFFFF).U16(0).U16(6).Raw("CEvent"); }
    // year 2024-01-02, advance 3, the given length prefix and note bytes, packed 0, notify 1
    SBytes& Record(const std::string& prefix, const std::string& note) {
        // Four 32-bit fields make 16 bytes in front of the prefix, so in a one-event file the
        // prefix starts at offset 30.
        return U32(2024).U32(1).U32(2).U32(3).Raw(prefix).Raw(note).U32(0).U32(1);
    }
};

// A fixture file and the two lists of events it must load to.
struct SFixtureCase {
    const char* pszFile;
    Events arrOneTime;
    Events arrPeriodic;
};

// Built once on first use and shared by the tests. The notes cover a CRLF line break, characters
// of the 8-bit set and characters that have no byte in it.
const std::vector<SFixtureCase>& FixtureCases() {
    static const std::vector<SFixtureCase> cases = {
        {"empty-lists.zlt", {}, {}},
        {"one-then-two.zlt",
         {CEvent(2024, 12, 14, 4, "Dentist at 9", FREQ_ONCE, true, "", "", 0)},
         {CEvent(2025, 1, 6, 0, "Gym", FREQ_WEEKLY, true, "[Time=07:30PM;010-x.wav]0", "[Wave=bell.wav", 0),
          CEvent(1999, 3, 1, 2, "Rent", FREQ_MONTHLY, false, "[Time=12:05AM;000#]Task=/usr/bin/true]1", "",
                 0)}},
        {"periodic-only.zlt",
         {},
         {CEvent(1970, 5, 17, 7, "Birthday of Ann", FREQ_ANNUALY, true, "", "", 0),
          CEvent(2026, 2, 27, 1, "Payday", FREQ_OTHER, true, "", "[Wave=cash.wav", 2055)}},
        {"other-99-years.zlt", {}, {CEvent(2000, 2, 29, 10, "Century", FREQ_OTHER, true, "", "", 1994)}},
        {"note-crlf.zlt", {CEvent(2024, 7, 1, 0, "Line one\r\nLine two", FREQ_ONCE, true, "", "", 0)}, {}},
        {"note-cp1252.zlt",
         {CEvent(2024, 7, 2, 0, "Caf\u00e9 \u20ac5 \u201cquoted\u201d\u0081\u009d", FREQ_ONCE, true, "", "",
                 0)},
         {}},
        {"note-wide.zlt",
         {CEvent(2024, 7, 3, 0, "Arrow \u2192 \u65e5\u672c \U0001F600", FREQ_ONCE, true, "", "", 0)},
         {}},
    };
    return cases;
}

// Each fixture is checked three ways: loading gives the listed events, saving the loaded document
// gives the same bytes, and the same events built in memory without any load also save as those
// bytes.
TEST(EventsFile, FixturesLoadToTheirEventsAndSaveBackByteForByte) {
    for (const auto& c : FixtureCases()) {
        SCOPED_TRACE(c.pszFile);
        const std::string bytes = Fixture(c.pszFile);
        ASSERT_FALSE(bytes.empty());
        CEventDocument doc;
        ASSERT_TRUE(doc.LoadBytes(bytes));
        EXPECT_EQ(Copy(doc.m_arrOneTime), c.arrOneTime);
        EXPECT_EQ(Copy(doc.m_arrPeriodic), c.arrPeriodic);
        EXPECT_EQ(doc.SaveBytes(), bytes);

        // The same events built in memory are written as the fixture.
        CEventDocument built;
        Fill(built.m_arrOneTime, c.arrOneTime);
        Fill(built.m_arrPeriodic, c.arrPeriodic);
        EXPECT_EQ(built.SaveBytes(), bytes);
    }
}

TEST(EventsFile, ClassNameOnlyBeforeTheFirstEventOfTheWholeFile) {
    const std::string bytes = Fixture("one-then-two.zlt");
    // The file begins with the one-time count 1 and the full class header: 2 + 12 = 14 bytes.
    EXPECT_EQ(bytes.substr(0, 14), SBytes().U16(1).Header().s);
    // The periodic list's count and both of its events carry the short tag.
    size_t nShortTags = 0;
    // The search restarts one byte past each hit, so every occurrence is counted, overlapping ones
    // too. The two bytes are the little-endian form of 0x8001, the value the short-tag damage case
    // below writes with U16.
    for (size_t i = 0; (i = bytes.find(std::string("\x01\x80", 2), i)) != std::string::npos; ++i)
        ++nShortTags;
    EXPECT_EQ(nShortTags, 2u);
    // The class name appears only in that first header.
    EXPECT_EQ(bytes.find("CEvent", 14), std::string::npos);
}

TEST(EventsFile, LengthPrefixesAtTheirBoundaries) {
    struct SCase {
        size_t nLength;
        std::string strPrefix;
    };
    // Lengths up to 254 take one byte, and 255 to 65533 take 0xFF and a 16-bit length. From 65534
    // on, the 16-bit slot holds 0xFFFF and a 32-bit length follows, because 0xFFFE in that slot
    // marks a wide string, as the wide-string test shows.
    const std::vector<SCase> cases = {
        {0, std::string("\x00", 1)},
        {254, "\xFE"},
        {255, SBytes().Raw("\xFF").U16(255).s},
        {65533, SBytes().Raw("\xFF").U16(65533).s},
        {65534, SBytes().Raw("\xFF").U16(0xFFFF).U32(65534).s},
        {70000, SBytes().Raw("\xFF").U16(0xFFFF).U32(70000).s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nLength);
        const std::string note(c.nLength, 'n');
        // One one-time event followed by an empty periodic count, so expected is the whole file.
        const std::string expected = SBytes().U16(1).Header().Record(c.strPrefix, note).U16(0).s;
        CEventDocument doc;
        doc.m_arrOneTime.push_back(std::make_unique<CEvent>(2024, 1, 2, 3, note, FREQ_ONCE, true, "", "", 0));
        EXPECT_EQ(doc.SaveBytes(), expected);
        CEventDocument back;
        // Each length also reads back, which tests the reader at the same boundaries.
        ASSERT_TRUE(back.LoadBytes(expected));
        ASSERT_EQ(back.m_arrOneTime.size(), 1u);
        EXPECT_EQ(back.m_arrOneTime[0]->m_strNote, note);
    }
}

TEST(EventsFile, TagsCountTowardsTheStoredLength) {
    // 249 characters of note and a 6-character wave tag: 255 in the file, so the three-byte prefix.
    CEventDocument doc;
    doc.m_arrOneTime.push_back(
        std::make_unique<CEvent>(2024, 1, 2, 3, std::string(249, 'a'), FREQ_ONCE, true, "", "[Wave=", 0));
    const std::string bytes = doc.SaveBytes();
    // Offset 30 is 2 bytes of count, 12 of header and 16 of the four number fields; the length
    // stored there covers note and wave tag together.
    EXPECT_EQ(bytes.substr(2 + 12 + 16, 3), SBytes().Raw("\xFF").U16(255).s);
}

// A note and its tags go out in parts without being joined first: the bytes are those of the joined text,
// whichever part holds an 8-bit or a wide character and wherever the length crosses a prefix boundary.
TEST(EventsFile, TextWrittenInPartsIsTheJoinedTextsBytes) {
    // 250 characters alone fit the one-byte prefix, but with the 11-character wave tag the joined
    // text is 261 long and needs the three-byte prefix, so the prefix must be sized from all
    // parts.
    const std::string strLong(250, 'n');
    for (const auto& parts :
         std::vector<std::vector<std::string>>{{"Dentist", "", ""},
                                               {"", "", ""},
                                               {"Dentist", "[Time=09:00AM;015-bell.wav]0", "[Wave=ding.wav"},
                                               {"Caf\u00e9", "[Time=09:00AM;015-bell.wav]0", ""},
                                               {"Tea", "", "[Wave=caf\u00e9.wav"},
                                               {"\u65e5\u672c", "", "[Wave=x.wav"},
                                               {strLong, "", "[Wave=x.wav"},
                                               {strLong, "\u20ac", ""}}) {
        CArchive inParts;
        inParts.WriteStringOf({parts[0], parts[1], parts[2]});
        CArchive whole;
        whole.WriteString(parts[0] + parts[1] + parts[2]);
        // Equal buffers mean the same prefix and the same character form were chosen for the parts
        // as for the joined text.
        EXPECT_EQ(inParts.Buffer(), whole.Buffer()) << parts[0] << parts[1] << parts[2];
    }
}

// Counts below 0xFFFF take two bytes; 0xFFFF itself and any larger value take 0xFFFF followed by
// the 32-bit count, six bytes in all.
TEST(EventsFile, CountsOfAtLeast0xFFFFUseTheEscape) {
    struct SCase {
        std::uint32_t n;
        std::string bytes;
    };
    for (const auto& c : std::vector<SCase>{{0, SBytes().U16(0).s},
                                            {0xFFFE, SBytes().U16(0xFFFE).s},
                                            {0xFFFF, SBytes().U16(0xFFFF).U32(0xFFFF).s},
                                            {0x12345678, SBytes().U16(0xFFFF).U32(0x12345678).s}}) {
        CArchive out;
        out.WriteCount(c.n);
        EXPECT_EQ(out.Buffer(), c.bytes) << c.n;
        CArchive in(c.bytes);
        EXPECT_EQ(in.ReadCount(), c.n);
        // AtEnd after ReadCount shows the reader takes exactly the bytes the writer produced.
        EXPECT_TRUE(in.AtEnd());
    }
    // A whole list of 0xFFFF events goes through the escape and back.
    CEventDocument doc;
    // 0xFFFF events is the smallest list that needs the escape.
    for (std::uint32_t i = 0; i < 0xFFFF; ++i)
        doc.m_arrPeriodic.push_back(
            std::make_unique<CEvent>(2024, 1, 1, 0, "", FREQ_WEEKLY, true, "", "", 0));
    const std::string bytes = doc.SaveBytes();
    // An empty one-time count, then the escape and the 32-bit count: 2 + 2 + 4 = 8 bytes.
    EXPECT_EQ(bytes.substr(0, 8), SBytes().U16(0).U16(0xFFFF).U32(0xFFFF).s);
    CEventDocument back;
    ASSERT_TRUE(back.LoadBytes(bytes));
    EXPECT_EQ(back.m_arrPeriodic.size(), 0xFFFFu);
}

TEST(EventsFile, WideStringsAreReadAndOnlyWrittenWhenNeeded) {
    // A 16-bit string the reader must accept although it holds only characters of the 8-bit set.
    std::string wide = SBytes().Raw("\xFF").U16(0xFFFE).Raw("\x03").U16('A').U16(0xE9).U16(0x20AC).s;
    const std::string file = SBytes().U16(1).Header().Record(wide, "").U16(0).s;
    CEventDocument doc;
    ASSERT_TRUE(doc.LoadBytes(file));
    ASSERT_EQ(doc.m_arrOneTime.size(), 1u);
    // The reader turns the 16-bit characters into the same in-memory text that the narrow string
    // literals hold.
    EXPECT_EQ(doc.m_arrOneTime[0]->m_strNote, "A\u00e9\u20ac");
    // Written back in the 8-bit form: A, e-acute and the euro sign all have a byte.
    EXPECT_EQ(doc.SaveBytes(), SBytes().U16(1).Header().Record("\x03", "A\xE9\x80").U16(0).s);
}

TEST(EventsFile, EmptyFileIsTwoEmptyLists) {
    CEventDocument doc;
    // A leftover event shows that loading replaces the lists rather than appending to them.
    doc.m_arrOneTime.push_back(std::make_unique<CEvent>());
    // Zero bytes load as success, unlike every shorter cut of a real file tested further down.
    EXPECT_TRUE(doc.LoadBytes(""));
    EXPECT_TRUE(doc.m_arrOneTime.empty());
    EXPECT_TRUE(doc.m_arrPeriodic.empty());
    // Saved as two 16-bit zero counts.
    EXPECT_EQ(doc.SaveBytes(), std::string(4, '\0'));
}

// Random events over the whole range of every field, with valid tags and notes of any characters
// except the tag markers themselves.
CEvent RandomEvent(std::mt19937& rng) {
    // Both bounds are inclusive.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // The pieces include CRLF, 8-bit and wide characters and the fragments [, Time, Wave and =, so
    // marker text can come up by chance and is filtered out below.
    const std::vector<std::string> alphabet = {
        "a",      "Z",      " ",      "\r\n",   "\t",     "\\",         "[",    "]",    "=",     "\u00e9",
        "\u20ac", "\u0081", "\u00ff", "\u2192", "\u65e5", "\U0001F600", "Time", "Wave", "\u201c"};
    // Text that does not happen to spell a tag marker (such a note is cut on load, a tested rule of its own).
    auto text = [&](int nMax) {
        // Draws again until the text holds neither marker; a draw of 0 pieces gives the empty
        // string, which always passes.
        for (;;) {
            std::string s;
            const int n = pick(0, nMax);
            for (int i = 0; i < n; ++i)
                s += alphabet[static_cast<size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
            if (s.find("[Time=") == std::string::npos && s.find("[Wave=") == std::string::npos)
                return s;
        }
    };
    CEvent e;
    e.m_nYear = pick(1900, 2100);
    e.m_nMonth = pick(1, 12);
    // Any day up to 31 in any month, so days past a month's end are written and read too.
    e.m_nDay = pick(1, 31);
    // Negative advance values are drawn as well.
    e.m_nAdvanceDays = pick(-5, 99);
    e.m_strNote = text(pick(0, 3) == 0 ? 400 : 40);
    e.m_nFrequency = pick(0, 4);
    // Only FREQ_OTHER events get a custom code; all the others keep 0.
    e.m_nCustomPeriod = e.m_nFrequency == FREQ_OTHER ? pick(0, 2999) : 0;
    e.m_bNotify = pick(0, 1);
    if (pick(0, 1)) {
        // The longest head is 18 characters plus the terminator: "[Time=", 12:59, AM or PM, the
        // semicolon, three digits and the flag; %03d of a value up to 600 never needs more than
        // three digits.
        char head[32];
        std::snprintf(head, sizeof head, "[Time=%02d:%02d%s;%03d%c", pick(1, 12), pick(0, 59),
                      pick(0, 1) ? "AM" : "PM", pick(0, 600), pick(0, 1) ? '-' : '#');
        // The tag ends with ], an optional Task part closed by its own ], and a final 0 or 1.
        e.m_strTimeTag =
            head + text(10) + "]" + (pick(0, 1) ? "Task=" + text(20) + "]" : "") + (pick(0, 1) ? "1" : "0");
    }
    if (pick(0, 1))
        e.m_strWaveTag = "[Wave=" + text(12);
    return e;
}

TEST(EventsFile, GeneratedEventsSurviveWriteAndRead) {
    // A fixed seed makes each round repeatable, and SCOPED_TRACE names the round that failed.
    std::mt19937 rng(20241214);
    for (int nRound = 0; nRound < 200; ++nRound) {
        SCOPED_TRACE(nRound);
        Events oneTime, periodic;
        // 0 to 12 events per round: FREQ_ONCE events go to the one-time list and any other
        // frequency to the periodic one.
        const int nCount = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int i = 0; i < nCount; ++i) {
            CEvent e = RandomEvent(rng);
            (e.m_nFrequency == FREQ_ONCE ? oneTime : periodic).push_back(e);
        }
        CEventDocument doc;
        Fill(doc.m_arrOneTime, oneTime);
        Fill(doc.m_arrPeriodic, periodic);
        const std::string bytes = doc.SaveBytes();
        // Saving leaves the events in memory as they were.
        EXPECT_EQ(Copy(doc.m_arrOneTime), oneTime);
        EXPECT_EQ(Copy(doc.m_arrPeriodic), periodic);
        CEventDocument back;
        ASSERT_TRUE(back.LoadBytes(bytes));
        ASSERT_EQ(Copy(back.m_arrOneTime), oneTime);
        ASSERT_EQ(Copy(back.m_arrPeriodic), periodic);
        // Resaving what was loaded must give the same bytes, not only equal events.
        EXPECT_EQ(back.SaveBytes(), bytes);
    }
}

// Every way a file can be damaged leaves both lists empty, even when they held events before.
void ExpectRefused(const std::string& bytes) {
    // Both lists start non-empty, so the checks below show that a refused load clears them.
    CEventDocument doc;
    doc.m_arrOneTime.push_back(std::make_unique<CEvent>());
    doc.m_arrPeriodic.push_back(std::make_unique<CEvent>());
    EXPECT_FALSE(doc.LoadBytes(bytes));
    EXPECT_TRUE(doc.m_arrOneTime.empty());
    EXPECT_TRUE(doc.m_arrPeriodic.empty());
}

TEST(EventsFile, EveryPrefixOfAValidFileIsRefused) {
    for (const char* pszFile : {"one-then-two.zlt", "periodic-only.zlt", "note-wide.zlt"}) {
        const std::string bytes = Fixture(pszFile);
        // Cuts run from 1 byte to one short of the whole file; a cut of 0 bytes is the empty file,
        // which loads.
        for (size_t n = 1; n < bytes.size(); ++n) {
            SCOPED_TRACE(std::string(pszFile) + " cut at " + std::to_string(n));
            ExpectRefused(bytes.substr(0, n));
        }
    }
}

TEST(EventsFile, DamagedTagsCountsAndLengthsAreRefused) {
    const std::string good = Fixture("one-then-two.zlt");
    // Overwrites bytes.size() bytes at nPos, keeping the file's length.
    auto patched = [&](size_t nPos, const std::string& bytes) {
        std::string s = good;
        s.replace(nPos, bytes.size(), bytes);
        return s;
    };
    // The first short tag in the fixture, the spot the two reference cases overwrite.
    const size_t nSecondTag = good.find(std::string("\x01\x80", 2));
    struct SCase {
        const char* pszWhat;
        std::string bytes;
    };
    // Offsets follow the header layout: 2 is the 0xFFFF marker, 4 the schema, 6 the name length
    // and 8 the name. Patching offset 0 sets the one-time count to 0 while the event bytes stay in
    // place.
    const std::vector<SCase> cases = {
        {"other class name", patched(8, "CEvenT")},
        {"schema 1", patched(4, SBytes().U16(1).s)},
        {"name length 7", patched(6, SBytes().U16(7).s)},
        {"null object", patched(2, SBytes().U16(0).s)},
        {"reference to an earlier object", patched(nSecondTag, SBytes().U16(2).s)},
        {"class index never named", patched(nSecondTag, SBytes().U16(0x8002).s)},
        {"short tag before any class", SBytes().U16(1).U16(0x8001).Record("\x00", "").U16(0).s},
        {"huge 16-bit count", SBytes().U16(0xFFFE).s},
        {"huge 32-bit count", SBytes().U16(0xFFFF).U32(0xFFFFFFFF).s},
        {"huge periodic count", SBytes().U16(0).U16(0xFFFF).U32(0x7FFFFFFF).s},
        {"huge string length",
         SBytes().U16(1).Header().Record(SBytes().Raw("\xFF").U16(0xFFFF).U32(0xFFFFFFF0).s, "").U16(0).s},
        {"huge wide length",
         SBytes()
             .U16(1)
             .Header()
             .Record(SBytes().Raw("\xFF").U16(0xFFFE).Raw("\xFF").U16(0xFFFF).U32(0x7FFFFFFF).s, "")
             .U16(0)
             .s},
        {"wide marker twice", SBytes()
                                  .U16(1)
                                  .Header()
                                  .Record(SBytes().Raw("\xFF").U16(0xFFFE).Raw("\xFF").U16(0xFFFE).s, "")
                                  .U16(0)
                                  .s},
        {"periodic count missing", SBytes().U16(0).s},
        {"bytes after the lists", good + std::string("\0", 1)},
        {"count smaller than the events", patched(0, SBytes().U16(0).s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ExpectRefused(c.bytes);
    }
}

TEST(EventsFile, RandomlyDamagedFilesLoadWholeOrNotAtAll) {
    // Bytes flipped anywhere: the loader either reads a complete document (a flipped digit of a date is
    // still a file) or refuses it with both lists empty; the sanitizer build watches every read.
    const std::string good = Fixture("one-then-two.zlt");
    // Seed 7 fixes the damaged files, so a failing round can be rerun by its number.
    std::mt19937 rng(7);
    std::uniform_int_distribution<size_t> pos(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int nRefused = 0;
    for (int nRound = 0; nRound < 3000; ++nRound) {
        std::string bytes = good;
        // Rounds change 1, 2, 3 or 4 bytes in turn; a position may be drawn twice, or a byte may
        // get its old value back.
        for (int k = 1 + nRound % 4; k > 0; --k)
            bytes[pos(rng)] = static_cast<char>(byte(rng));
        CEventDocument doc;
        if (doc.LoadBytes(bytes)) {
            // The fixture holds one one-time and two periodic events, so a document that loads
            // must hold all three.
            EXPECT_EQ(doc.m_arrOneTime.size() + doc.m_arrPeriodic.size(), 3u) << nRound;
        } else {
            ++nRefused;
            EXPECT_TRUE(doc.m_arrOneTime.empty() && doc.m_arrPeriodic.empty()) << nRound;
        }
    }
    // At least one of the 3000 damaged files must take the refusal path.
    EXPECT_GT(nRefused, 0);
}

// One document serves all three opens in turn, so the last open also runs after two failed ones.
TEST(EventsFile, OpenShowsTheFrameworkMessages) {
    CTempFolder folder;
    FakeMessageSink sink;
    CEventDocument doc;

    // The first 50 bytes of a valid file make a cut file, which the loader refuses with the format
    // message.
    WriteBytes(folder / "Events.zlt", Fixture("one-then-two.zlt").substr(0, 50));
    EXPECT_FALSE(doc.OnOpenDocument(folder / "Events.zlt", sink));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Unexpected file format."});
    EXPECT_TRUE(doc.m_arrOneTime.empty());

    sink.Clear();
    // A missing file gets the open message, with the path and the system's error text.
    EXPECT_FALSE(doc.OnOpenDocument(folder / "missing.zlt", sink));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Failed to open document. " + (folder / "missing.zlt") +
                                                     ": No such file or directory."});

    sink.Clear();
    WriteBytes(folder / "Events.zlt", Fixture("one-then-two.zlt"));
    EXPECT_TRUE(doc.OnOpenDocument(folder / "Events.zlt", sink));
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_EQ(doc.m_arrOneTime.size(), 1u);
    EXPECT_EQ(doc.m_arrPeriodic.size(), 2u);
    // A successful open records the path it was given.
    EXPECT_EQ(doc.GetPathName(), folder / "Events.zlt");
}

} // namespace
