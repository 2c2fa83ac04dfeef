#pragma once
// Prepared pictures that make the saver easy to read on a screenshot, and the readings: the object is
// a magenta square on black, the background green above, blue below on the left and black below on
// the right. Nothing of the background has red in it, so red on the screen is a sprite.

#include <QImage>

#include <filesystem>
#include <string>

namespace fendra::e2e::pictures {

struct Rgb {
    int r, g, b;
};

inline constexpr Rgb kGreen{0, 160, 0};
inline constexpr Rgb kBlue{0, 0, 200};
inline constexpr Rgb kBlack{0, 0, 0};

// The two prepared picture files' bytes (24-bit BMP).
std::string ObjectPicture();
std::string BackgroundPicture();

// Pictures a user gives the hack in place of the prepared ones, told apart from them on a
// screenshot: the background cyan above, dark blue below on the left and black below on the right;
// the object a red square in the middle of a wide picture whose sides are black.
inline constexpr Rgb kChosenTop{0, 160, 160};
inline constexpr Rgb kChosenBottom{0, 0, 90};
QImage ChosenBackground();
QImage ChosenObject();

// What a "設定" cut between the moves of its three files leaves in `folder`: the settings file already
// new, both pictures still under their new files' names, the old pictures (no pictures at all) in
// their places and the journal in place. Returns the new settings' text.
std::string WriteApplyCutBetweenItsMoves(const std::filesystem::path& folder);

bool Near(QRgb p, Rgb c);
bool IsSprite(QRgb p);
// The share of pixels of the rectangle [x0, x1) x [y0, y1) that have colour `c`.
double Share(const QImage& shot, int x0, int y0, int x1, int y1, Rgb c);
// The sprite pixels in the rectangle.
long long SpritePixels(const QImage& shot, int x0, int y0, int x1, int y1);

} // namespace fendra::e2e::pictures
