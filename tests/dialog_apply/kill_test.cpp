// A program killed at any moment of "設定" leaves each file either as it was or as it would have been
// written, never partial, and no temporary file.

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

// The target a file of the apply's own stands for: ".Fendra_Obj.bmp.Ab12Cd" for "Fendra_Obj.bmp";
// empty for any other file.
std::string TargetOf(const std::string& name, const std::set<std::string>& targets)
{
    for (const std::string& target : targets)
        if (name.size() == target.size() + 8 && name.rfind("." + target + ".", 0) == 0)
            return target;
    return {};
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

// A program killed at random moments of "設定", 50 times over, leaves the whole old set or the whole
// new one: never a settings file part old and part new, never the settings of one set with the
// pictures of the other, and no file of its own. The one moment that can leave anything else is the
// instant between two of the three renames, or between naming the new files and renaming them; a
// kill must hit it seldom, for the window is a few system calls wide.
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
    int second = 0, between = 0, named = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t pid = Spawn({helper, work, "loop", "A"});
        ASSERT_GT(pid, 0) << "the helper started";
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const auto files = Files(work);
        const std::string held = SetsHeld(files, filesA, filesB);
        ASSERT_EQ(held.find('?'), std::string::npos)
            << "round " << round << ": each of the three files is there, whole, as one set wrote it (" << held << ")";
        const bool whole = held == "AAA" || held == "BBB";
        // Renamed in this order, a kill between two renames leaves the first files of the new set.
        EXPECT_TRUE(whole || held == "BAA" || held == "BBA" || held == "ABB" || held == "AAB")
            << "round " << round << ": the settings of one set and the pictures of the other (" << held << ")";
        between += whole ? 0 : 1;
        second += held == "BBB" ? 1 : 0;
        bool leftover = false;
        for (const auto& [name, bytes] : files) {
            if (three.count(name))
                continue;
            const std::string target = TargetOf(name, three);
            ASSERT_FALSE(target.empty()) << "round " << round << ": an unexpected file " << name;
            EXPECT_TRUE(bytes == filesA.at(target) || bytes == filesB.at(target))
                << "round " << round << ": the named copy " << name << " is whole";
            leftover = true;
            std::filesystem::remove(std::filesystem::path(work) / name);
        }
        named += leftover ? 1 : 0;
    }
    std::printf("kills: %d, finding the second set: %d, between two renames: %d, leaving named copies: %d\n", rounds,
                second, between, named);
    EXPECT_GT(second, 0) << "the kills came while the sets were being written";
    EXPECT_LE(between + named, 2) << "only a kill in the instant of the renames leaves anything but a whole set";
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
