// The picture tests run with Qt's offscreen platform, so fonts work without a display.

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Also when the test list is read at build time, without CTest's environment.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
