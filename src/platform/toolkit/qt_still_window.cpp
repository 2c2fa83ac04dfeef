// The still window over Qt: a frameless window whose picture the X server draws. Qt would paint the
// window into a backing store of the window's whole size and show the still scaled to that size, which
// for a host of 32000 x 32000 pixels is 4 GB twice over and seconds of scaling. The window therefore
// paints on screen: it keeps a still of bounded size in a pixmap of the server, and on each exposure
// the server composites it into the exposed part (XRender), scaling it to the picture's place where it
// is smaller, and fills the rest black. The server draws only what can be seen.

#include "platform/toolkit/still_window.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QPaintEvent>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/base/qt_image.h"
#include "platform/base/x11_connection.h"
#include "platform/toolkit/qt_still_window.h"

namespace fendra {

QImage StillForBox(const QImage& picture, QSize box)
{
    const QImage still = picture.convertToFormat(QImage::Format_RGB32);
    if (box.isEmpty() || box == still.size())
        return still;
    if (static_cast<qint64>(box.width()) * box.height() <= kExactStillPixels)
        return still.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Magnifying gives the picture no detail it lacks: the server does it while it draws. Where the
    // box is smaller than the picture, the picture is made smaller here, as smoothly as above.
    const QSize bounded = still.size().boundedTo(box);
    return bounded == still.size() ? still : still.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// The picture formats the drawing needs: the window's, and 32-bit ARGB for the still's pixmap.
struct Formats {
    xcb_render_pictformat_t window = XCB_NONE;
    xcb_render_pictformat_t argb32 = XCB_NONE;
};

std::optional<Formats> FindFormats(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(c, &xcb_render_id);
    if (!render || !render->present)
        return std::nullopt;
    auto attributes = OwnReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    auto formats = OwnReply(xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!attributes || !formats)
        return std::nullopt;
    Formats found;
    for (auto f = xcb_render_query_pict_formats_formats_iterator(formats.get()); f.rem; xcb_render_pictforminfo_next(&f)) {
        const xcb_render_directformat_t& d = f.data->direct;
        if (f.data->type == XCB_RENDER_PICT_TYPE_DIRECT && f.data->depth == 32 && d.alpha_shift == 24 &&
            d.alpha_mask == 0xff && d.red_shift == 16 && d.red_mask == 0xff && d.green_shift == 8 &&
            d.green_mask == 0xff && d.blue_shift == 0 && d.blue_mask == 0xff)
            found.argb32 = f.data->id;
    }
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem; xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
                if (v.data->visual == attributes->visual)
                    found.window = v.data->format;
    if (found.window == XCB_NONE || found.argb32 == XCB_NONE)
        return std::nullopt;
    return found;
}

xcb_render_fixed_t Fixed(double value) { return static_cast<xcb_render_fixed_t>(value * 65536.0 + 0.5); }

// The still in a pixmap of the server and the pictures that draw it into the window; freed with it.
class ServerStill {
public:
    ServerStill(xcb_connection_t* c, xcb_window_t window, const Formats& formats, const QImage& still, QSize box)
        : c_(c), window_(window)
    {
        pixmap_ = xcb_generate_id(c);
        xcb_create_pixmap(c, 32, pixmap_, window, static_cast<std::uint16_t>(still.width()),
                          static_cast<std::uint16_t>(still.height()));
        Upload(still);
        source_ = xcb_generate_id(c);
        // Beyond its edges the still repeats its edge pixels, so that a magnified edge is not blended
        // with nothing.
        const std::uint32_t repeat = XCB_RENDER_REPEAT_PAD;
        xcb_render_create_picture(c, source_, pixmap_, formats.argb32, XCB_RENDER_CP_REPEAT, &repeat);
        if (still.size() != box && !box.isEmpty()) {
            xcb_render_transform_t scale{};
            scale.matrix11 = Fixed(static_cast<double>(still.width()) / box.width());
            scale.matrix22 = Fixed(static_cast<double>(still.height()) / box.height());
            scale.matrix33 = Fixed(1.0);
            xcb_render_set_picture_transform(c, source_, scale);
            static constexpr char kBilinear[] = "bilinear";
            xcb_render_set_picture_filter(c, source_, sizeof kBilinear - 1, kBilinear, 0, nullptr);
        }
        target_ = xcb_generate_id(c);
        xcb_render_create_picture(c, target_, window, formats.window, 0, nullptr);
    }

    ~ServerStill()
    {
        xcb_render_free_picture(c_, target_);
        xcb_render_free_picture(c_, source_);
        xcb_free_pixmap(c_, pixmap_);
        xcb_flush(c_);
    }

    ServerStill(const ServerStill&) = delete;
    ServerStill& operator=(const ServerStill&) = delete;

    xcb_window_t Window() const { return window_; }

    // Draws `area` of the window: the still where it lies inside `box`, black around it.
    void Draw(const QRegion& area, const QRect& box)
    {
        const QRegion picture = area.intersected(box);
        std::vector<xcb_rectangle_t> around;
        for (const QRect& r : area.subtracted(box))
            around.push_back(Rectangle(r));
        if (!around.empty()) {
            const xcb_render_color_t black{0, 0, 0, 0xffff};
            xcb_render_fill_rectangles(c_, XCB_RENDER_PICT_OP_SRC, target_, black,
                                       static_cast<std::uint32_t>(around.size()), around.data());
        }
        for (const QRect& r : picture) {
            const xcb_rectangle_t d = Rectangle(r);
            xcb_render_composite(c_, XCB_RENDER_PICT_OP_SRC, source_, XCB_NONE, target_,
                                 static_cast<std::int16_t>(r.x() - box.x()), static_cast<std::int16_t>(r.y() - box.y()),
                                 0, 0, d.x, d.y, d.width, d.height);
        }
        xcb_flush(c_);
    }

private:
    static xcb_rectangle_t Rectangle(const QRect& r)
    {
        return {static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()), static_cast<std::uint16_t>(r.width()),
                static_cast<std::uint16_t>(r.height())};
    }

    // Puts the still's rows into the pixmap, as many to a request as the server takes.
    void Upload(const QImage& still)
    {
        const xcb_gcontext_t gc = xcb_generate_id(c_);
        xcb_create_gc(c_, gc, pixmap_, 0, nullptr);
        const bool swap = (xcb_get_setup(c_)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST) !=
                          (QSysInfo::ByteOrder == QSysInfo::BigEndian);
        const std::size_t rowBytes = static_cast<std::size_t>(still.width()) * 4;
        const std::size_t requestBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c_)) * 4 - 64;
        const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(1, requestBytes / rowBytes));
        std::vector<std::uint8_t> rows;
        for (int top = 0; top < still.height(); top += rowsPerRequest) {
            const int count = std::min(rowsPerRequest, still.height() - top);
            rows.resize(rowBytes * static_cast<std::size_t>(count));
            for (int y = 0; y < count; ++y)
                std::memcpy(rows.data() + rowBytes * y, still.constScanLine(top + y), rowBytes);
            if (swap)
                for (std::size_t i = 0; i + 3 < rows.size(); i += 4)
                    std::reverse(rows.begin() + static_cast<std::ptrdiff_t>(i),
                                 rows.begin() + static_cast<std::ptrdiff_t>(i + 4));
            xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc, static_cast<std::uint16_t>(still.width()),
                          static_cast<std::uint16_t>(count), 0, static_cast<std::int16_t>(top), 0, 32,
                          static_cast<std::uint32_t>(rows.size()), rows.data());
        }
        xcb_free_gc(c_, gc);
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_pixmap_t pixmap_ = XCB_NONE;
    xcb_render_picture_t source_ = XCB_NONE;
    xcb_render_picture_t target_ = XCB_NONE;
};

