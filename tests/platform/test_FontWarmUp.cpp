// The font configuration read beside the start: waiting is safe in any order, and a program that ends
// without waiting (an events file that could not be opened) still ends normally.
#include "CFontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(FontWarmUp, WaitIsSafeBeforeAndAfterTheStartAndFontsWorkAfterIt) {
    CFontWarmUp::Wait(); // never started: returns at once
    CFontWarmUp::Start();
    CFontWarmUp::Start(); // a second start while the first runs changes nothing
    CFontWarmUp::Wait();
    CFontWarmUp::Wait();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

TEST(FontWarmUpDeathTest, EndingWithoutWaitingEndsNormally) {
    EXPECT_EXIT(
        {
            CFontWarmUp::Start();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}
