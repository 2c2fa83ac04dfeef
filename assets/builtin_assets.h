#pragma once
// The built-in pictures, compiled into the program. Callers name a picture by its file name
// ("object1.bmp", "background3.jpg", "panel.bmp", "marker_on.jpg", "preview.jpg", "icon.ico",
// "pointer.cur", ...) and never spell where the pictures are kept.

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPoint>

#include <optional>

namespace fendra {

// The file's bytes as stored, or empty when there is no built-in file of that name.
QByteArray BuiltinFile(const char* name);
// The decoded picture, or a null image when there is no such picture. Icons and cursors come back
// as 32-bit pictures with alpha, their mask applied.
QImage BuiltinImage(const char* name);

// The dialog's pointing hand, with its hot spot at the fingertip.
QCursor BuiltinPointer();
// The window icon of the program's windows.
QIcon BuiltinIcon();

// One picture of a Windows icon (.ico) or cursor (.cur) file.
struct WindowsIconImage {
    QImage image;        // ARGB32, transparent where the AND mask is set
    QPoint hotSpot;      // the cursor's hot spot; (0, 0) for an icon
    bool cursor = false; // a cursor file rather than an icon file
};
// Reads the first picture of an icon or cursor file holding a 1, 4, 8, 24 or 32-bit bitmap; nothing
// for anything else or a damaged file.
std::optional<WindowsIconImage> ReadWindowsIcon(const QByteArray& file);

} // namespace fendra
