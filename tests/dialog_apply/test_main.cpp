// The dialog's apply tests need the host's window toolkit for the whole run, and a mount namespace of
// their own for the tests that give the program folder a small or read-only file system.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "apply_fixture.h"
#include "platform/toolkit/window_toolkit.h"

int main(int argc, char** argv)
{
    // Before any thread exists, as a new mount namespace requires.
    fendra::testing::PrepareMountNamespace();
#if !defined(_WIN32)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    std::unique_ptr<fendra::WindowToolkit> toolkit = fendra::MakeWindowToolkit(argc, argv);
    toolkit->StartUp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
