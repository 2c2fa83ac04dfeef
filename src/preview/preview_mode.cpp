#include "preview/preview.h"

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/host.h"
#include "platform/toolkit/toolkit.h"
#include "preview/preview_window.h"

namespace fendra {

void ShowPreview(const Host& host, Hwnd parent)
{
    RECT rect;
    bool found = false;
    Skip([&] { found = host.system.GetWindowRect(parent, rect); });
    // A handle that names no window (/p alone gives 0) would leave a preview of no size that nothing
    // ever closes; the program ends at once instead.
    if (!found)
        host.toolkit.End();

    // The sizes in twips are 32-bit: a host wider or taller than 2184 pixels, beyond a 16-bit number of
    // twips, gets its preview like any other.
    const int twipsX = host.toolkit.TwipsPerPixelX();
    const int twipsY = host.toolkit.TwipsPerPixelY();
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!Skip([&] {
            width = CInt32((static_cast<double>(rect.right) - rect.left) * twipsX);
            height = CInt32((static_cast<double>(rect.bottom) - rect.top) * twipsY);
        }))
        host.toolkit.End();

    PreviewWindow& window = LoadPreviewWindow(host);
    const Hwnd handle = window.Handle();
    // From here on nothing is checked: the preview has no way to report a failure, so each step that
    // fails is left out and the next one runs.
    Skip([&] {
        const std::int32_t style = host.system.GetWindowLongA(handle, GWL_STYLE);
        host.system.SetWindowLongA(handle, GWL_STYLE, style | WS_CHILD);
    });
    Skip([&] { host.system.SetParent(handle, parent); });
    Skip([&] { window.Move(0, 0, width, height); });
    Skip([&] {
        window.SizePicture(0.0f, 0.0f, static_cast<float>(width) / static_cast<float>(twipsX),
                           static_cast<float>(height) / static_cast<float>(twipsY));
    });
    Skip([&] { window.Show(); });
    window.WatchHost(parent);
}

} // namespace fendra
