#pragma once
// Files that no picture loader should take, free of any window toolkit: noise that never begins as a
// picture does, and a real JPEG cut off half way through its picture data.

#include <random>
#include <stdexcept>
#include <string>

#include "temp_dir.h"

namespace fendra::testing {

// `count` bytes of noise, the same at every call.
inline std::string NoiseBytes(int count)
{
    std::mt19937 random(13);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    // Whatever the generator gives, the file must not begin as a picture does.
    bytes[0] = 'x';
    return bytes;
}

// The built-in background's JPEG file, cut off half way.
inline std::string CutShortJpeg()
{
    const std::string whole = ReadBytes(FENDRA_ASSETS_DIR "/background1.jpg");
    if (whole.size() < 1000)
        throw std::runtime_error("the built-in background's file cannot be read");
    return whole.substr(0, whole.size() / 2);
}

} // namespace fendra::testing
