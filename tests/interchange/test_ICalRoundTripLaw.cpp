// The round trip as a law, over random events of every shape the events file holds: exported and imported
// back, an event is the same byte for byte (with the program to start when asked for; without, the same
// but its task). Notes with blanks and line breaks at either end, CR LF and LF, every frequency and
// repetition code, time tags with and without sound, task, lead, repeat flag, damaged tags.
#include "CICalConverter.h"
#include "CImportMerge.h"
#include "CTimeTag.h"
#include "DateMath.h"

#include <gtest/gtest.h>
// After gtest: its integration uses gtest's macros.
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <string>
#include <vector>

void PrintTo(const CEvent& e, std::ostream* os);

// RapidCheck shows a failing case through this (found by argument-dependent lookup).
void showValue(const CEvent& e, std::ostream& os) {
    PrintTo(e, &os);
}

namespace rc {

template <> struct Arbitrary<CEvent> {
    static Gen<CEvent> arbitrary() {
        // Pieces of text that libical's writing and reading treat specially: blanks and line breaks (kept
        // at the ends too), escapes, non-Latin letters, a control character.
        static const std::vector<std::string> kNotePieces = {"a",
                                                             "Zq",
                                                             " ",
                                                             "  ",
                                                             "\t",
                                                             "\n",
                                                             "\r\n",
                                                             "\r",
                                                             ",",
                                                             ";",
                                                             "\\",
                                                             "\\n",
                                                             ":",
                                                             "\"",
                                                             "é",
                                                             "会議",
                                                             "Встреча",
                                                             "\x01",
                                                             "[",
                                                             "]",
                                                             "Time=",
                                                             "x.wav",
                                                             std::string(80, 'w')};
        static const std::vector<std::string> kTagPieces = {"[Time=",
                                                            "07",
                                                            "12",
                                                            ":",
                                                            "30",
                                                            "PM",
                                                            "AM",
                                                            ";",
                                                            "015",
                                                            "600",
                                                            "-",
                                                            "#",
                                                            "x.wav",
                                                            "a b.wav",
                                                            "]",
                                                            "Task=",
                                                            "/usr/bin/backup --all",
                                                            "0",
                                                            "1",
                                                            " ",
                                                            "%",
                                                            "\\",
                                                            ",",
                                                            "Ω"};
        const auto note = gen::map(gen::container<std::vector<std::string>>(gen::elementOf(kNotePieces)),
                                   [](const std::vector<std::string>& arr) {
                                       std::string s;
                                       for (const std::string& p : arr)
                                           s += p;
                                       return s;
                                   });
        // A tag as the time dialog writes it, or pieces glued at random after the prefix (a damaged one).
        const auto madeTag = gen::apply(
            [](int h, int m, int nLead, bool bActive, bool bSound, bool bTask, bool bRepeat) {
                return MakeTimeTag(h, m, nLead, bActive, bSound ? "bell.wav" : "",
                                   bTask ? "/usr/bin/backup --all" : "", bRepeat);
            },
            gen::inRange(0, 24), gen::inRange(0, 60), gen::inRange(0, 1000), gen::arbitrary<bool>(),
            gen::arbitrary<bool>(), gen::arbitrary<bool>(), gen::arbitrary<bool>());
        const auto damagedTag = gen::map(gen::container<std::vector<std::string>>(gen::elementOf(kTagPieces)),
                                         [](const std::vector<std::string>& arr) {
                                             std::string s = kTimeTagPrefix;
                                             for (const std::string& p : arr)
                                                 s += p;
                                             return s;
                                         });
        const auto timeTag = gen::oneOf(gen::just(std::string()), madeTag, damagedTag);
        const auto waveTag = gen::oneOf(gen::just(std::string()), gen::just(std::string("[Wave=Tada.wav")),
                                        gen::map(gen::string<std::string>(), [](const std::string& s) {
                                            std::string t = kWaveTagPrefix + s;
                                            // The events file reads a tag up to the next tag's prefix.
                                            return t.find(kTimeTagPrefix, 1) == std::string::npos &&
                                                           t.find(kWaveTagPrefix, 1) == std::string::npos
                                                       ? t
                                                       : std::string(kWaveTagPrefix);
                                        }));
        // Every frequency and every repetition code that has an iCalendar form.
        const auto code = gen::oneOf(gen::inRange(1, 1000),
                                     gen::apply([](int n, int u) { return 1000 + 10 * n + u; },
                                                gen::inRange(1, 100), gen::inRange(1, 5)),
                                     gen::apply([](int k, int w) { return 2000 + 10 * k + w; },
                                                gen::inRange(1, 6), gen::inRange(1, 8)));
        return gen::apply(
            [](int nFrequency, int nCode, int y, int m, int d, int nAdvance, int nNotify, std::string strNote,
               std::string strTag, std::string strWave) {
                // The events file never holds a tag inside a note.
                for (const char* psz : {kTimeTagPrefix, kWaveTagPrefix})
                    for (std::size_t i; (i = strNote.find(psz)) != std::string::npos;)
                        strNote[i] = '(';
                if (nFrequency == FREQ_ANNUALY)
                    d = std::min(d, DaysInMonth(2000, m));
                CEvent ev(y, m, d, nAdvance, strNote, nFrequency, true, strTag, strWave,
                          nFrequency == FREQ_OTHER ? nCode : 0);
                ev.m_bNotify = nNotify;
                return ev;
            },
            gen::inRange(0, 5), code, gen::inRange(1970, 2038), gen::inRange(1, 13), gen::inRange(1, 32),
            gen::oneOf(gen::inRange(0, 3), gen::inRange(0, 100)),
            gen::elementOf(std::vector<int>{0, 1, 1, 2}), note, timeTag, waveTag);
    }
};

} // namespace rc

