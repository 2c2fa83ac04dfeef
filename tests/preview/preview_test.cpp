// ShowPreview over the recording fakes, with the real preview window on Qt's offscreen platform.

#include "preview/preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <ostream>

#include "assets/builtin_assets.h"
#include "fake_host.h"
#include "platform/toolkit/qt_still_window.h"
#include "platform/toolkit/still_window.h"
#include "preview/preview_window.h"

namespace fendra {
namespace {

using testing::FakeHost;

constexpr Hwnd kHost = 4242;

QWidget* PreviewWidget()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "Fendra_R")
            return widget;
    return nullptr;
}

// The still as the preview window holds it and where it shows it.
const QtStillView* PreviewStill() { return dynamic_cast<const QtStillView*>(PreviewWidget()); }

class PreviewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        while (QWidget* window = PreviewWidget())
            delete window;
    }

    // The host's outer rectangle, as the system reports it.
    void HostAt(RECT rect)
    {
        host.system.onGetWindowRect = [this, rect](Hwnd window, RECT& out) {
            if (window != kHost || !hostAlive)
                return false;
            out = rect;
            return true;
        };
    }

    FakeHost host;
    bool hostAlive = true;
};

struct SizeCase {
    const char* name;
    RECT host;
    int twipsPerPixel;
    int width;  // pixels
    int height; // pixels
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }

class PreviewSize : public PreviewTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PreviewSize, CoversTheHostAtItsTopLeft)
{
    const SizeCase& c = GetParam();
    HostAt(c.host);
    host.toolkit.twipsPerPixel = c.twipsPerPixel;
    const std::int32_t style = 0x16CF0000; // some style bits of the toolkit's own
    host.system.onGetWindowLongA = [style](Hwnd, std::int32_t) { return style; };

    ShowPreview(host.ctx, kHost);

    QWidget* window = PreviewWidget();
    ASSERT_NE(window, nullptr) << "the preview window is loaded";
    const auto handle = std::to_string(static_cast<Hwnd>(window->winId()));
    const std::vector<std::string> expected = {
        "GetWindowRect(4242)",
        "GetWindowLongA(" + handle + ", -16)",
        "SetWindowLongA(" + handle + ", -16, " + std::to_string(style | WS_CHILD) + ")",
        "SetParent(" + handle + ", 4242)",
    };
    EXPECT_EQ(host.system.calls, expected) << "the host is measured, then the window made its child";
    EXPECT_EQ(window->geometry(), QRect(0, 0, c.width, c.height)) << "the window covers the host from (0, 0)";
    EXPECT_TRUE(window->isVisible()) << "the window is shown";
    EXPECT_EQ(window->windowTitle().toStdString(), "Preview Window");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint) << "no border, no caption";
    const QtStillView* picture = PreviewStill();
    ASSERT_NE(picture, nullptr) << "the window shows a still";
    EXPECT_EQ(picture->PictureName().toStdString(), "Img_Prev") << "the window holds Img_Prev";
    EXPECT_EQ(picture->PictureBox(), QRect(0, 0, c.width, c.height)) << "the picture fills the window";
    EXPECT_EQ(picture->HeldStill().size(), QSize(c.width, c.height)) << "the still is scaled to the host's size";
}

const SizeCase kSizes[] = {
    {"UsualPreviewArea", {10, 20, 162, 132}, 15, 152, 112},
    {"LargerHost", {0, 0, 200, 150}, 15, 200, 150},
    // 2500 pixels are 37500 twips, beyond a 16-bit number: still previewed.
    {"HostWiderThan16BitTwips", {100, 50, 2600, 1550}, 15, 2500, 1500},
    {"LargeFonts", {0, 0, 152, 112}, 12, 152, 112},
};

INSTANTIATE_TEST_SUITE_P(Hosts, PreviewSize, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, ShowsTheStillPixelForPixelInTheUsualArea)
{
    HostAt({0, 0, 152, 112});
    ShowPreview(host.ctx, kHost);
    QWidget* window = PreviewWidget();
    ASSERT_NE(window, nullptr);
    const QImage shown = PreviewStill()->HeldStill().convertToFormat(QImage::Format_RGB32);
    const QImage still = BuiltinImage("preview.jpg").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, still) << "the built-in still, unscaled";
}

TEST_F(PreviewTest, AHugeHostCostsNoMoreThanThePicture)
{
    // 32000 x 32000 pixels would be 4 GB as a picture of their own.
    HostAt({0, 0, 32000, 32000});
    ShowPreview(host.ctx, kHost);
    const QtStillView* picture = PreviewStill();
    ASSERT_NE(picture, nullptr) << "the preview window is loaded";
    EXPECT_EQ(picture->PictureBox(), QRect(0, 0, 32000, 32000)) << "the picture still fills the window";
    const QImage still = BuiltinImage("preview.jpg").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture->HeldStill().convertToFormat(QImage::Format_RGB32), still)
        << "the window holds the still at its own 152 x 112, which the X server magnifies as it draws";
}

TEST_F(PreviewTest, AHandleThatNamesNoWindowEndsAtOnce)
{
    hostAlive = false;
    HostAt({0, 0, 152, 112});
    EXPECT_THROW(ShowPreview(host.ctx, kHost), ProcessEnded) << "the program ends";
    EXPECT_EQ(host.system.calls, std::vector<std::string>{"GetWindowRect(4242)"}) << "nothing after the failed query";
    EXPECT_EQ(PreviewWidget(), nullptr) << "no preview window is loaded";
}

TEST_F(PreviewTest, AHostTooLargeForTwipsEndsAtOnce)
{
    // 200 million pixels wide cannot be held in 32-bit twips.
    HostAt({0, 0, 200000000, 112});
    EXPECT_THROW(ShowPreview(host.ctx, kHost), ProcessEnded) << "the program ends";
    EXPECT_EQ(PreviewWidget(), nullptr) << "no preview window is loaded";
}

TEST_F(PreviewTest, ClosesItselfOnceTheHostHasGone)
{
    HostAt({0, 0, 152, 112});
    ShowPreview(host.ctx, kHost);
    QWidget* window = PreviewWidget();
    ASSERT_NE(window, nullptr);
    const std::string close = "PostMessageA(" + std::to_string(static_cast<Hwnd>(window->winId())) + ", 16, 0, 0)";
    auto closes = [&] { return std::count(host.system.calls.begin(), host.system.calls.end(), close); };

    auto runEvents = [](int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    runEvents(350);
    EXPECT_EQ(closes(), 0) << "no close request while the host is there";
    EXPECT_GE(std::count(host.system.calls.begin(), host.system.calls.end(), "GetWindowRect(4242)"), 3)
        << "the host is looked for every 100 ms";

    hostAlive = false;
    runEvents(250);
    EXPECT_GE(closes(), 1) << "the preview window is asked to close once the host is gone";
}

TEST_F(PreviewTest, UnloadingEndsTheProgram)
{
    HostAt({0, 0, 152, 112});
    ShowPreview(host.ctx, kHost);
    // Closing the shown window runs its unload handler.
    auto* window = dynamic_cast<StillWindow*>(PreviewWidget());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Closed) << "the window has its unload handler";
    EXPECT_THROW(window->Closed(), ProcessEnded) << "no window of the program remains, so it ends";
}

} // namespace
} // namespace fendra

int main(int argc, char** argv)
{
    // CTest sets the offscreen platform; listing the tests at build time runs without it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
