#pragma once
// A top-level window of the forms toolkit: position and size in twips (the outer window, frame
// included), a load event that runs before the window is first shown, modal showing, and closing that
// raises the close query first and then the unload event.

#include <string>

#include "platform/base/image.h"
#include "platform/base/value_types.h"
#include "platform/toolkit/control.h"

namespace fendra {

class Toolkit;

// Why a window is closing, as the close query is told.
inline constexpr int vbFormControlMenu = 0; // the close box
inline constexpr int vbFormCode = 1;        // the program unloads the window

class Form : public Container {
public:
    explicit Form(Toolkit& toolkit);
    ~Form() override;

    // The outer rectangle in twips. The frame is the classic fixed single border: 3 pixels each side
    // and a 19-pixel caption bar, so the client area is 6 pixels narrower and 25 pixels lower.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);

    void SetCaption(const std::string& caption);
    void SetIcon(const Image& icon);
    // The window's handle on this host (its native window id); creates the native window on first use.
    Hwnd hWnd();
    // Keeps the window out of the task bar and the pager.
    void SetShowInTaskbar(bool show) { showInTaskbar_ = show; }
    // Gives the window and every control in it the classic look: the classic style and colours.
    void ApplyClassicLook();

    // Runs the load event, shows the window modally, and returns once it has been unloaded.
    void ShowModal();
    // Closes the window from the program: the close query, then the unload event.
    void Unload() { Close(vbFormCode); }
    // Closes the window for `unloadMode`: the close query first, which may keep it open, then the
    // unload event. The window's close box comes here with vbFormControlMenu.
    void Close(int unloadMode);

    // The form's own client area holds its controls.
    NativeControl& ClientNative() override { return *native_; }

    static constexpr int kFrameBorder = 3;
    static constexpr int kCaptionHeight = 19;

protected:
    virtual void Form_Load() {}
    // Setting `cancel` keeps the window open.
    virtual void Form_QueryUnload(bool& cancel, int unloadMode)
    {
        (void)cancel;
        (void)unloadMode;
    }
    virtual void Form_Unload() {}

private:
    void ApplyGeometry();
    // Ends the modal showing (the back end's part of closing).
    void EndModal();

    Toolkit& toolkit_;
    NativeControlPtr native_;
    // The outer rectangle in pixels.
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool showInTaskbar_ = true;
    bool unloaded_ = false;
    bool querying_ = false;
};

} // namespace fendra
