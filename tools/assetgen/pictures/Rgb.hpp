#pragma once

#include <cstdint>

namespace assetgen {

// A colour with channels in [0, 1].
struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;

    static constexpr Rgb hex(std::uint32_t v) {
        return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
    }
    // Towards black by the given amount (0 keeps the colour, 1 is black).
    constexpr Rgb darker(double amount) const {
        return {r * (1.0 - amount), g * (1.0 - amount), b * (1.0 - amount)};
    }
    // Towards white by the given amount.
    constexpr Rgb lighter(double amount) const {
        return {r + (1.0 - r) * amount, g + (1.0 - g) * amount, b + (1.0 - b) * amount};
    }
    constexpr Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
};

} // namespace assetgen
