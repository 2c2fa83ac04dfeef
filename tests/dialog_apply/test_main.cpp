// The dialog's apply tests need one application object, and a mount namespace of their own for the
// tests that give the program folder a small or read-only file system.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "apply_fixture.h"

int main(int argc, char** argv)
{
    // Before any thread exists, as a new mount namespace requires.
    fendra::testing::PrepareMountNamespace();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
