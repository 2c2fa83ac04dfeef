#pragma once
// An open file descriptor with one owner, closed when the owner goes, so that no way out of a function
// leaves a file open.

#include <unistd.h>

#include <utility>

namespace fendra {

class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes `fd`, which may be -1 for none.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Closes the file now. A write can still fail at the close, so the caller that cares learns
    // whether it succeeded; false too when nothing was open.
    bool Close()
    {
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

} // namespace fendra
