/*
 * Puts real files behind the fakes: each profile call goes to the base fake and then to the host
 * system, whose result is returned. File sizes also come from the disk.
 */
#include "file_system_host.h"

#include <filesystem>

#if !defined(_WIN32)
#include "platform/base/replacement_journal.h"
#endif

namespace fendra::testing {

std::uint32_t FileSystemHost::GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                                       std::string_view defaultValue, char* buffer,
                                                       std::uint32_t size, std::string_view file)
{
    FakeSystem::GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file);
    // Both calls get the same buffer, so the host's must come last for its text to remain.
    return real_.GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file);
}

bool FileSystemHost::WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                                std::string_view value, std::string_view file)
{
    FakeSystem::WritePrivateProfileStringA(section, key, value, file);
    return real_.WritePrivateProfileStringA(section, key, value, file);
}

std::int64_t FileSystemToolkit::FileLen(const std::string& path)
{
    // Recorded before the lookup, so a failing call is listed too.
    calls.push_back("FileLen(" + path + ")");
    // With an error code, file_size does not throw, and Fail reports the error instead.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        Fail("FileLen", path + ": file not found");
    return static_cast<std::int64_t>(size);
}

void FileSystemToolkit::FinishInterruptedApply()
{
#if !defined(_WIN32)
    (void)FinishInterruptedSet(appPath);
#endif
}

} // namespace fendra::testing
