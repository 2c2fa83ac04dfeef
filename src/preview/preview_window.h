#pragma once
// The preview window Fendra_R: a borderless black window holding one control, the still picture
// Img_Prev, over the toolkit's still window; ShowPreview sees only this.

#include "platform/system/system.h"

namespace fendra {

struct Host;

class PreviewWindow {
public:
    virtual ~PreviewWindow() = default;
    // The window's handle (its X window id).
    virtual Hwnd Handle() = 0;
    // Left, top, width and height in twips, relative to the parent's client area.
    virtual void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
    // Img_Prev's place and size in the window's scale, pixels.
    virtual void SizePicture(float left, float top, float width, float height) = 0;
    // Shows the window without waiting.
    virtual void Show() = 0;
    // Watches the window that holds the preview; once it is gone, the preview window is closed.
    virtual void WatchHost(Hwnd host) = 0;
    // The unload handler: runs when the window is closed, and ends the program.
    virtual void Unload() = 0;
};

// Loads Fendra_R without showing it. The window belongs to the toolkit and lives until it is
// unloaded.
PreviewWindow& LoadPreviewWindow(const Host& host);

} // namespace fendra
