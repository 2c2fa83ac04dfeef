#pragma once
// The still window's Qt back end, as the tests see it: the still the window holds and where it is
// shown.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace fendra {

// The still that a window holds for a picture shown at `box`: up to kExactStillPixels the picture
// scaled smoothly to the box itself, drawn pixel for pixel; beyond them the picture at no more than
// its own size, which the X server then scales to the box as it draws, so that a window of any size
// costs the program no more than its picture.
inline constexpr qint64 kExactStillPixels = 4 * 1024 * 1024;
QImage StillForBox(const QImage& picture, QSize box);

class QtStillView {
public:
    virtual ~QtStillView() = default;
    // The picture's name among the window's parts ("Img_Prev").
    virtual QString PictureName() const = 0;
    // The picture's place in the window, in pixels.
    virtual QRect PictureBox() const = 0;
    // The still as the window holds it (StillForBox of the picture and its place).
    virtual const QImage& HeldStill() const = 0;
};

} // namespace fendra
