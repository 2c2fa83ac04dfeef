// The pictures of the README: the settings dialog of a first start, and the saver it sets up. With
// FENDRA_DOCS_DIR set (scripts/docs_screenshots.sh does), they are written there as PNG files and the
// saver runs long enough for its population to grow.

#include "e2e_harness.h"

#include <QImage>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

namespace fendra::e2e {
namespace {

// The number of distinct colours: a screen showing pictures has many, a blank one few.
int Colours(const QImage& image)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

TEST_F(E2eTest, TheDialogOfAFirstStartAndTheSaverItSetsUp)
{
    const char* docs = std::getenv("FENDRA_DOCS_DIR");

    auto dialog = StartFendra({"/c"});
    const auto window = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(window, 0u) << "the settings dialog opened";
    const auto g = WindowGeometry(window);
    const QImage dialogShot = Screenshot().copy(g[0], g[1], g[2], g[3]);
    EXPECT_GT(Colours(dialogShot), 200) << "the dialog shows its panels and pictures";
    if (docs)
        dialogShot.save(QString::fromUtf8(docs) + "/dialog.png");
    // "設定" applies the first start's choices.
    ClickAt(g[0] + 2 + 308 + 46, g[1] + 2 + 356 + 12);
    ASSERT_EQ(dialog.Wait(10s), 0) << "applying ends the program";

    auto saver = StartFendra({"/s"});
    ASSERT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "the saver took the screen";
    std::this_thread::sleep_for(docs ? 31s : 1500ms);
    const QImage saverShot = Screenshot();
    EXPECT_GT(Colours(saverShot), 200) << "the saver shows the background and the sprites";
    if (docs)
        saverShot.save(QString::fromUtf8(docs) + "/saver.png");
    EXPECT_EQ(saver.Kill(SIGTERM), 0) << "the saver ends cleanly";
}

} // namespace
} // namespace fendra::e2e
