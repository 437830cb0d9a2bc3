// The synchronizer's network code runs Qt event loops, the manager's windows need widgets: one
// QApplication for the whole run (offscreen).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
