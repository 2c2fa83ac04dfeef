#pragma once
// Files replaced as one set, so that a failure or a crash never leaves a file half-written.
//
// Each new content is first written whole to a file of its own in its target's folder and flushed to
// the disk: an unnamed file where the file system has them (a program stopped while writing then
// leaves nothing behind), else a file under a fresh name that no one else uses. Only when every file
// of the set is ready are they named and renamed over their targets, one right after the other, in
// the order they were prepared; a crash can then land only between two renames, never inside a
// write, and the journal written before the first rename (platform/base/replacement_journal.h) lets
// the next start complete the renames a crash cut short. Until the commit no target is touched, and a
// set given up before it leaves no file of its own behind. No other file is ever opened for writing,
// removed or changed in its mode.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fendra {

// How the file that stands at the target's place is treated.
struct ReplacementRules {
    // A link at the target's place is itself replaced by the new file (false), or, when it leads to a
    // regular file owned by the user, followed, so that the file it leads to is the one replaced. A
    // link to anything else (another user's file, a folder, nothing) is replaced all the same.
    bool followUsersLink = false;
    // The new file takes the permissions of the regular file it replaces, and its owner and group
    // where the process may give them, rather than `newFileMode` less the umask.
    bool keepPermissions = false;
    unsigned newFileMode = 0644;
};

class FileReplacements {
public:
    // Where the bytes are written; tests put a failing writer here to break a write half-way. It
    // answers as write(2) does: the bytes written, or -1 with errno set.
    using Writer = std::function<std::ptrdiff_t(int fd, const void* data, std::size_t size)>;

    explicit FileReplacements(Writer write = {});
    ~FileReplacements();
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // Writes the replacement of `target` whole and flushes it; fails with HostError("Replace", why),
    // with nothing of this file left, when it cannot (no room, no right to write in the folder, a
    // folder in the target's place).
    void Prepare(const std::string& target, std::string_view content, ReplacementRules rules = {});
    // Renames every prepared file over its target, in the order prepared, and forgets them. Fails
    // with HostError when a file could not be given its place; files renamed before stay renamed.
    void Commit();
    // Gives up every prepared file that is not yet committed, leaving nothing of them.
    void Discard();

    // The file actually replaced for `target` under `rules`: the target itself, or the regular file
    // of the user's own that a link at its place leads to.
    static std::string FileReplacedFor(const std::string& target, ReplacementRules rules);

private:
    struct Pending;
    // Gives a prepared file its name (the one its journal chose, else a fresh one) and closes it.
    bool NameAndClose(Pending& file);
    // Writes the journal of the pending renames under a fresh name in `folder`; returns its path.
    std::string WriteJournal(const std::string& folder);
    std::vector<Pending> pending_;
    Writer write_;
};

} // namespace fendra
