/*
 * Finishes an apply that was cut short in the AppPath folder, or does nothing when AppPath throws
 * a HostError.
 */
#include "platform/toolkit/window_toolkit.h"

#include "platform/base/error.h"
#include "platform/base/replacement_journal.h"

namespace fendra {

void WindowToolkit::FinishInterruptedApply()
{
    std::string folder;
    try {
        folder = AppPath();
    } catch (const HostError&) {
        return; // no folder, nothing written there
    }
    (void)FinishInterruptedSet(folder);
}

} // namespace fendra
