// Reading a profile file through the POSIX calls, and the bytes it is written with: its UTF-8 text.

#include "platform/system/profile_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/file_descriptor.h"

namespace fendra {

ProfileFileText ReadProfileFile(const std::string& path)
{
    ProfileFileText result;
    // Non-blocking, so that a pipe in place of the file cannot hang the program.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.IsOpen()) {
        result.state = errno == ENOENT || errno == ENOTDIR ? ProfileFileText::State::Missing
                                                           : ProfileFileText::State::Unreadable;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.state = ProfileFileText::State::Unreadable;
        return result;
    }
    result.state = ProfileFileText::State::Read;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const std::size_t room = kProfileFileLimit - result.text.size();
        // One byte beyond the limit tells a file that is too large from one that just fits.
        const std::size_t want = room == 0 ? 1 : std::min(room, chunk.size());
        const ssize_t n = ::read(fd.Get(), chunk.data(), want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.state = ProfileFileText::State::Unreadable;
            break;
        }
        if (n == 0)
            break;
        if (room == 0) {
            result.state = ProfileFileText::State::TooLarge;
            break;
        }
        result.text.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return result;
}

std::string ProfileFileBytes(std::string_view text) { return std::string(text); }

} // namespace fendra