class QtStillWindow final : public QWidget, public StillWindow, public QtStillView {
public:
    explicit QtStillWindow(const StillWindowDesign& design)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), picture_(ToQImage(design.picture)),
          pictureName_(QString::fromStdString(design.pictureName))
    {
        setObjectName(QString::fromStdString(design.name));
        setWindowTitle(QString::fromStdString(design.title));
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        // Painted by the X server alone: no backing store of the window's size, no background of Qt's.
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(design.width, design.height);
        const RECT& box = design.pictureBox;
        PlacePicture(box.left, box.top, box.right - box.left, box.bottom - box.top);
    }

    ~QtStillWindow() override { server_.reset(); }

    QPaintEngine* paintEngine() const override { return nullptr; }

    Hwnd Handle() override { return static_cast<Hwnd>(winId()); }

    void SetGeometry(int left, int top, int width, int height) override { setGeometry(left, top, width, height); }

    void PlacePicture(int left, int top, int width, int height) override
    {
        box_ = QRect(left, top, width, height);
        // At the picture's own size it is shown pixel for pixel.
        still_ = StillForBox(picture_, box_.size());
        server_.reset();
        update();
    }

    void Show() override
    {
        // Qt starts its accessibility bridge, which connects to the session bus (and may launch one
        // for the display, which can take seconds), when a window is first shown, right after
        // mapping it, and answers nothing meanwhile. Started first, that wait comes before the window
        // appears, as it did while Qt mapped the window only once painted: a preview on the screen
        // always notices its host's going.
        QAccessible::isActive();
        show();
    }

    void Every(int milliseconds, std::function<void()> tick) override
    {
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, std::move(tick));
        timer->start(milliseconds);
    }

    void Keep(std::shared_ptr<void> companion) override { kept_.push_back(std::move(companion)); }

    QString PictureName() const override { return pictureName_; }
    QRect PictureBox() const override { return box_; }
    const QImage& HeldStill() const override { return still_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Without an X server (the tests' offscreen platform) there is nothing to draw into.
        xcb_connection_t* c = ToolkitXConnection();
        if (!c)
            return;
        const auto window = static_cast<xcb_window_t>(winId());
        if (server_ && server_->Window() != window)
            server_.reset();
        if (!server_) {
            const std::optional<Formats> formats = FindFormats(c, window);
            if (!formats || still_.isNull())
                return;
            server_.emplace(c, window, *formats, still_, box_.size());
        }
        server_->Draw(event->region(), box_);
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (Closed)
            Closed();
    }

private:
    QImage picture_;
    QString pictureName_;
    QRect box_;
    QImage still_;
    std::optional<ServerStill> server_;
    std::vector<std::shared_ptr<void>> kept_;
};

} // namespace

StillWindow& MakeStillWindow(const StillWindowDesign& design) { return *new QtStillWindow(design); }

} // namespace fendra
