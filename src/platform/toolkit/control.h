#pragma once
// What every control of the forms toolkit has: a place in its container's client area (pixels),
// being enabled, being shown, and a mouse pointer. A control made in a container belongs to it, as
// on the old platform: the container deletes the controls it still holds when it goes. Each window
// toolkit behind this header gives a control its own native window.

#include <memory>
#include <vector>

#include "platform/toolkit/appearance.h"

namespace fendra {

class Container;
// The back end's window of a control; each back end defines it.
class NativeControl;
// Deletes a native control; each back end defines it beside its NativeControl.
struct NativeControlDeleter {
    void operator()(NativeControl* native) const;
};
using NativeControlPtr = std::unique_ptr<NativeControl, NativeControlDeleter>;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Outer position and size in the container's client area.
    virtual void Place(int left, int top, int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    void SetEnabled(bool enabled);
    bool Enabled() const;
    void SetVisible(bool visible);
    bool Visible() const;
    void SetPointer(const Pointer& pointer);

    NativeControl& Native() const { return *native_; }

protected:
    // `container` may be null: the control is then a window of its own, owned by whoever made it.
    Control(Container* container, NativeControlPtr native);

private:
    Container* container_;
    NativeControlPtr native_;
};

// Whatever holds controls: a form, or a picture box's client area.
class Container {
public:
    Container() = default;
    virtual ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // The back end's window that the controls placed here belong to.
    virtual NativeControl& ClientNative() = 0;

private:
    friend class Control;
    std::vector<Control*> controls_;
};

} // namespace fendra
