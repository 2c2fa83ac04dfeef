#pragma once
// The journal that lets a set of replacements cut short between its renames be completed later.
//
// Once every new file of a set is written, flushed and named, and before the first rename, the list of
// renames it still owes ("Fendra.apply" in the set's folder: a first line, then one line per file,
// `<new file's name> TAB <target's name>`, then "end") is put in place whole: written under a fresh
// name, flushed and renamed. The journal goes once the last rename has reached the disk. Whoever
// finds a journal in place, with the folder's lock held, owes the renames it lists and completes them;
// whoever finds one still under its fresh name (the program stopped before the renames began) removes
// it and the new files it names, so that the old set stays whole and nothing of the apply is left.
//
// Every name in a journal is a plain name in the journal's own folder, and each new file's name is
// one that FileReplacements makes for its target (a dot, the target's name, a dot, six letters or
// digits): a journal that names anything else is left as it is, and nothing it names is touched.

#include <string>
#include <vector>

namespace fendra {

inline constexpr const char* kReplacementJournalName = "Fendra.apply";

struct JournalEntry {
    std::string temporary; // the new file's plain name in the folder
    std::string target;    // the plain name it is renamed to
};

enum class JournalOutcome {
    None,          // no journal: nothing was owed
    RolledForward, // a journal in place: its renames were completed and it is gone
    Discarded,     // a journal never put in place: it and the new files it names are gone
    Refused,       // a journal naming anything but our own files: left as it is, nothing touched
};

// Whether `temporary` is a name FileReplacements makes for the plain name `target`.
bool IsNewFileNameFor(const std::string& temporary, const std::string& target);

// Completes or gives up what a set cut short in `folder` left; takes the folder's lock while it works.
JournalOutcome FinishInterruptedSet(const std::string& folder);
// The same, for a caller that already holds the folder's lock.
JournalOutcome FinishInterruptedSetLocked(const std::string& folder);

// The text of a journal listing `entries`.
std::string JournalText(const std::vector<JournalEntry>& entries);

// A fresh path beside `name` in `folder` that no one else uses: the folder, a dot, the name, a dot
// and six random letters or digits, as mkstemp makes them.
std::string FreshNewFileName(const std::string& folder, const std::string& name);

// Writes the journal of `entries` under a fresh name in `folder` and flushes it; returns that path,
// or an empty one (errno set) when it cannot be written, leaving nothing of it.
std::string WriteJournalUnderFreshName(const std::string& folder, const std::vector<JournalEntry>& entries);

} // namespace fendra
