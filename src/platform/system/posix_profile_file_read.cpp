// Reading a profile file through the POSIX calls, and the bytes it is written with: its UTF-8 text.

#include "platform/system/profile_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    return ReadProfileBytes([&fd](char* into, std::size_t size) -> long long {
        for (;;) {
            const ssize_t n = ::read(fd.Get(), into, size);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    });
}

std::string ProfileFileBytes(std::string_view text) { return std::string(text); }

} // namespace fendra
