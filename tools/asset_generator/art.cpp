/*
 * Computes the light that the pictures are made of and turns it into 8-bit pixels. ValueNoise
 * blends hashed lattice values and Fbm stacks several such layers; both depend on their arguments
 * alone. Random carries a state instead, so in AddStars the order of the draws decides the
 * picture. AddGlow and AddSpike only add to a Canvas, clipped to its edges, and ToImage reads the
 * sum without changing it, once the light is in place.
 */
#include "art.h"

#include <algorithm>
#include <cmath>

namespace fendra::art {

std::uint64_t Random::Next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, and dividing by 2 to the 53rd keeps the result below 1.
// AddStars relies on that: 1 - u is never 0 there.
double Random::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {

double Lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFF) / 16777215.0;
}

// In C++ the remainder takes the sign of the value, so -1 with period 8 gives -1 and is moved to
// 7. A period of 0 or less turns wrapping off.
int Wrap(int value, int period)
{
    if (period <= 0)
        return value;
    const int m = value % period;
    return m < 0 ? m + period : m;
}

// The slope is 0 at both 0 and 1, so neighbouring cells meet without a crease.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

} // namespace

double ValueNoise(double x, double y, std::uint32_t seed, int periodX, int periodY)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    // The right and lower corners are wrapped on their own: with period 8, x = 7.5 blends columns
    // 7 and 0, which closes the seam.
    const int xa = Wrap(x0, periodX), xb = Wrap(x0 + 1, periodX);
    const int ya = Wrap(y0, periodY), yb = Wrap(y0 + 1, periodY);
    const double top = Lattice(xa, ya, seed) + (Lattice(xb, ya, seed) - Lattice(xa, ya, seed)) * tx;
    const double bottom = Lattice(xa, yb, seed) + (Lattice(xb, yb, seed) - Lattice(xa, yb, seed)) * tx;
    return top + (bottom - top) * ty;
}

double Fbm(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        total += weight;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.7;
        weight *= 0.5;
    }
    // Dividing by the weights used keeps the result in [0, 1]: three octaves sum to 0.875. At
    // least one octave is needed, or this is 0 / 0.
    return sum / total;
}

Rgb Mix(const Rgb& a, const Rgb& b, double t) { return a * (1.0 - t) + b * t; }

double Clamp(double value, double low, double high) { return std::min(high, std::max(low, value)); }

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = Clamp((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height)
{
}

void Canvas::AddGlow(double cx, double cy, double radius, const Rgb& colour)
{
    // At three radii the Gaussian is down to exp(-4.5), about 0.011, so the rest is left out.
    const int reach = static_cast<int>(std::ceil(radius * 3.0));
    const int x0 = std::max(0, static_cast<int>(cx) - reach), x1 = std::min(width_ - 1, static_cast<int>(cx) + reach);
    const int y0 = std::max(0, static_cast<int>(cy) - reach), y1 = std::min(height_ - 1, static_cast<int>(cy) + reach);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double k = std::exp(-(dx * dx + dy * dy) / (2.0 * radius * radius));
            At(x, y) = At(x, y) + colour * k;
        }
}

void Canvas::AddSpike(double cx, double cy, double dx, double dy, double length, const Rgb& colour)
{
    const int steps = static_cast<int>(length * 2.0);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double px = cx + dx * length * t, py = cy + dy * length * t;
        const int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            continue;
        const double fade = (1.0 - t) * (1.0 - t) * 0.5;
        At(x, y) = At(x, y) + colour * fade;
    }
}

QImage Canvas::ToImage(double exposure) const
{
    QImage image(width_, height_, QImage::Format_RGB32);
    auto channel = [exposure](double v) {
        // Negative light is cut to 0, since pow of a negative base with a fractional exponent is
        // NaN. With exposure 1, light 1 maps to 0.632 and, after the gamma, to 191.
        const double mapped = 1.0 - std::exp(-exposure * std::max(0.0, v));
        // A gentle gamma lifts the faint nebulosity out of the black.
        return static_cast<int>(std::lround(255.0 * std::pow(mapped, 1.0 / 1.6)));
    };
    for (int y = 0; y < height_; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            const Rgb& p = At(x, y);
            line[x] = qRgb(channel(p.r), channel(p.g), channel(p.b));
        }
    }
    return image;
}

void AddStars(Canvas& canvas, std::uint64_t seed, int count, double brightness)
{
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const double x = random.Range(0.0, canvas.Width());
        const double y = random.Range(0.0, canvas.Height());
        // Most stars are faint; a few are bright, as on any long exposure.
        const double u = random.Uniform();
        // With brightness 1, u = 0.5 gives about 0.11 and u = 0.99 about 25, cut to 6 below. On
        // average some 9 stars in 100 then pass 1.2 and get a halo, and 3 in 100 pass 4.5 and get
        // spikes.
        const double level = brightness * 0.04 * std::pow(1.0 - u, -1.4) ;
        const double temperature = random.Uniform();
        Rgb colour = temperature < 0.25   ? Rgb{1.0, 0.78, 0.55}
                     : temperature < 0.6 ? Rgb{1.0, 0.96, 0.9}
                                         : Rgb{0.72, 0.85, 1.0};
        const double strength = std::min(level, 6.0);
        canvas.AddGlow(x, y, 0.55, colour * strength);
        if (strength > 1.2) {
            canvas.AddGlow(x, y, 2.2, colour * (strength * 0.05));
            if (strength > 4.5) {
                const double length = 2.0 + strength * 1.2;
                canvas.AddSpike(x, y, 1, 0, length, colour * 0.8);
                canvas.AddSpike(x, y, -1, 0, length, colour * 0.8);
                canvas.AddSpike(x, y, 0, 1, length, colour * 0.8);
                canvas.AddSpike(x, y, 0, -1, length, colour * 0.8);
            }
        }
    }
}

} // namespace fendra::art
