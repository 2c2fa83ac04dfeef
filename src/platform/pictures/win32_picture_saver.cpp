// The picture saver on Windows: the BMP bytes (bmp_encoder.cpp) written beside the old file,
// flushed to the disk and moved over it, so a failed save leaves the old file as it was.

#include "platform/pictures/picture_saver.h"

#include "platform/base/win32_api.h"

#include "platform/base/error.h"
#include "platform/base/win32_text.h"

namespace fendra {

namespace {

[[noreturn]] void SaveFailed(const std::string& path, const std::string& why) { Fail("SavePicture", path + ": " + why); }

} // namespace

std::string PictureSaveTemporaryPath(const std::string& path) { return path + ".new"; }

void SavePicture(const Image& image, const std::string& path, const PictureSaveHooks&)
{
    if (image.IsNull())
        SaveFailed(path, "there is no image to save");
    const std::vector<std::uint8_t> bytes = EncodeBmp24(image);
    const std::wstring temporary = Wide(PictureSaveTemporaryPath(path));
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        SaveFailed(path, "cannot be created");
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && ::FlushFileBuffers(file);
    ::CloseHandle(file);
    if (!ok) {
        ::DeleteFileW(temporary.c_str());
        SaveFailed(path, "cannot be written");
    }
    if (!::MoveFileExW(temporary.c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        SaveFailed(path, "cannot replace the old file");
    }
}

} // namespace fendra
