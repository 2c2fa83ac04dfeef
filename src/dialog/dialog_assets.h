#pragma once
// The dialog's built-in pictures, its window icon and its pointer.

#include <QCursor>
#include <QIcon>
#include <QImage>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fendra {

// A built-in picture by its file name ("object1.bmp", "background2.jpg", "panel.bmp",
// "marker_on.jpg", "marker_off.jpg").
QImage DialogPicture(const char* name);
QCursor DialogPointer();
// The two prepared pictures as "設定" writes them for the dialog's defaults (the built-in object 1 and
// the built-in background 1): the files' bytes by file name ("Fendra_Obj.bmp", "Fendra_Back.bmp").
std::map<std::string, std::vector<std::uint8_t>> DefaultPreparedPictures();
QIcon DialogIcon();

} // namespace fendra
