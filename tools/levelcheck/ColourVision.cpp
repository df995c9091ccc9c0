/*
 * Converts 8-bit sRGB colours to what a viewer with a given vision sees, and measures how far
 * apart two such colours are. Both simulate() and toLab() start from seen(), which decodes to
 * linear light and applies the vision's matrix. simulate() then encodes back to bytes, while
 * toLab() goes on through XYZ without rounding to bytes. The only shared state is a lookup table
 * that stays constant once built.
 */
#include "ColourVision.hpp"

#include <algorithm>
#include <cmath>

namespace levelcheck {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, in linear RGB. Each row sums to 1, so greys stay grey.
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kTritanopia = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// sRGB to XYZ (D65), linear input.
constexpr Matrix kToXyz = {{{0.4124564, 0.3575761, 0.1804375},
                            {0.2126729, 0.7151522, 0.0721750},
                            {0.0193339, 0.1191920, 0.9503041}}};
// These are the sums of the first and third rows of kToXyz, so white gives a ratio of 1. The
// middle row already sums to 1, which is why Y needs no divisor.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteZ = 1.08883;

// Built once, on the first call. Byte 10 (0.0392) still falls on the linear part of the curve,
// byte 11 (0.0431) on the power part.
const std::array<double, 256>& linearTable() {
    static const auto table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

std::array<double, 3> multiply(const Matrix& m, const std::array<double, 3>& v) {
    std::array<double, 3> out{};
    for (std::size_t r = 0; r < 3; ++r) {
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    }
    return out;
}

// Linear RGB as the viewer sees it.
std::array<double, 3> seen(Vision vision, const std::uint8_t* rgb) {
    const auto& lin = linearTable();
    std::array<double, 3> v = {lin[rgb[0]], lin[rgb[1]], lin[rgb[2]]};
    const Matrix* m = nullptr;
    switch (vision) {
    case Vision::Normal:
        return v;
    case Vision::Deuteranopia:
        m = &kDeuteranopia;
        break;
    case Vision::Protanopia:
        m = &kProtanopia;
        break;
    case Vision::Tritanopia:
        m = &kTritanopia;
        break;
    }
    v = multiply(*m, v);
    // The matrices can leave the displayable range: pure blue under deuteranopia gets a red of
    // -0.228, which becomes 0.
    for (auto& c : v) {
        c = std::clamp(c, 0.0, 1.0);
    }
    return v;
}

// The straight part avoids the cube root's steep slope near zero. Both parts give 6/29 where they
// meet, and t = 0 gives 4/29, which makes the lightness of black 116 * 4/29 - 16 = 0.
double labCurve(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

} // namespace

const char* visionName(Vision vision) {
    switch (vision) {
    case Vision::Normal:
        return "normal vision";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Tritanopia:
        return "tritanopia";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

std::array<std::uint8_t, 3> ColourVision::simulate(Vision vision, const std::uint8_t* rgb) {
    const auto v = seen(vision, rgb);
    std::array<std::uint8_t, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The inverse of the curve in linearTable(), switching at the matching point in linear
        // light.
        const double c = v[i] <= 0.0031308 ? 12.92 * v[i] : 1.055 * std::pow(v[i], 1 / 2.4) - 0.055;
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
    }
    return out;
}

Lab ColourVision::toLab(Vision vision, const std::uint8_t* rgb) {
    const auto xyz = multiply(kToXyz, seen(vision, rgb));
    const double fx = labCurve(xyz[0] / kWhiteX);
    const double fy = labCurve(xyz[1]);
    const double fz = labCurve(xyz[2] / kWhiteZ);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ColourVision::deltaE76(const Lab& x, const Lab& y) {
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

} // namespace levelcheck
