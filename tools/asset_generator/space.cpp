// The three built-in backgrounds: an emission nebula, a spiral galaxy, and a ringed planet.

#include "pictures.h"

#include <cmath>

#include "art.h"

namespace fendra::art {

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;

// A faint, cloudy veil that keeps the sky from being a flat black.
void AddSkyGlow(Canvas& canvas, std::uint32_t seed, const Rgb& colour, double strength)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const double n = Fbm(x / 90.0, y / 90.0, seed, 5);
            canvas.At(x, y) = canvas.At(x, y) + colour * (strength * n * n);
        }
}

} // namespace

QImage Nebula()
{
    Canvas canvas(kWidth, kHeight);
    AddSkyGlow(canvas, 11, {0.02, 0.03, 0.08}, 1.0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Warping the noise by more noise draws the clouds out into filaments.
            const double wx = Fbm(x / 120.0, y / 120.0, 21, 4);
            const double wy = Fbm(x / 120.0 + 9.3, y / 120.0 + 2.1, 22, 4);
            const double u = x / 95.0 + 2.6 * wx, v = y / 95.0 + 2.6 * wy;
            const double gas = Fbm(u, v, 23, 6);
            const double oxygen = Fbm(u * 1.3 + 4.0, v * 1.3, 24, 5);
            // The cloud is densest along a diagonal band across the frame.
            const double along = (x - 0.55 * kWidth) * 0.6 + (y - 0.5 * kHeight) * 0.8;
            const double band = std::exp(-along * along / (2.0 * 85.0 * 85.0));
            const double density = band * std::pow(SmoothStep(0.36, 0.8, gas), 1.5);
            const double dust = SmoothStep(0.52, 0.72, Fbm(u * 1.8 + 7.0, v * 1.8 + 3.0, 25, 5));
            const double cluster = (x - 300.0) * (x - 300.0) + (y - 170.0) * (y - 170.0);
            const double core = std::exp(-cluster / (2.0 * 60.0 * 60.0));
            const double inner = std::exp(-cluster / (2.0 * 140.0 * 140.0));
            // Near the hot stars the gas glows teal (oxygen), further out red (hydrogen).
            const double teal = inner * SmoothStep(0.35, 0.75, oxygen);
            Rgb light = Mix(Rgb{1.0, 0.1, 0.16}, Rgb{0.12, 0.8, 0.85}, teal) * (1.25 * density) +
                        Rgb{1.0, 0.8, 0.55} * (1.8 * core * density);
            light = light * (1.0 - 0.85 * dust * band);
            canvas.At(x, y) = canvas.At(x, y) + light;
        }
    AddStars(canvas, 101, 900, 1.0);
    // A young, hot cluster lights the cloud from inside.
    Random random(102);
    for (int i = 0; i < 14; ++i) {
        const double x = 300.0 + random.Range(-28.0, 28.0), y = 170.0 + random.Range(-22.0, 22.0);
        canvas.AddGlow(x, y, 0.7, Rgb{0.8, 0.9, 1.0} * random.Range(1.5, 4.0));
    }
    return canvas.ToImage(1.0);
}

QImage Galaxy()
{
    Canvas canvas(kWidth, kHeight);
    AddSkyGlow(canvas, 31, {0.02, 0.02, 0.05}, 0.8);
    AddStars(canvas, 201, 650, 0.9);
    const double cx = 262.0, cy = 186.0;
    const double tilt = -0.42;   // the galaxy's long axis, radians from the horizontal
    const double squash = 0.48;  // its disc seen at an angle
    const double pitch = 0.36;   // how tightly the arms wind
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double gx = dx * std::cos(tilt) + dy * std::sin(tilt);
            const double gy = (-dx * std::sin(tilt) + dy * std::cos(tilt)) / squash;
            const double r = std::sqrt(gx * gx + gy * gy) + 1e-6;
            const double theta = std::atan2(gy, gx);
            const double rough = Fbm(gx / 28.0, gy / 28.0, 41, 5);
            const double phase = theta - std::log(r / 12.0) / pitch + 0.9 * rough;
            const double arm = std::pow(0.5 + 0.5 * std::cos(2.0 * phase), 4.0) * SmoothStep(8.0, 30.0, r);
            const double disc = std::exp(-r / 58.0) * SmoothStep(210.0, 70.0, r);
            const double bulge = std::exp(-(r * r) / (2.0 * 16.0 * 16.0)) * 3.2 + std::exp(-r / 30.0) * 0.8;
            const double lane = std::pow(0.5 + 0.5 * std::cos(2.0 * phase + 0.7), 12.0) * SmoothStep(20.0, 45.0, r);
            const double knots = SmoothStep(0.62, 0.8, Fbm(gx / 9.0, gy / 9.0, 42, 3)) * arm;
            Rgb light = Rgb{1.0, 0.86, 0.66} * bulge + Rgb{0.55, 0.68, 1.0} * (3.6 * disc * (0.07 + arm)) +
                        Rgb{1.0, 0.35, 0.55} * (1.6 * disc * knots);
            light = light * (1.0 - 0.75 * lane);
            canvas.At(x, y) = canvas.At(x, y) + light;
        }
    // Two faint galaxies far behind.
    canvas.AddGlow(80.0, 310.0, 2.5, Rgb{0.9, 0.8, 0.7} * 0.35);
    canvas.AddGlow(455.0, 60.0, 1.8, Rgb{0.8, 0.8, 1.0} * 0.3);
    return canvas.ToImage(1.3);
}

