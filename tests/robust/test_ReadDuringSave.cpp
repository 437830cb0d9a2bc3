// The notifier reloads the events file while the manager may be saving it: every read through the
// notifier's loading path gets one whole version of the lists, never a part of one and never
// "Unexpected file format.".
#include "../model/TestFiles.h"
#include "CChildProcess.h"
#include "CEventDocument.h"
#include "CMemoryFolder.h"
#include "CStartup.h"
#include "FakeMessageSink.h"
#include "RobustDocs.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadDuringSave, EveryReloadGetsOneWholeVersion) {
    CMemoryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    constexpr int kEvents = 10000;
    const std::string strOld = Robust::DocumentBytes(kEvents, 0);
    const std::string strNew = Robust::DocumentBytes(kEvents, 1);
    WriteBytes(folder / "Events.zlt", strOld);

    CChildProcess saver({ROBUST_CHILD, "events", folder.Path(), std::to_string(kEvents)});
    ASSERT_TRUE(saver.WaitReady());
    int nOld = 0;
    int nNew = 0;
    // Until both versions were seen several times, so reads did meet saves; bounded for a stalled saver.
    for (int i = 0; i < 2000 && (nOld < 20 || nNew < 20); ++i) {
        FakeMessageSink sink;
        CEventDocument doc;
        // The notifier's reload reads event by event (CPirkoEngine::BuildFromFile); here every event is kept.
        ASSERT_TRUE(CEventDocument::ReadEvents(
            EventsFilePath(folder.Path()), sink,
            [&doc](std::unique_ptr<CEvent>& p, bool bPeriodic) {
                (bPeriodic ? doc.m_arrPeriodic : doc.m_arrOneTime).push_back(std::move(p));
            }))
            << "read " << i;
        ASSERT_TRUE(sink.m_arrMessages.empty()) << sink.m_arrMessages.front().strText;
        const size_t nCount = doc.m_arrOneTime.size() + doc.m_arrPeriodic.size();
        ASSERT_TRUE(nCount == kEvents || nCount == kEvents + 7)
            << "read " << i << ": " << nCount << " events";
        const std::string strBytes = doc.SaveBytes();
        ASSERT_TRUE(strBytes == strOld || strBytes == strNew) << "read " << i;
        ++(strBytes == strOld ? nOld : nNew);
    }
    EXPECT_TRUE(saver.Kill());
    EXPECT_GE(nOld, 20);
    EXPECT_GE(nNew, 20);
}

} // namespace
