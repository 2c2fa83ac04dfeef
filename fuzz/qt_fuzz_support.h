#pragma once
// What the fuzz targets that decode pictures share: Qt's offscreen platform, brought up once, quietly.

namespace fendra::fuzz {

// Text and some decoders need a GUI application; the offscreen platform needs no display.
void EnsureOffscreenApplication();

} // namespace fendra::fuzz
