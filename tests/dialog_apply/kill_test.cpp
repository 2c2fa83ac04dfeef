// A program killed at any moment of "設定" leaves, once the program starts again, the whole old set
// or the whole new one, and no file of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "picture_files.h"

extern char** environ;

namespace fendra {
namespace {

using namespace fendra::testing;

pid_t Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    const int error = posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

int RunToEnd(const std::vector<std::string>& args)
{
    const pid_t pid = Spawn(args);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, QByteArray> Files(const std::string& folder)
{
    std::map<std::string, QByteArray> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
}

// Which set each of the three files holds, in the order an apply renames them: 'A', 'B' or '?'.
std::string SetsHeld(const std::map<std::string, QByteArray>& files, const std::map<std::string, QByteArray>& a,
                     const std::map<std::string, QByteArray>& b)
{
    std::string held;
    for (const char* name : {"Fendra.ini", "Fendra_Obj.bmp", "Fendra_Back.bmp"}) {
        const auto file = files.find(name);
        held += file == files.end() ? '?' : file->second == a.at(name) ? 'A' : file->second == b.at(name) ? 'B' : '?';
    }
    return held;
}

// A program killed at random moments of "設定", 50 times over, and then started again as the dialog
// or the saver starts (reading the settings), leaves the whole old set or the whole new one, every
// time: never a settings file part old and part new, never the settings of one set with the pictures
// of the other, and no file of its own. A kill between two renames is completed at the next start
// from the journal the apply left; a kill before the renames began leaves the old set.
TEST(KilledDuringSet, LeavesTheOldSetOrTheNewOne)
{
    const std::string helper = FENDRA_APPLY_LOOP;
    const std::string a = FreshFolder("kill_a"), b = FreshFolder("kill_b"), work = FreshFolder("kill");
    ASSERT_EQ(RunToEnd({helper, a, "once", "A"}), 0) << "the first set could be applied";
    ASSERT_EQ(RunToEnd({helper, b, "once", "B"}), 0) << "the second set could be applied";
    // Each folder holds what an apply of its set writes over a file of the other set.
    ASSERT_EQ(RunToEnd({helper, a, "once", "B"}), 0) << "the second set over the first";
    ASSERT_EQ(RunToEnd({helper, a, "once", "A"}), 0) << "and the first again";
    const auto filesA = Files(a), filesB = Files(b);
    ASSERT_EQ(filesA.size(), 3u) << "the settings file and the two pictures";
    for (const auto& [name, bytes] : filesA)
        ASSERT_NE(bytes, filesB.at(name)) << name << " differs between the two sets";
    ASSERT_EQ(RunToEnd({helper, work, "once", "A"}), 0) << "the folder starts from the first set";

    const std::set<std::string> three{"Fendra.ini", "Fendra_Back.bmp", "Fendra_Obj.bmp"};
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(5, 120);
    const int rounds = 50;
    int second = 0, unfinished = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t pid = Spawn({helper, work, "loop", "A"});
        ASSERT_GT(pid, 0) << "the helper started";
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // What the kill left before the next start: anything but one whole set and nothing else.
        const auto killed = Files(work);
        const std::string killedHeld = SetsHeld(killed, filesA, filesB);
        unfinished += killed.size() != 3 || (killedHeld != "AAA" && killedHeld != "BBB") ? 1 : 0;
        ASSERT_EQ(RunToEnd({helper, work, "recover", "A"}), 0)
            << "round " << round << ": the next start read the settings";
        const auto files = Files(work);
        const std::string held = SetsHeld(files, filesA, filesB);
        ASSERT_TRUE(held == "AAA" || held == "BBB")
            << "round " << round << ": the three files are one whole set after the next start (" << held << ")";
        for (const auto& [name, bytes] : files)
            ASSERT_TRUE(three.count(name)) << "round " << round << ": no file but the three stays, yet " << name
                                           << " is there";
        second += held == "BBB" ? 1 : 0;
    }
    std::printf("kills: %d, finding the second set: %d, completed or given up at the next start: %d\n", rounds,
                second, unfinished);
    EXPECT_GT(second, 0) << "the kills came while the sets were being written";
    for (const auto& folder : {a, b, work})
        std::filesystem::remove_all(folder);
}

// Two programs pressing "設定" at the same moment, one with each set, leave one whole set, whichever
// came last, and no file of either's own.
TEST(TwoAppliesAtOnce, LeaveOneWholeSet)
{
    const std::string helper = FENDRA_APPLY_LOOP;
    const std::string a = FreshFolder("both_a"), b = FreshFolder("both_b"), work = FreshFolder("both");
    for (const auto& [folder, sets] : {std::pair{a, "BA"}, std::pair{b, "AB"}})
        for (const char* set : {sets, sets + 1})
            ASSERT_EQ(RunToEnd({helper, folder, "once", std::string(1, set[0])}), 0) << "set " << set[0] << " applied";
    const auto filesA = Files(a), filesB = Files(b);
    ASSERT_EQ(RunToEnd({helper, work, "once", "A"}), 0) << "the folder starts from the first set";
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const pid_t first = Spawn({helper, work, "once", "A"});
        const pid_t second = Spawn({helper, work, "once", "B"});
        ASSERT_TRUE(first > 0 && second > 0) << "both started";
        int status = 0;
        ::waitpid(first, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": the first applied";
        ::waitpid(second, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": the second applied";
        const auto files = Files(work);
        EXPECT_EQ(files.size(), 3u) << "round " << round << ": the three files and nothing else";
        const std::string held = SetsHeld(files, filesA, filesB);
        EXPECT_TRUE(held == "AAA" || held == "BBB") << "round " << round << ": one whole set (" << held << ")";
    }
    for (const auto& folder : {a, b, work})
        std::filesystem::remove_all(folder);
}

} // namespace
} // namespace fendra
