#pragma once
// The recording fake system, but with the settings file on the disk: the profile calls go to the
// host system's own, so a test reads back exactly what the dialog wrote.

#include "fake_host.h"
#if defined(_WIN32)
#include "platform/system/win32_system.h"
#else
#include "platform/system/linux_system.h"
#endif

namespace fendra::testing {

class FileSystemHost : public FakeSystem {
public:
    std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                           std::string_view defaultValue, char* buffer, std::uint32_t size,
                                           std::string_view file) override;
    bool WritePrivateProfileStringA(std::string_view section, std::string_view key, std::string_view value,
                                    std::string_view file) override;

private:
#if defined(_WIN32)
    Win32System real_;
#else
    LinuxSystem real_;
#endif
};

// The recording fake toolkit, but with file sizes from the disk, and a "設定" cut short in its program
// folder completed as the program's own toolkit completes it.
class FileSystemToolkit : public FakeToolkit {
public:
    std::int64_t FileLen(const std::string& path) override;
    void FinishInterruptedApply() override;
};

} // namespace fendra::testing
