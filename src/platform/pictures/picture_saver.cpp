#include "platform/pictures/qt_picture_saver.h"

#include "platform/base/qt_image.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/base/error.h"
#include "platform/base/file_descriptor.h"

namespace fendra {

namespace {

[[noreturn]] void SaveFailed(const std::string& path, const std::string& what, int error)
{
    Fail("SavePicture", path + ": " + what + " (" + std::strerror(error) + ")");
}

// Closes the descriptor and, unless released, removes the named temporary file.
class PendingFile {
public:
    ~PendingFile()
    {
        fd.Close();
        if (!name.empty())
            ::unlink(name.c_str());
    }
    FileDescriptor fd;
    std::string name;
};

void WriteAll(PendingFile& file, const QByteArray& bytes, const PictureSaveHooks& hooks, const std::string& path)
{
    const char* data = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = hooks.write ? hooks.write(file.fd.Get(), data, left) : ::write(file.fd.Get(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            SaveFailed(path, "cannot be written", written < 0 ? errno : ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(file.fd.Get()) != 0)
        SaveFailed(path, "cannot be flushed to the disk", errno);
}

// Opens the file the bytes go to. An unnamed file in the target's folder leaves nothing behind if the
// program is stopped while writing; where the file system has none, a named file beside the target.
void OpenPending(PendingFile& file, const std::string& folder, const std::string& temporary, const std::string& path)
{
    file.fd = FileDescriptor(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
    if (file.fd.IsOpen())
        return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        SaveFailed(path, "cannot be created", errno);
    // A temporary file left by a save that was stopped half-way is ours to replace.
    ::unlink(temporary.c_str());
    file.fd = FileDescriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.fd.IsOpen())
        SaveFailed(path, "cannot be created", errno);
    file.name = temporary;
}

void NamePending(PendingFile& file, const std::string& temporary, const std::string& path)
{
    if (!file.name.empty())
        return;
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        SaveFailed(path, "the temporary name is taken", errno);
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd.Get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
        SaveFailed(path, "cannot be given its temporary name", errno);
    file.name = temporary;
}

} // namespace

QByteArray EncodeBmp24(const QImage& source)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp24(FromQImage(source.convertToFormat(QImage::Format_RGB32)));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::string PictureSaveTemporaryPath(const std::string& path)
{
    return path + ".new";
}

void SavePicture(const QImage& image, const std::string& path, const PictureSaveHooks& hooks)
{
    if (image.isNull())
        Fail("SavePicture", path + ": there is no image to save");
    const QByteArray bytes = EncodeBmp24(image);
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const std::string temporary = PictureSaveTemporaryPath(path);

    PendingFile file;
    OpenPending(file, folder, temporary, path);
    WriteAll(file, bytes, hooks, path);
    NamePending(file, temporary, path);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        SaveFailed(path, "cannot replace the old file", errno);
    file.name.clear(); // renamed: nothing left to remove
    // The rename itself reaches the disk with the folder's entry.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

void SavePicture(const Image& image, const std::string& path, const PictureSaveHooks& hooks)
{
    SavePicture(ToQImage(image), path, hooks);
}

} // namespace fendra
