#pragma once
// Shared pieces of the picture generator: a seeded random source, value noise, a floating-point
// canvas and the star field. Everything is computed from fixed seeds, so every run draws the same
// pictures bit for bit.

#include <QColor>
#include <QImage>

#include <cstdint>
#include <vector>

namespace fendra::art {

// A small, fixed random source (splitmix64), so the pictures do not depend on any library's choice.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // Uniform in [0, 1).
    double Uniform();
    double Range(double low, double high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t state_;
};

// Value noise on an integer lattice, smoothly interpolated, in [0, 1]. With a period (in lattice
// cells) the noise wraps, so a texture built from it tiles.
double ValueNoise(double x, double y, std::uint32_t seed, int periodX = 0, int periodY = 0);
// Octaves of value noise, each twice as fine and half as strong; in [0, 1].
double Fbm(double x, double y, std::uint32_t seed, int octaves);

struct Rgb {
    double r = 0, g = 0, b = 0;
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator*(double k) const { return {r * k, g * k, b * k}; }
    Rgb operator*(const Rgb& o) const { return {r * o.r, g * o.g, b * o.b}; }
};
Rgb Mix(const Rgb& a, const Rgb& b, double t);

// Linear light in floating point, turned into 8-bit pixels only at the end.
class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Rgb& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Adds a round Gaussian spot of light.
    void AddGlow(double cx, double cy, double radius, const Rgb& colour);
    // Adds a thin fading line of light from the centre outwards, as a bright star's spikes are.
    void AddSpike(double cx, double cy, double dx, double dy, double length, const Rgb& colour);
    // Soft highlights roll off instead of clipping: 1 - exp(-exposure x value), per channel.
    QImage ToImage(double exposure) const;

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Scatters stars of many brightnesses over the canvas; the brightest get a soft halo and spikes.
void AddStars(Canvas& canvas, std::uint64_t seed, int count, double brightness);

// Keeps a value in [low, high].
double Clamp(double value, double low = 0.0, double high = 1.0);
double SmoothStep(double edge0, double edge1, double x);

} // namespace fendra::art
