#pragma once
// The dialog's built-in pictures, its window icon and its pointer.

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace fendra {

// A built-in picture by its file name ("object1.bmp", "background2.jpg", "panel.bmp",
// "marker_on.jpg", "marker_off.jpg").
QImage DialogPicture(const char* name);
QCursor DialogPointer();
QIcon DialogIcon();

} // namespace fendra
