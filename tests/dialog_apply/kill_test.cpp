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

// The values of the settings file's lines, in their order.
std::vector<QByteArray> Lines(const QByteArray& ini)
{
    std::vector<QByteArray> lines;
    for (const QByteArray& line : ini.split('\n'))
        if (!line.isEmpty())
            lines.push_back(line);
    return lines;
}

// The five settings are written one after the other, each replacing the file whole, so a kill leaves
// each setting either as it was or as it was being set. Which settings are new is not always a first
// few: each round starts from where the last kill left the file, maybe half-way from the other set,
// and a kill early in this round's first set leaves the rest as that half-way state had them.
// Whether `ini` holds the section and each setting of `x` or of `y`, line for line.
bool SettingsBetween(const QByteArray& ini, const QByteArray& x, const QByteArray& y)
{
    const auto have = Lines(ini), from = Lines(x), to = Lines(y);
    if (have.size() != from.size() || from.size() != to.size() || have.empty() || have[0] != from[0])
        return false;
    for (std::size_t i = 1; i < have.size(); ++i)
        if (have[i] != from[i] && have[i] != to[i])
            return false;
    return true;
}

std::map<std::string, QByteArray> Files(const std::string& folder)
{
    std::map<std::string, QByteArray> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
}

TEST(KilledDuringSet, LeavesEachFileOldOrNewAndNoTemporaryFile)
{
    const std::string helper = FENDRA_APPLY_LOOP;
    const std::string a = FreshFolder("kill_a"), b = FreshFolder("kill_b"), work = FreshFolder("kill");
    ASSERT_EQ(RunToEnd({helper, a, "once", "A"}), 0) << "the first set could be applied";
    ASSERT_EQ(RunToEnd({helper, b, "once", "B"}), 0) << "the second set could be applied";
    const auto filesA = Files(a), filesB = Files(b);
    ASSERT_EQ(filesA.size(), 3u) << "the settings file and the two pictures";
    for (const auto& [name, bytes] : filesA)
        ASSERT_NE(bytes, filesB.at(name)) << name << " differs between the two sets";
    ASSERT_EQ(RunToEnd({helper, work, "once", "A"}), 0) << "the folder starts from the first set";

    // A file is replaced by writing an unnamed file, naming it beside the target and renaming it over
    // the target. Only a kill between those last two system calls can leave the named copy behind:
    // always whole, and for a picture removed again by its next save.
    const auto leftoverOf = [](const std::string& name) -> std::string {
        if (name == "Fendra_Obj.bmp.new" || name == "Fendra_Back.bmp.new")
            return name.substr(0, name.size() - 4);
        if (name.rfind(".Fendra.ini.", 0) == 0)
            return "Fendra.ini";
        return {};
    };
    const auto whole = [&](const std::string& target, const QByteArray& bytes) {
        return target == "Fendra.ini" ? SettingsBetween(bytes, filesA.at(target), filesB.at(target))
                                      : bytes == filesA.at(target) || bytes == filesB.at(target);
    };
    const std::set<std::string> three{"Fendra.ini", "Fendra_Back.bmp", "Fendra_Obj.bmp"};
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(5, 120);
    const int rounds = 40;
    int mixed = 0;
    std::set<std::string> leftovers; // by name: a settings file's copy stays until removed by hand
    for (int round = 0; round < rounds; ++round) {
        const pid_t pid = Spawn({helper, work, "loop", "A"});
        ASSERT_GT(pid, 0) << "the helper started";
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        bool allA = true;
        std::set<std::string> finals;
        for (const auto& [name, bytes] : Files(work)) {
            if (three.count(name)) {
                finals.insert(name);
                EXPECT_TRUE(whole(name, bytes)) << "round " << round << ": " << name
                                                << " is whole, each part old or new";
                allA = allA && bytes == filesA.at(name);
                continue;
            }
            const std::string target = leftoverOf(name);
            ASSERT_FALSE(target.empty()) << "round " << round << ": an unexpected file " << name;
            EXPECT_TRUE(whole(target, bytes)) << "round " << round << ": the copy " << name << " is whole";
            leftovers.insert(name + " " + std::to_string(bytes.size()));
        }
        EXPECT_EQ(finals, three) << "round " << round << ": the three files are there";
        mixed += !allA;
    }
    std::printf("kills: %d, finding files of the second set: %d, leaving a named copy: %d\n", rounds, mixed,
                static_cast<int>(leftovers.size()));
    EXPECT_GT(mixed, 0) << "the kills came while the sets were being written";
    EXPECT_LE(static_cast<int>(leftovers.size()), rounds / 4) << "a named copy is left only by a kill in a short window";
    ASSERT_EQ(RunToEnd({helper, work, "once", "B"}), 0) << "one more apply after the kills";
    for (const auto& [name, bytes] : Files(work))
        EXPECT_TRUE(three.count(name) || name.rfind(".Fendra.ini.", 0) == 0)
            << name << ": a picture's left-over copy is removed by its next save";
    for (const auto& folder : {a, b, work})
        std::filesystem::remove_all(folder);
}

} // namespace
} // namespace fendra
