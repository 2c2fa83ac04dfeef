// Opening a web address: the desktop's URL opener gets the address as its one argument, and nothing
// the address holds is ever run. A stand-in opener first on PATH writes down what it was given.

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/system/linux_system.h"

namespace fendra {
namespace {

class ShellExecute : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid()) << "a scratch directory";
        // The file name is what the search on PATH looks for, so it must be exactly that of the
        // desktop's opener.
        const QString script = dir.filePath("xdg-open");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << "the stand-in opener can be written";
        // Each run appends one record: the argument count, then every argument between NULs.
        file.write(("#!/bin/sh\n"
                    "cd '" + dir.path().toStdString() + "' || exit 1\n"
                    "{ printf '%s\\0' \"$#\"; printf '%s\\0' \"$@\"; } > record.$$\n"
                    "cat record.$$ >> args\n"
                    "rm -f record.$$\n")
                       .c_str());
        // Closing writes out what is still buffered, and Linux refuses to run a file that is open
        // for writing.
        file.close();
        // Without the execute permission a search on PATH would pass over this script and could
        // reach the desktop's real opener.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        // The old directories stay behind the new one because the script itself finds cat and rm
        // through PATH.
        setenv("PATH", (dir.path().toStdString() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    // The records the opener wrote, once it has run; empty when it did not run within the time.
    QList<QByteArray> WaitForArguments(int milliseconds = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        // The shell creates this file before cat has filled it, so its existence alone does not
        // mean that the record is complete; the pause after the loop gives cat time to finish.
        QFile file(dir.filePath("args"));
        while (!file.exists() && clock.elapsed() < milliseconds)
            QThread::msleep(10);
        // A second run, had there been one, would have landed by now.
        QThread::msleep(150);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // One run with one argument leaves "1", NUL, the address, NUL. Splitting gives those two
        // fields and an empty one after the last NUL, which is dropped. A second run would make
        // four fields.
        QList<QByteArray> fields = file.readAll().split('\0');
        fields.removeLast();
        return fields;
    }

    QTemporaryDir dir;
    std::string oldPath;
    LinuxSystem system;
};

struct AddressCase {
    const char* name;
    const char* address;
};

// Joins the fixture with a table of addresses, so each address gets a fresh folder and opener.
class ShellExecuteAddress : public ShellExecute, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(ShellExecuteAddress, PassesTheAddressAsExactlyOneArgument)
{
    const std::string address = GetParam().address;
    const std::intptr_t result = system.ShellExecuteA(0, "open", address, "", "", 1);
    // By the convention of ShellExecute, a result above 32 means success and one of 32 or less is
    // an error code.
    EXPECT_GT(result, 32) << "the opener was started";
    const QList<QByteArray> fields = WaitForArguments();
    ASSERT_EQ(fields.size(), 2) << "the opener ran once, with a count and one argument";
    // The field count does not prove this by itself: without arguments the script's printf still
    // writes one empty field, and the record would be "0" and "".
    EXPECT_EQ(fields[0].toStdString(), "1") << "exactly one argument";
    EXPECT_EQ(fields[1].toStdString(), address) << "the address exactly as given";
    // A command in the address would create its file in the directory of the shell that ran it:
    // the scratch folder for the opener's script, the working directory for a shell started by the
    // test. Both are searched.
    QDir scratch(dir.path());
    EXPECT_FALSE(scratch.exists("injected")) << "nothing in the address was run";
    EXPECT_FALSE(QFile::exists("injected")) << "nothing in the address was run here either";
}

// Apart from the plain one, these addresses hold characters that a shell would act on. The double
// blank in the last would shrink to one if the address were split into words and joined again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellExecuteAddress,
    ::testing::Values(AddressCase{"Plain", "https://example.org/fendra"},
                      AddressCase{"Quotes", "https://example.org/a'b\"c"},
                      AddressCase{"CommandSubstitution", "https://example.org/$(touch injected)"},
                      AddressCase{"BackQuotes", "https://example.org/`touch injected`"},
                      AddressCase{"Separators", "http://example.org/x;touch injected&&touch injected|touch injected"},
                      AddressCase{"Spaces", "https://example.org/a b  c"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* operation;
    const char* address;
};

class ShellExecuteRefused : public ShellExecute, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ShellExecuteRefused, StartsNothing)
{
    const std::intptr_t result = system.ShellExecuteA(0, GetParam().operation, GetParam().address, "", "", 1);
    EXPECT_LE(result, 32) << "refused";
    // Showing that nothing ran takes the full wait, so it is cut to 300 ms, plus the fixed pause
    // of 150 ms.
    EXPECT_TRUE(WaitForArguments(300).isEmpty()) << "the opener did not run";
}

// The last two cases have an accepted scheme, so the line break and the operation "print" are what
// gets them refused. The third would reach the opener as an option instead of an address.
INSTANTIATE_TEST_SUITE_P(Cases, ShellExecuteRefused,
                         ::testing::Values(RefusedCase{"LocalFile", "open", "/etc/passwd"},
                                           RefusedCase{"OtherScheme", "open", "file:///etc/passwd"},
                                           RefusedCase{"Option", "open", "--help"},
                                           RefusedCase{"LineBreak", "open", "https://example.org/\ntouch injected"},
                                           RefusedCase{"OtherOperation", "print", "https://example.org/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellExecute, NoOpenerOnPathIsAFailure)
{
    setenv("PATH", dir.filePath("nothing-here").toStdString().c_str(), 1);
    EXPECT_LE(system.ShellExecuteA(0, "open", "https://example.org/", "", "", 1), 32) << "file not found";
}

} // namespace
} // namespace fendra

namespace fendra {
namespace {

TEST(DrawAnimatedRects, PlaysTheCaptionAndLeavesNothingBehind)
{
    LinuxSystem system;
    // The start is an empty rectangle at (300, 200) and the end spans 581 - 58 = 523 by 465 - 15 =
    // 450 pixels, so the caption grows out of a point.
    EXPECT_TRUE(system.DrawAnimatedRects(0, IDANI_CAPTION, RECT{300, 200, 300, 200}, RECT{58, 15, 581, 465}))
        << "the caption animation is known";
    EXPECT_FALSE(system.DrawAnimatedRects(0, 1, RECT{0, 0, 0, 0}, RECT{10, 10, 20, 20}))
        << "other animations are not";
    // The list also holds hidden top-level widgets, so visibility is checked and not their number.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << "the moving caption is gone once the call returns";
}

} // namespace
} // namespace fendra
