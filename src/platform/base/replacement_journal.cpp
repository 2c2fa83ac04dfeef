#include "platform/base/replacement_journal.h"

#include <cstring>
#include <optional>
#include <random>

#include "platform/base/journal_files.h"

namespace fendra {

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kFreshLetters = 6;
constexpr const char* kJournalFirstLine = "Fendra apply journal 1";
constexpr const char* kJournalLastLine = "end";
// A journal is a few lines; anything larger is none of ours.
constexpr std::size_t kLargestJournal = 64 * 1024;

bool IsPlainName(const std::string& name)
{
#if defined(_WIN32)
    // Windows takes a backslash as a separator too, and a colon for a drive or a file's stream.
    static const std::string kNeverInAName("/\\:\t\n\r\0", 7);
#else
    static const std::string kNeverInAName("/\t\n\r\0", 5);
#endif
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kNeverInAName) == std::string::npos;
}

// A journal's lines, and whether they were whole: the first line, entries, the last line.
struct ReadJournal {
    std::vector<JournalEntry> entries;
    bool readable = false; // the file could be read
    bool valid = true;     // every whole line is one a journal holds, naming only our own files
    bool complete = false; // the last line is there
};

ReadJournal Parse(const std::string& text)
{
    ReadJournal journal;
    journal.readable = true;
    std::size_t start = 0;
    bool first = true;
    // Only whole lines count: a line cut short by a stop while writing is no line.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (journal.complete) {
            journal.valid = false; // nothing follows the last line
            break;
        }
        if (first) {
            first = false;
            if (line != kJournalFirstLine) {
                journal.valid = false;
                break;
            }
            continue;
        }
        if (line == kJournalLastLine) {
            journal.complete = true;
            continue;
        }
        const std::size_t tab = line.find('\t');
        JournalEntry entry;
        if (tab != std::string::npos) {
            entry.temporary = line.substr(0, tab);
            entry.target = line.substr(tab + 1);
        }
        if (tab == std::string::npos || !IsPlainName(entry.target) || entry.target == kReplacementJournalName ||
            !IsNewFileNameFor(entry.temporary, entry.target)) {
            journal.valid = false;
            break;
        }
        journal.entries.push_back(std::move(entry));
    }
    return journal;
}

ReadJournal ReadJournalFile(const std::string& path)
{
    const std::optional<std::string> text = ReadSmallRegularFile(path, kLargestJournal);
    return text ? Parse(*text) : ReadJournal{};
}

// The journals still under their fresh names: each was being written when its program stopped.
std::vector<std::string> JournalsNeverPlaced(const std::string& folder)
{
    std::vector<std::string> names;
    for (std::string& name : FolderEntries(folder))
        if (IsNewFileNameFor(name, kReplacementJournalName))
            names.push_back(std::move(name));
    return names;
}

// Removes a journal never put in place and the new files it names.
JournalOutcome DiscardJournal(const std::string& folder, const std::string& name, const ReadJournal& journal)
{
    if (!journal.readable || !journal.valid)
        return JournalOutcome::Refused;
    for (const JournalEntry& entry : journal.entries) {
        const std::string temporary = folder + "/" + entry.temporary;
        if (IsRegularFile(temporary))
            RemoveFile(temporary);
    }
    RemoveFile(folder + "/" + name);
    return JournalOutcome::Discarded;
}

} // namespace

bool IsNewFileNameFor(const std::string& temporary, const std::string& target)
{
    const std::string prefix = "." + target + ".";
    if (!IsPlainName(target) || temporary.size() != prefix.size() + kFreshLetters || temporary.rfind(prefix, 0) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < temporary.size(); ++i)
        if (std::strchr(kLetters, temporary[i]) == nullptr || temporary[i] == '\0')
            return false;
    return true;
}

std::string FreshNewFileName(const std::string& folder, const std::string& name)
{
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kLetters)) - 2);
    std::string fresh = folder + "/." + name + ".";
    for (std::size_t i = 0; i < kFreshLetters; ++i)
        fresh += kLetters[pick(random)];
    return fresh;
}

std::string JournalText(const std::vector<JournalEntry>& entries)
{
    std::string text = std::string(kJournalFirstLine) + "\n";
    for (const JournalEntry& entry : entries)
        text += entry.temporary + "\t" + entry.target + "\n";
    return text + kJournalLastLine + "\n";
}

std::string WriteJournalUnderFreshName(const std::string& folder, const std::vector<JournalEntry>& entries)
{
    const std::string text = JournalText(entries);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = FreshNewFileName(folder, kReplacementJournalName);
        switch (WriteNewFileFlushed(path, text)) {
        case NewFileResult::Written:
            return path;
        case NewFileResult::Taken:
            continue;
        case NewFileResult::Failed:
            return {};
        }
    }
    return {};
}

JournalOutcome FinishInterruptedSetLocked(const std::string& folder)
{
    JournalOutcome outcome = JournalOutcome::None;
    for (const std::string& name : JournalsNeverPlaced(folder)) {
        const JournalOutcome discarded = DiscardJournal(folder, name, ReadJournalFile(folder + "/" + name));
        if (outcome != JournalOutcome::Refused)
            outcome = discarded;
    }
    const std::string path = folder + "/" + kReplacementJournalName;
    if (!PathTaken(path))
        return outcome;
    const ReadJournal journal = ReadJournalFile(path);
    if (!journal.readable || !journal.valid)
        return JournalOutcome::Refused;
    // A journal cut short never held the promise of its renames: it goes with the files it names.
    if (!journal.complete) {
        const JournalOutcome discarded = DiscardJournal(folder, kReplacementJournalName, journal);
        return outcome == JournalOutcome::Refused ? outcome : discarded;
    }
    // A file no longer under its new name has already been renamed.
    for (const JournalEntry& entry : journal.entries) {
        const std::string temporary = folder + "/" + entry.temporary;
        if (IsRegularFile(temporary))
            (void)RenameOver(temporary, folder + "/" + entry.target);
    }
    SyncFolder(folder);
    RemoveFile(path);
    SyncFolder(folder);
    return outcome == JournalOutcome::Refused ? outcome : JournalOutcome::RolledForward;
}

JournalOutcome FinishInterruptedSet(const std::string& folder)
{
    const JournalFolderLock lock(folder);
    if (!lock.Held())
        return JournalOutcome::None;
    return FinishInterruptedSetLocked(folder);
}

} // namespace fendra
