#pragma once
// The settings dialog over a host whose settings file and program folder are real: the profile calls
// go to the Linux system's own, the program folder is a fresh folder of the test's, so the test reads
// back exactly what "設定" wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "dialog/fendra_p.h"
#include "fake_host.h"
#include "file_system_host.h"
#include "image_pixels.h"
#include "temp_dir.h"

namespace fendra::testing {

// Whether this test process may mount file systems of its own (root in a private mount namespace);
// set up by the test program's main before anything else runs.
bool CanMount();
void PrepareMountNamespace();

class ApplyTest : public ::testing::Test {
protected:
    ApplyTest();
    ~ApplyTest() override;

    // Uses a tmpfs of `kib` kibibytes as the program folder; false (and the test should skip) when
    // the process may not mount.
    bool UseTinyFolder(int kib);
    // Makes the tmpfs program folder read-only, for root too.
    void MakeFolderReadOnly();

    // Builds the dialog with the current settings and runs its load sequence.
    Fendra_P& Loaded();
    // Presses "設定".
    void PressSet();

    std::string Path(const std::string& name) const { return folder + "/" + name; }
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;
    // The settings file's text in UTF-8: its bytes, but on Windows, whose profile calls write the file
    // in UTF-16, the text those hold (the byte-order mark too, as U+FEFF).
    std::string SettingsText() const;
    std::set<std::string> Listing() const;
    // A picture whose every pixel tells its position, written as a BMP outside the program folder.
    std::string UserPicture(int width, int height, const std::string& name);
    // The old prepared pictures and settings file, distinct from anything the dialog writes.
    std::map<std::string, std::string> WriteOldFiles() const;
    // How many message boxes titled Fendra named `file` on their first line.
    int Messages(const std::string& file) const;
    // Checks that "設定" took nothing and said so: the `old` files byte for byte, no file of the
    // apply's left beside them, one message box naming `file`, and the dialog still open.
    void ExpectNothingApplied(const std::map<std::string, std::string>& old, const std::string& file) const;

    FileSystemHost system;
    FileSystemToolkit toolkit;
    Context ctx{system, toolkit};
    std::unique_ptr<Fendra_P> dialog;

private:
    // The program folder and a folder of the user's pictures, fresh for each test.
    TempDir programDir_, userDir_;
    bool mounted_ = false;

protected:
    std::string folder = programDir_.Path().string();
    std::string userFolder = userDir_.Path().string();
};

// The picture a 24-bit BMP file holds, opaque; a null picture for any other file.
Image DecodedBmp24(const std::string& bytes);
// A 24-bit BMP file of four coloured quarters, w x h.
std::string QuartersBmp(int width, int height);
// The picture as an opaque one, its alpha dropped.
Image Opaque(const Image& picture);

} // namespace fendra::testing
