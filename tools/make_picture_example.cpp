// Draws the example picture of the picture shape: a ringed planet in greys on black, the disc
// brightest at its middle and darker to its rim, the ring bright with a dark gap, passing in front of
// the disc below and behind it above. Written as an 8-bit PNG with a palette of 256 greys.
//   make_picture_example FILE.png
#include "platform/png.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr int Width = 240;
constexpr int Height = 160;
constexpr double DiscRadius = 46;
constexpr double Tilt = -18 * std::numbers::pi / 180; // the ring's long axis against the horizontal
constexpr double Squash = 0.3;                        // the ring's short axis over its long axis

// The ring's brightness at the distance d along its plane (in long-axis pixels), 0 off the ring.
double RingAt(double d) {
    if (d < 62 || d > 104) return 0;
    if (d > 83 && d < 89) return 0; // the gap between the inner and the outer ring
    return d < 83 ? 1.0 : 0.75;
}

// The brightness 0..1 at the pixel's centre.
double Brightness(int px, int py) {
    const double x = px + 0.5 - Width / 2.0;
    const double y = Height / 2.0 - (py + 0.5); // upward
    // In the ring's frame: u along its long axis, v across it, stretched back to a circle.
    const double u = x * std::cos(Tilt) + y * std::sin(Tilt);
    const double v = (-x * std::sin(Tilt) + y * std::cos(Tilt)) / Squash;
    const double ring = RingAt(std::hypot(u, v));
    const double r = std::hypot(x, y) / DiscRadius;
    const double disc = r < 1 ? 0.15 + 0.4 * std::sqrt(1 - r * r) : 0;
    // Below the ring's axis the ring is nearer than the disc; above it the disc hides it.
    if (ring > 0 && (v < 0 || disc == 0)) return ring;
    return disc;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_example FILE.png\n");
        return 2;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            pixels[static_cast<size_t>(y) * Width + x] =
                static_cast<uint8_t>(std::lround(255 * Brightness(x, y)));
    uint8_t greys[3 * 256];
    for (int g = 0; g < 256; ++g)
        greys[3 * g] = greys[3 * g + 1] = greys[3 * g + 2] = static_cast<uint8_t>(g);
    if (!WriteIndexedPng(argv[1], Width, Height, pixels.data(), greys, 256)) {
        std::fprintf(stderr, "make_picture_example: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
