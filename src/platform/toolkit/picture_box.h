#pragma once
// A picture box with a persistent image: what is drawn on its drawing surface stays in the image, the
// box repaints from it, and the image can be read back. Controls placed in a box sit on its client
// area (inside the border); positions and sizes are pixels.

#include <cstdint>

#include "platform/base/image.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/gdi.h"

namespace fendra {

enum class BoxBorder { None, Sunken3D };

class PictureBox : public Control, public Container {
public:
    explicit PictureBox(Container* container);

    // Outer position and size in the container's client area; the client area and the image follow.
    void Place(int left, int top, int width, int height) override;
    void SetBorder(BoxBorder border);
    // The colour (0xRRGGBB) the image is cleared to now, and that a grown image is filled with.
    void SetBackColor(std::uint32_t color);
    // With AutoSize the box takes the size of each picture assigned to it.
    void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }

    // Draws the picture into the persistent image at the top-left corner; its transparent parts show
    // the back colour.
    void SetPicture(const fendra::Image& picture);
    // Changes the outer size; what the image holds stays at the top-left.
    void Resize(int width, int height);

    // The client area in the box's own scale (pixels, origin 0, 0).
    double ScaleLeft() const { return 0; }
    double ScaleTop() const { return 0; }
    double ScaleWidth() const;
    double ScaleHeight() const;

    Hdc hDC();
    // What the persistent image holds now; later drawing does not change it.
    fendra::Image Image() const;
    // Repaints the box from its persistent image.
    void Refresh();

    // Controls placed in this box are made in its client area.
    NativeControl& ClientNative() override;
    Container* Client() { return this; }

private:
    bool autoSize_ = false;
};

} // namespace fendra
