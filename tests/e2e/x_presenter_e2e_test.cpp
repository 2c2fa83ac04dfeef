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

class Presenter : public e2e::E2eTest, public ::testing::WithParamInterface<PresenterCase> {
protected:
    e2e::ScreenSize Screen() const override { return {320, 200, GetParam().depth}; }
    bool WithSharedMemory() const override { return GetParam().sharedMemory; }
};

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

TEST_P(Presenter, PutsExactlyTheRectanglesItIsGiven)
{
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(Display().c_str(), nullptr));
    xcb_connection_t* c = connection.get();
    ASSERT_EQ(xcb_connection_has_error(c), 0) << "the test reaches its X server";
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    ASSERT_EQ(shm && shm->present, GetParam().sharedMemory) << "the server offers shared memory as the case says";

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t black = screen->black_pixel;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 320, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, &black);
    xcb_map_window(c, window);
    XPresenter presenter;
    ASSERT_TRUE(presenter.Open(c, window, 300, 180)) << "the presenter takes the screen's format";
    const bool wide = presenter.Format() == WindowScaler::Format::Xrgb8888;
    const int pixelBytes = wide ? 4 : 2;
    const auto fill = [&](std::uint32_t colour) {
        return [=](const RECT& part, std::uint8_t* out, int stride) {
            for (int y = 0; y < part.bottom - part.top; ++y)
                for (int x = 0; x < part.right - part.left; ++x)
                    std::memcpy(out + static_cast<std::ptrdiff_t>(y) * stride + x * pixelBytes, &colour, pixelBytes);
        };
    };

    // A first round fills the staging area with white; after the server has read it, the window goes
    // black and the rectangles of the second round go where they are asked, in colours of their own.
    presenter.Put({0, 0, 300, 180}, 10, 10, fill(wide ? 0xFFFFFF : 0xFFFF));
    presenter.Flush();
    presenter.WaitUntilRead();
    presenter.FillBlack({0, 0, 320, 200});
    struct Placed {
        RECT r;
        std::uint32_t colour;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < 12; ++i) {
        const int left = 3 + 23 * i, top = 5 + 13 * i;
        const RECT r{left, top, left + 1 + i, top + 2 + i % 5};
        const std::uint32_t colour = wide ? 0x102030u * static_cast<std::uint32_t>(i + 1) : 0x0841u * static_cast<std::uint32_t>(i + 1);
        placed.push_back({r, colour});
        presenter.Put(r, 10, 10, fill(colour));
    }
    presenter.Flush();
    presenter.WaitUntilRead();

    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, 320, 200, ~0u), nullptr);
    ASSERT_NE(image, nullptr) << "the window can be read back";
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
            if (wide)
                actual &= 0xFFFFFF;
            if (actual != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual << ", not " << expected;
        }
    }
    std::free(image);
    EXPECT_EQ(wrong, 0) << "every pixel is its rectangle's colour or black";
}

INSTANTIATE_TEST_SUITE_P(Cases, Presenter,
                         ::testing::Values(PresenterCase{"TrueColourSharedMemory", 24, true},
                                           PresenterCase{"TrueColourThroughTheSocket", 24, false},
                                           PresenterCase{"HighColourSharedMemory", 16, true},
                                           PresenterCase{"HighColourThroughTheSocket", 16, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
