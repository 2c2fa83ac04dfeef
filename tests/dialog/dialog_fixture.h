#pragma once
// A settings dialog over the recording fakes, with the settings a first start gives, and helpers to
// write picture files and read pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "dialog/fendra_p.h"
#include "fake_host.h"
#include "image_pixels.h"
#include "platform/toolkit/probe.h"
#include "temp_dir.h"
#include "unreadable_files.h"

namespace fendra::testing {

class DialogTest : public ::testing::Test {
protected:
    DialogTest();

    // Builds the dialog and runs its load sequence.
    Fendra_P& Loaded();

    // Writes a picture whose every pixel tells its own position: red x & 255, green y & 255,
    // blue (x >> 8) * 16 + (y >> 8). Returns its path.
    std::string WritePositionPicture(int width, int height, const char* name);

    FakeHost host;
    std::unique_ptr<Fendra_P> dialog;
    TempDir dir;
};

} // namespace fendra::testing