namespace {

struct PlanetScene {
    double cx = 318.0, cy = 206.0, radius = 96.0;
    // Unit vectors: the light comes from the upper left and a little from the front.
    double lx = -0.62, ly = -0.38, lz = 0.69;
    // The ring plane's normal, tipped towards the viewer.
    double nx = 0.12, ny = -0.95, nz = 0.29;
};

double RingDensity(double rho)
{
    if (rho < 1.28 || rho > 2.25)
        return 0.0;
    double d = 0.55 + 0.25 * std::sin(rho * 47.0) + 0.15 * std::sin(rho * 131.0 + 1.0);
    if (rho > 1.86 && rho < 1.93)
        d *= 0.08; // the dark division between the two main rings
    if (rho < 1.45)
        d *= 0.45 * (rho - 1.28) / 0.17 + 0.1;
    d *= SmoothStep(2.25, 2.15, rho);
    return Clamp(d);
}

Rgb PlanetSurface(const PlanetScene& s, double px, double py, double pz)
{
    const double latitude = py + 0.08 * px;
    const double swirl = Fbm(px * 3.0, latitude * 14.0, 51, 4);
    const double bands = 0.5 + 0.5 * std::sin(latitude * 22.0 + 2.4 * swirl);
    Rgb colour = Mix(Rgb{0.82, 0.62, 0.38}, Rgb{0.98, 0.9, 0.72}, bands);
    colour = Mix(colour, Rgb{0.7, 0.45, 0.3}, 0.35 * SmoothStep(0.7, 1.0, std::abs(latitude)));
    const double lit = Clamp(px * s.lx + py * s.ly + pz * s.lz);
    const double limb = 0.55 + 0.45 * pz;
    return colour * (1.5 * lit * limb + 0.01);
}

} // namespace

QImage RingedPlanet()
{
    Canvas canvas(kWidth, kHeight);
    AddSkyGlow(canvas, 61, {0.03, 0.02, 0.06}, 0.7);
    AddStars(canvas, 301, 800, 0.95);
    const PlanetScene s;
    // Three by three samples per pixel keep the limb and the ring edges smooth.
    constexpr int kSub = 3;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb sum;
            double coverage = 0.0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double px = (x + (sx + 0.5) / kSub - s.cx) / s.radius;
                    const double py = (y + (sy + 0.5) / kSub - s.cy) / s.radius;
                    Rgb colour;
                    double alpha = 0.0;
                    const double r2 = px * px + py * py;
                    double planetZ = -1e9;
                    if (r2 < 1.0) {
                        planetZ = std::sqrt(1.0 - r2);
                        colour = PlanetSurface(s, px, py, planetZ);
                        // Shadow of the rings on the globe: follow the ray to the light.
                        const double t = -(s.nx * px + s.ny * py + s.nz * planetZ) /
                                         (s.nx * s.lx + s.ny * s.ly + s.nz * s.lz);
                        if (t > 0.0) {
                            const double qx = px + t * s.lx, qy = py + t * s.ly, qz = planetZ + t * s.lz;
                            colour = colour * (1.0 - 0.75 * RingDensity(std::sqrt(qx * qx + qy * qy + qz * qz)));
                        }
                        alpha = 1.0;
                    }
                    // The ring plane along this line of sight.
                    const double rz = -(s.nx * px + s.ny * py) / s.nz;
                    const double rho = std::sqrt(px * px + py * py + rz * rz);
                    const double density = RingDensity(rho);
                    if (density > 0.0 && rz > planetZ) {
                        // The globe's shadow falls across the rings behind it.
                        const double along = px * s.lx + py * s.ly + rz * s.lz;
                        const double ax = px - along * s.lx, ay = py - along * s.ly, az = rz - along * s.lz;
                        const bool shadowed = along < 0.0 && ax * ax + ay * ay + az * az < 1.0;
                        const Rgb ringColour = Mix(Rgb{0.85, 0.75, 0.6}, Rgb{1.0, 0.95, 0.85}, (rho - 1.28) / 0.97) *
                                               (shadowed ? 0.05 : 1.05);
                        const double a = 0.9 * density;
                        colour = colour * (1.0 - a) + ringColour * a;
                        alpha = alpha + (1.0 - alpha) * a;
                    }
                    sum = sum + colour;
                    coverage += alpha;
                }
            const double a = coverage / (kSub * kSub);
            Rgb& pixel = canvas.At(x, y);
            pixel = pixel * (1.0 - a) + sum * (1.0 / (kSub * kSub));
        }
    // A small moon, lit from the same side.
    const double mx = 96.0, my = 92.0, mr = 13.0;
    for (int y = static_cast<int>(my - mr - 2); y <= static_cast<int>(my + mr + 2); ++y)
        for (int x = static_cast<int>(mx - mr - 2); x <= static_cast<int>(mx + mr + 2); ++x) {
            double lit = 0.0, cover = 0.0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double px = (x + (sx + 0.5) / kSub - mx) / mr, py = (y + (sy + 0.5) / kSub - my) / mr;
                    const double r2 = px * px + py * py;
                    if (r2 >= 1.0)
                        continue;
                    const double pz = std::sqrt(1.0 - r2);
                    const double crater = 0.8 + 0.2 * Fbm(px * 4.0, py * 4.0, 71, 3);
                    lit += Clamp(px * s.lx + py * s.ly + pz * s.lz) * crater;
                    cover += 1.0;
                }
            const double a = cover / (kSub * kSub);
            Rgb& pixel = canvas.At(x, y);
            pixel = pixel * (1.0 - a) + Rgb{0.85, 0.85, 0.9} * (1.3 * lit / (kSub * kSub));
        }
    return canvas.ToImage(1.5);
}

} // namespace fendra::art
