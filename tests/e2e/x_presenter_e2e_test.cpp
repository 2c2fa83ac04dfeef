// The saver's presenter on a real X server, with shared memory and without: it puts exactly the
// rectangles it is given, whatever their width and place, and nothing beside them.

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "e2e_harness.h"
#include "platform/display/x_presenter.h"

namespace fendra {
namespace {

struct PresenterCase {
    const char* name;
    int depth;
    bool sharedMemory;
};

void PrintTo(const PresenterCase& c, std::ostream* os) { *os << c.name; }

// A rectangle of the picture and the colour it was put in.
struct Placed {
    RECT r;
    std::uint32_t colour;
};

class Presenter : public e2e::E2eTest, public ::testing::WithParamInterface<PresenterCase> {
protected:
    e2e::ScreenSize Screen() const override { return {320, 200, GetParam().depth}; }
    bool WithSharedMemory() const override { return GetParam().sharedMemory; }

    // Connects, maps a black 320 x 200 window and opens the presenter on it for a 300 x 180 picture.
    void SetUp() override
    {
        E2eTest::SetUp();
        connection_.reset(xcb_connect(Display().c_str(), nullptr));
        c_ = connection_.get();
        ASSERT_EQ(xcb_connection_has_error(c_), 0) << "the test reaches its X server";
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c_, &xcb_shm_id);
        ASSERT_EQ(shm && shm->present, GetParam().sharedMemory) << "the server offers shared memory as the case says";
        window_ = Window();
        ASSERT_TRUE(presenter_->Open(c_, window_, 300, 180)) << "the presenter takes the screen's format";
        wide_ = presenter_->Format() == WindowScaler::Format::Xrgb8888;
    }

    void TearDown() override
    {
        presenter_.reset();
        connection_.reset();
        E2eTest::TearDown();
    }

    // A new black 320 x 200 window, mapped.
    xcb_window_t Window()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t window = xcb_generate_id(c_);
        const std::uint32_t black = screen->black_pixel;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 320, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &black);
        xcb_map_window(c_, window);
        return window;
    }

    // The pixels of a rectangle, all in one colour.
    auto Fill(std::uint32_t colour) const
    {
        const int pixelBytes = wide_ ? 4 : 2;
        return [=](const RECT& part, std::uint8_t* out, int stride) {
            for (int y = 0; y < part.bottom - part.top; ++y)
                for (int x = 0; x < part.right - part.left; ++x)
                    std::memcpy(out + static_cast<std::ptrdiff_t>(y) * stride + x * pixelBytes, &colour, pixelBytes);
        };
    }

    // The i-th of a run of colours, each its own in both formats.
    std::uint32_t Colour(int i) const
    {
        return wide_ ? 0x102030u * static_cast<std::uint32_t>(i + 1) % 0xFFFFFFu
                     : 0x0841u * static_cast<std::uint32_t>(i + 1) % 0xFFFFu;
    }

    // Reads the window back: each pixel must be the colour of the last rectangle over it (placed at
    // 10, 10), or black.
    void ExpectTheWindowShows(const std::vector<Placed>& placed)
    {
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0, 320, 200, ~0u), nullptr);
        ASSERT_NE(image, nullptr) << "the window can be read back";
        const int pixelBytes = wide_ ? 4 : 2;
        const std::uint8_t* data = xcb_get_image_data(image);
        const int stride = xcb_get_image_data_length(image) / 200;
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                std::uint32_t expected = 0;
                for (const Placed& p : placed)
                    if (x >= p.r.left + 10 && x < p.r.right + 10 && y >= p.r.top + 10 && y < p.r.bottom + 10)
                        expected = p.colour;
                std::uint32_t actual = 0;
                std::memcpy(&actual, data + static_cast<std::ptrdiff_t>(y) * stride + x * pixelBytes, pixelBytes);
                if (wide_)
                    actual &= 0xFFFFFF;
                if (actual != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual << ", not " << expected;
            }
        }
        std::free(image);
        EXPECT_EQ(wrong, 0) << "every pixel is the colour of the last rectangle put over it, or black";
    }

    XConnection connection_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    std::unique_ptr<XPresenter> presenter_ = std::make_unique<XPresenter>();
    bool wide_ = false;
};

