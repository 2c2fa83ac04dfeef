/*
 * Draws the benchmark frame with pixman into a 640 x 480 RGB565 buffer. The constructor wraps the
 * pixel vectors in pixman images and prepares one solid alpha mask per sprite; Clear, Background
 * and Sprites then composite onto the shared target, and Pixels exposes it. Pixman transforms run
 * from destination to source, which is why scales and turns here are the inverse of what appears
 * on screen.
 */
#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "peers.h"

namespace fendra::bench {

namespace {

// RGB565 with black keyed out, as premultiplied ARGB with alpha 0 where the key was.
std::vector<std::uint32_t> Keyed(const std::vector<std::uint16_t>& p)
{
    std::vector<std::uint32_t> out(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::uint32_t v = p[i];
        const std::uint32_t r = ((v >> 11) << 3) | (v >> 13), g = (((v >> 5) & 63) << 2) | ((v >> 9) & 3),
                            b = ((v & 31) << 3) | ((v >> 2) & 7);
        out[i] = v == 0 ? 0 : (0xFF000000u | (r << 16) | (g << 8) | b);
    }
    return out;
}

} // namespace

// The pixman images use these vectors' memory directly, so the vectors must not be resized or
// freed while the images live.
struct PixmanFrame::Images {
    std::vector<std::uint16_t> screen = std::vector<std::uint16_t>(640 * 480);
    std::vector<std::uint32_t> object = Keyed(ObjectPicture());
    std::vector<std::uint32_t> back = Keyed(BackgroundPicture());
    pixman_image_t* dest = nullptr;
    pixman_image_t* objectImage = nullptr;
    pixman_image_t* backImage = nullptr;
    std::vector<pixman_image_t*> masks;
};

PixmanFrame::PixmanFrame() : images_(std::make_unique<Images>()), sprites_(HeaviestSprites())
{
    Images& i = *images_;
    i.dest = pixman_image_create_bits(PIXMAN_r5g6b5, 640, 480, reinterpret_cast<std::uint32_t*>(i.screen.data()), 1280);
    i.objectImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, 64, 64, i.object.data(), 64 * 4);
    i.backImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, 512, 384, i.back.data(), 512 * 4);
    pixman_image_set_filter(i.objectImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_filter(i.backImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_transform_t scale;
    // Destination x 640 maps to source x 512, a factor of 0.8 in both directions.
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(512.0 / 640.0), pixman_double_to_fixed(384.0 / 480.0));
    pixman_image_set_transform(i.backImage, &scale);
    for (const SpriteDraw& s : sprites_) {
        // As a mask only its alpha counts; 1.0 becomes 65535, the 16-bit full value.
        const pixman_color_t alpha{0, 0, 0, static_cast<std::uint16_t>(s.alpha * 65535)};
        i.masks.push_back(pixman_image_create_solid_fill(&alpha));
    }
}

PixmanFrame::~PixmanFrame()
{
    // images_ frees the vectors after this body, so the images that point into them go first.
    for (pixman_image_t* m : images_->masks)
        pixman_image_unref(m);
    pixman_image_unref(images_->objectImage);
    pixman_image_unref(images_->backImage);
    pixman_image_unref(images_->dest);
}

const std::uint16_t* PixmanFrame::Pixels() const { return images_->screen.data(); }

void PixmanFrame::Clear()
{
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    const pixman_rectangle16_t all{0, 0, 640, 480};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, images_->dest, &black, 1, &all);
}

void PixmanFrame::Background()
{
    pixman_image_composite32(PIXMAN_OP_OVER, images_->backImage, nullptr, images_->dest, 0, 0, 0, 0, 0, 0, 640, 480);
}

void PixmanFrame::Sprites()
{
    Images& i = *images_;
    for (std::size_t n = 0; n < sprites_.size(); ++n) {
        const SpriteDraw& s = sprites_[n];
        // Destination pixels map back into the texture: about the sprite's centre, turned back and
        // scaled down.
        const double scale = 64.0 / s.size, c = std::cos(s.angle), sn = std::sin(s.angle);
        const double cx = s.x + s.size / 2.0, cy = s.y + s.size / 2.0, h = s.size / 2.0;
        pixman_f_transform_t f;
        pixman_f_transform_init_identity(&f);
        // Each call adds its step after the earlier ones: the sprite's centre moves to the origin,
        // the turn is undone with -sn, the size is scaled down, and the origin moves to the
        // texture's centre (32, 32).
        pixman_f_transform_translate(&f, nullptr, -cx, -cy);
        pixman_f_transform_rotate(&f, nullptr, c, -sn);
        pixman_f_transform_scale(&f, nullptr, scale, scale);
        pixman_f_transform_translate(&f, nullptr, 32, 32);
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(i.objectImage, &t);
        // Pixman composites rectangles, so the turned square is covered by strips of 8 rows, each as
        // wide as the square is within it: close to the pixels our renderer draws.
        double xs[4], ys[4];
        const double corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (int k = 0; k < 4; ++k) {
            xs[k] = cx + corners[k][0] * c - corners[k][1] * sn;
            ys[k] = cy + corners[k][0] * sn + corners[k][1] * c;
        }
        const auto [minY, maxY] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
        for (double y0 = std::floor(minY); y0 < maxY; y0 += 8) {
            const double y1 = y0 + 8;
            double lo = 1e9, hi = -1e9;
            for (int k = 0; k < 4; ++k) {
                const int m = (k + 1) % 4;
                // The part of edge k..m within the strip.
                const double ya = ys[k], yb = ys[m];
                // Cuts the edge to the strip: for rows 8 to 16 an edge from 10 to 30 leaves 10 to
                // 16, while an edge wholly outside leaves top greater than bottom and is skipped.
                const double top = std::max(std::min(ya, yb), y0), bottom = std::min(std::max(ya, yb), y1);
                if (top > bottom)
                    continue;
                for (double y : {top, bottom}) {
                    // A level edge would divide by zero, so its first corner is taken; the next
                    // edge supplies the other.
                    const double x = ya == yb ? xs[k] : xs[k] + (xs[m] - xs[k]) * (y - ya) / (yb - ya);
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
            if (lo > hi)
                continue;
            // Rounds outward: lo 10.3 and hi 20.6 give left 10 and width 12. Pixels outside the
            // turned square map outside the texture, where pixman reads transparent, so the
            // surplus changes nothing.
            const int left = static_cast<int>(std::floor(lo)), width = static_cast<int>(std::ceil(hi)) - left + 1;
            // The source position equals the destination position because the transform expects
            // screen coordinates.
            pixman_image_composite32(PIXMAN_OP_OVER, i.objectImage, i.masks[n], i.dest, left, static_cast<int>(y0), 0,
                                     0, left, static_cast<int>(y0), width, 8);
        }
    }
}

} // namespace fendra::bench
