// The ice ball effect picture: a bluish-white core whose glow fades to black at the rim.
#pragma once

#include <cstdint>
#include <vector>

namespace effectgen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // rows top first

    const Rgb& At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// 32 x 32: about half the height of a walking figure, so the ball reads as a ball beside it
// and its glow still has room to fade. Black beyond the rim, so the engine's brightness alpha
// leaves the square's corners fully transparent.
constexpr int kIceBallSize = 32;

Picture DrawIceBall(int size = kIceBallSize);

} // namespace effectgen