TEST_P(Presenter, PutsExactlyTheRectanglesItIsGiven)
{
    // A first round fills the staging area with white; after the server has read it, the window goes
    // black and the rectangles of the second round go where they are asked, in colours of their own.
    presenter_->Put({0, 0, 300, 180}, 10, 10, Fill(wide_ ? 0xFFFFFF : 0xFFFF));
    presenter_->Flush();
    presenter_->WaitUntilRead();
    presenter_->FillBlack({0, 0, 320, 200});
    std::vector<Placed> placed;
    for (int i = 0; i < 12; ++i) {
        const int left = 3 + 23 * i, top = 5 + 13 * i;
        const RECT r{left, top, left + 1 + i, top + 2 + i % 5};
        placed.push_back({r, Colour(i)});
        presenter_->Put(r, 10, 10, Fill(Colour(i)));
    }
    presenter_->Flush();
    presenter_->WaitUntilRead();
    ExpectTheWindowShows(placed);
}

// The staging area holds one whole picture here: frames of bands of changing heights and places go
// round it many times, their parts across its middle and its end, and every frame shows as it was put.
TEST_P(Presenter, ShowsEveryFrameAsPutRoundAfterRoundOfTheStagingArea)
{
    std::vector<Placed> placed;
    for (int frame = 0; frame < 60; ++frame) {
        const int height = 20 + frame * 7 % 61;
        const int top = frame * 37 % (180 - height);
        const int left = frame * 11 % 40;
        const RECT r{left, top, left + 260, top + height};
        placed.push_back({r, Colour(frame)});
        presenter_->Put(r, 10, 10, Fill(Colour(frame)));
        if (frame % 4 != 3)
            presenter_->Flush(); // now and then two frames go before one flush
    }
    presenter_->Flush();
    presenter_->WaitUntilRead();
    ExpectTheWindowShows(placed);
}

// The daemon can destroy its window between two frames: the frames put after that fail at the server,
// and the presenter, which draws over a connection of its own, takes their errors off it and goes on.
TEST_P(Presenter, GoesOnAfterItsWindowIsDestroyed)
{
    xcb_destroy_window(c_, window_);
    xcb_flush(c_);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    for (int frame = 0; frame < 3; ++frame) {
        presenter_->Put({0, 0, 300, 180}, 10, 10, Fill(Colour(frame)));
        presenter_->FillBlack({0, 0, 320, 200});
        presenter_->Flush();
        presenter_->WaitUntilRead();
    }
    ASSERT_TRUE(presenter_->Open(c_, window_ = Window(), 300, 180)) << "the presenter opens on a new window";
    presenter_->Put({0, 0, 300, 180}, 10, 10, Fill(Colour(7)));
    presenter_->Flush();
    presenter_->WaitUntilRead();
    ExpectTheWindowShows({{{0, 0, 300, 180}, Colour(7)}});
    // The errors were the presenter's alone: none of them reached the connection it was given.
    xcb_generic_event_t* event = xcb_poll_for_event(c_);
    EXPECT_EQ(event, nullptr) << "no error reached the given connection";
    std::free(event);
}

class Beside : public e2e::E2eTest {};

TEST_F(Beside, ReachesTheSameServerAndNoneWithoutAConnection)
{
    EXPECT_EQ(ConnectionBeside(nullptr), nullptr);
    const XConnection first(xcb_connect(Display().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(first.get()), 0);
    const XConnection beside = ConnectionBeside(first.get());
    ASSERT_NE(beside, nullptr) << "a local server takes a second connection";
    // A window made on the first connection is there for the second.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(first.get())).data;
    const xcb_window_t window = xcb_generate_id(first.get());
    xcb_create_window(first.get(), XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 37, 23, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    std::free(xcb_get_input_focus_reply(first.get(), xcb_get_input_focus(first.get()), nullptr));
    const XReply<xcb_get_geometry_reply_t> geometry =
        OwnReply(xcb_get_geometry_reply(beside.get(), xcb_get_geometry(beside.get(), window), nullptr));
    ASSERT_NE(geometry, nullptr) << "the second connection sees the first one's window";
    EXPECT_EQ(geometry->width, 37);
    EXPECT_EQ(geometry->height, 23);
}

INSTANTIATE_TEST_SUITE_P(Cases, Presenter,
                         ::testing::Values(PresenterCase{"TrueColourSharedMemory", 24, true},
                                           PresenterCase{"TrueColourThroughTheSocket", 24, false},
                                           PresenterCase{"HighColourSharedMemory", 16, true},
                                           PresenterCase{"HighColourThroughTheSocket", 16, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
