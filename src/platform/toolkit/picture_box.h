#pragma once
// A picture box with a persistent image: what is drawn on its drawing surface stays in the image, the
// box repaints from it, and the image can be read back. Controls placed in a box sit on its client
// area (inside the border); positions and sizes are pixels.

#include <QImage>
#include <QWidget>

#include <cstdint>

#include "platform/base/image.h"
#include "platform/toolkit/gdi.h"

namespace fendra {

enum class BoxBorder { None, Sunken3D };

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* container);

    // Outer position and size in the container's client area.
    void Place(int left, int top, int width, int height);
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

    // Outer size and position in the container's scale (pixels).
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    // The client area in the box's own scale (pixels, origin 0, 0).
    double ScaleLeft() const { return 0; }
    double ScaleTop() const { return 0; }
    double ScaleWidth() const { return image_.width(); }
    double ScaleHeight() const { return image_.height(); }

    Hdc hDC() { return &surface_; }
    // What the persistent image holds now; later drawing does not change it.
    fendra::Image Image() const;
    // Repaints the box from its persistent image.
    void Refresh();

    // The widget that controls placed in this box belong to.
    QWidget* Client() { return client_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int BorderWidth() const { return border_ == BoxBorder::Sunken3D ? 2 : 0; }
    void FitImage();

    QWidget* client_;
    QImage image_;
    DrawingSurface surface_;
    BoxBorder border_ = BoxBorder::None;
    std::uint32_t backColor_ = kColor3DFace;
    bool autoSize_ = false;
};

} // namespace fendra
