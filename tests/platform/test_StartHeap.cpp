// The start's heap, prepared first thing in a process of its own as the programs prepare it: the probe
// checks the promises (grown once, advised from an untouched huge page boundary, the next blocks there).
#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>

TEST(StartHeap, APreparedHeapKeepsItsPromises) {
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good())
        GTEST_SKIP() << "no transparent huge pages in this kernel";
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(ZELTO_START_HEAP_PROBE, {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAll().toStdString();
}