namespace {

SICalImportOptions Options(bool bWithTasks) {
    SICalImportOptions o;
    o.now = 1773144000; // 2026-03-10 12:00 UTC
    o.bWithTasks = bWithTasks;
    o.bWithPast = true;
    return o;
}

RC_GTEST_PROP(ICalRoundTripLaw, ExportThenImportIsTheIdentity, (const std::vector<CEvent>& arrEvents)) {
    EventList arrOneTime, arrPeriodic;
    std::vector<CEvent> arrExpected;
    for (const CEvent& ev : arrEvents) {
        RC_ASSERT(CICalConverter::ExportReason(ev) == "");
        (ev.m_nFrequency == FREQ_ONCE ? arrOneTime : arrPeriodic).push_back(std::make_unique<CEvent>(ev));
    }
    for (const EventList* pList : {&arrOneTime, &arrPeriodic})
        for (const auto& p : *pList)
            arrExpected.push_back(*p);
    std::vector<SICalRemark> arrSkipped;
    const std::string strText =
        CICalConverter::ExportCalendar(arrOneTime, arrPeriodic, 1767225600, &arrSkipped);
    RC_ASSERT(arrSkipped.empty());

    const SICalImportResult with = CICalConverter::Import(strText, Options(true));
    RC_ASSERT(with.bOk);
    RC_ASSERT(with.arrEvents.size() == arrExpected.size());
    for (std::size_t i = 0; i < arrExpected.size(); ++i)
        RC_ASSERT(*with.arrEvents[i].pEvent == arrExpected[i]);
    RC_ASSERT(with.arrSkipped.empty());
    RC_ASSERT(with.arrConverted.empty());

    const SICalImportResult without = CICalConverter::Import(strText, Options(false));
    RC_ASSERT(without.arrEvents.size() == arrExpected.size());
    for (std::size_t i = 0; i < arrExpected.size(); ++i) {
        CEvent expected = arrExpected[i];
        expected.m_strTimeTag = TimeTagWithoutTask(expected.m_strTimeTag);
        RC_ASSERT(*without.arrEvents[i].pEvent == expected);
    }
}

// The same event exported alone, as a CalDAV resource is, without its task (as sync sends it): it comes
// back without the task whatever the option says.
RC_GTEST_PROP(ICalRoundTripLaw, OneResourceWithoutTaskComesBackWithoutIt, (const CEvent& ev)) {
    const std::string strText = CICalConverter::ExportEvent(ev, "u", 1767225600, false);
    RC_ASSERT(strText.find("X-ZELTO-TASK") == std::string::npos);
    const SICalImportResult r = CICalConverter::Import(strText, Options(true));
    RC_ASSERT(r.arrEvents.size() == 1u);
    CEvent expected = ev;
    expected.m_strTimeTag = TimeTagWithoutTask(expected.m_strTimeTag);
    RC_ASSERT(*r.arrEvents[0].pEvent == expected);
}

// Importing an export into the events file it came from adds nothing, with or without the tasks (the
// comparison leaves the task out, as the import without --with-tasks does).
RC_GTEST_PROP(ICalRoundTripLaw, ReimportAddsNothing,
              (const std::vector<CEvent>& arrEvents, bool bWithTasks)) {
    EventList arrOneTime, arrPeriodic;
    for (const CEvent& ev : arrEvents)
        (ev.m_nFrequency == FREQ_ONCE ? arrOneTime : arrPeriodic).push_back(std::make_unique<CEvent>(ev));
    const std::string strText = CICalConverter::ExportCalendar(arrOneTime, arrPeriodic, 1767225600);
    SICalImportResult r = CICalConverter::Import(strText, Options(bWithTasks));
    RC_ASSERT(r.bOk);
    const CImportMerge::SOutcome outcome =
        CImportMerge::Merge(arrOneTime, arrPeriodic, r.arrEvents, Options(bWithTasks).now);
    RC_ASSERT(outcome.arrAdded.empty());
    RC_ASSERT(outcome.arrDuplicates.size() == arrEvents.size());
}

} // namespace
