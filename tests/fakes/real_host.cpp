/*
 * Creates the toolkit of the platform it is built for and counts the handles the process holds.
 */
#include "real_host.h"

#if defined(_WIN32)
#include "platform/base/win32_api.h"
#include "platform/toolkit/win32_toolkit.h"
#else
#include <filesystem>
#include <iterator>

#include "platform/toolkit/qt_toolkit.h"
#endif

namespace fendra::testing {

#if defined(_WIN32)

std::unique_ptr<Toolkit> MakeRealToolkit() { return std::make_unique<Win32Toolkit>(); }

std::size_t OpenHandleCount()
{
    DWORD count = 0;
    // A failed query gives 0.
    return ::GetProcessHandleCount(::GetCurrentProcess(), &count) ? count : 0;
}

#else

std::unique_ptr<Toolkit> MakeRealToolkit() { return std::make_unique<QtToolkit>(0, nullptr); }

std::size_t OpenHandleCount()
{
    // Listing the folder needs a descriptor of its own, which is counted too, so compare two
    // counts rather than reading one alone.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator()));
}

#endif

} // namespace fendra::testing
