#pragma once
// The settings dialog over a host whose settings file and program folder are real: the profile calls
// go to the Linux system's own, the program folder is a fresh folder of the test's, so the test reads
// back exactly what "設定" wrote.

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "dialog/fendra_p.h"
#include "fake_host.h"
#include "file_system_host.h"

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
    QByteArray Read(const std::string& name) const;
    void Write(const std::string& name, const QByteArray& bytes) const;
    std::set<std::string> Listing() const;
    // A picture whose every pixel tells its position, written as a BMP outside the program folder.
    std::string UserPicture(int width, int height, const std::string& name);
    // The old prepared pictures and settings file, distinct from anything the dialog writes.
    std::map<std::string, QByteArray> WriteOldFiles() const;
    // How many message boxes titled Fendra named `file` on their first line.
    int Messages(const std::string& file) const;
    // Checks that "設定" took nothing and said so: the `old` files byte for byte, no file of the
    // apply's left beside them, one message box naming `file`, and the dialog still open.
    void ExpectNothingApplied(const std::map<std::string, QByteArray>& old, const std::string& file) const;

    FileSystemHost system;
    FileSystemToolkit toolkit;
    Context ctx{system, toolkit};
    std::unique_ptr<Fendra_P> dialog;
    std::string folder;
    std::string userFolder;

private:
    bool mounted_ = false;
};

// The colour UserPicture gives (x, y), as 0xRRGGBB.
std::uint32_t PositionColour(int x, int y);
std::uint32_t Pixel(const QImage& image, int x, int y);

} // namespace fendra::testing
