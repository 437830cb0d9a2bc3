// Damaged files whose values no form allows: the notifier's build must finish and list what the model
// counts.
#include "../model/TestFiles.h"
#include "CEventDocument.h"
#include "CPirkoEngine.h"
#include "CProfile.h"
#include "DateEngine.h"
#include "DateMath.h"
#include "FakeMessageSink.h"
#include "FakeNotifierWindow.h"
#include "FakeShell.h"
#include "FakeSoundService.h"
#include "IClock.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The notifier's build over every event of a document at one moment; the entries it lists.
int BuildEntries(CEventDocument& doc, std::time_t now, const CTempFolder& folder) {
    CProfile profile(folder / "Zelto.ini");
    CFixedClock clock(now);
    FakeMessageSink messages;
    FakeSoundService sounds;
    FakeShell shell;
    FakeNotifierWindow window;
    CPirkoEngine engine(doc, profile, clock, messages, sounds, shell, window, folder.Path());
    engine.OnInitialUpdate();
    return engine.State().m_nTotal;
}

// Advances of billions of days made the build walk every day of the window, for hours. Such windows are
// looked at over their first 3000 days, as the model's count of notice entries does.
TEST(DamagedFile, HugeAdvanceIsListedAsTheModelCountsIt) {
    CTempFolder folder;
    CEventDocument doc;
    for (const int nFrequency : {FREQ_MONTHLY, FREQ_ANNUALY})
        doc.m_arrPeriodic.push_back(
            std::make_unique<CEvent>(2026, 4, 15, INT_MAX, "far ahead", nFrequency, true, "", "", 0));
    const std::time_t now = NoonOf(2026, 4, 5) - 3 * 3600;

    // The date update runs inside the build; the model's count is taken on the updated dates.
    CEventDocument expected;
    expected.LoadBytes(doc.SaveBytes());
    FakeMessageSink sink;
    UpdatePeriodicDates(expected.m_arrPeriodic, CFixedClock(now), sink, EUpdateVariant::Notifier);
    int nExpected = 0;
    for (const auto& p : expected.m_arrPeriodic)
        nExpected += NoticeEntries(*p, now);
    // Every 15th of about 98 months, and 15 April of about 8 years.
    EXPECT_GE(nExpected, 100);

    EXPECT_EQ(BuildEntries(doc, now, folder), nExpected);
}

} // namespace
