// The manager's widget tests share one QApplication for the whole run. It lives on main's stack so
// that it is destroyed before the exit handlers tear down Qt's own globals (a static one crashes
// there once a sound output has been opened).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
