// A program killed at any moment of a set's writing or commit leaves, once the folder's journal is
// finished (as the next start does), the whole old set or the whole new one, and no file of its own:
// neither journal nor lock nor new file.

#include "platform/base/file_replacement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "child_process.h"
#include "platform/base/replacement_journal.h"
#include "temp_dir.h"

namespace fendra {
namespace {

using testing::ChildProcess;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr const char* kChildFolder = "FENDRA_KILLED_COMMITS_FOLDER";
const char* const kNames[] = {"a", "b", "c"};
// A child takes moments to start on Linux and most of a second under Wine.
#if defined(_WIN32)
constexpr int kRounds = 12;
#else
constexpr int kRounds = 40;
#endif

// The content of `name` in set `generation`: large enough that a kill may land inside its write.
std::string Content(const std::string& name, int generation)
{
    return name + " " + std::to_string(generation) + "\n" + std::string(64 * 1024, static_cast<char>('0' + generation % 10));
}

int Generation(const std::string& content)
{
    const std::size_t space = content.find(' ');
    return space == std::string::npos ? -1 : std::atoi(content.c_str() + space + 1);
}

// Run as the child, the program commits one set after the other until it is killed; it never reaches
// the tests.
[[maybe_unused]] const bool kChild = [] {
    const char* folder = std::getenv(kChildFolder);
    if (folder == nullptr)
        return false;
    int generation = Generation(ReadBytes(std::filesystem::path(folder) / "a"));
    for (;;) {
        ++generation;
        FileReplacements set;
        for (const char* name : kNames)
            set.Prepare((std::filesystem::path(folder) / name).string(), Content(name, generation));
        set.Commit();
    }
}();

TEST(KilledCommit, LeavesAWholeSetOnceTheJournalIsFinished)
{
    TempDir dir;
    for (const char* name : kNames)
        WriteBytes(dir.Path() / name, Content(name, 0));
    std::mt19937 random(7);
    int generation = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            ChildProcess child(kChildFolder, dir.Path().string());
            ASSERT_TRUE(child.Started()) << "round " << round << ": the child runs";
            // The kill lands at a random moment once the child commits. Its commits are watched by the
            // time of "a" alone: a reader of the file would hold up the moves on Windows.
            const auto before = std::filesystem::last_write_time(dir.Path() / "a");
            const auto start = std::chrono::steady_clock::now();
            while (std::filesystem::last_write_time(dir.Path() / "a") == before &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            child.Kill();
        }
        FinishInterruptedSet(dir.Path().string());
        const int now = Generation(ReadBytes(dir.Path() / "a"));
        EXPECT_GT(now, generation) << "round " << round << ": the child committed a set";
        for (const char* name : kNames)
            ASSERT_EQ(ReadBytes(dir.Path() / name), Content(name, now))
                << "round " << round << ": " << name << " is of the same set as a, " << now;
        [[maybe_unused]] int strays = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            const std::string file = entry.path().filename().string();
            if (file == "a" || file == "b" || file == "c")
                continue;
#if defined(_WIN32)
            // Windows makes no file that is marked for removal from its first moment and can still be
            // kept later (the call that could, FileDispositionInfoEx, is missing from older systems and
            // from Wine 8): a kill in the instant between a new file's making and its mark leaves that
            // one new file, under its fresh name. It is never part of a set.
            if (strays++ == 0 && (IsNewFileNameFor(file, "a") || IsNewFileNameFor(file, "b") || IsNewFileNameFor(file, "c"))) {
                std::filesystem::remove(entry.path());
                continue;
            }
#endif
            ADD_FAILURE() << "round " << round << ": " << file << " is left";
        }
        generation = now;
    }
}

} // namespace
} // namespace fendra
