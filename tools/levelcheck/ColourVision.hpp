#pragma once

#include <array>
#include <cstdint>

namespace levelcheck {

// The ways of seeing a picture that every difference must survive.
enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia };
constexpr int kVisionCount = 4;
constexpr std::array<Vision, kVisionCount> kVisions = {Vision::Normal, Vision::Deuteranopia,
                                                       Vision::Protanopia, Vision::Tritanopia};

const char* visionName(Vision vision);

// A CIELAB colour (D65 white): L in [0, 100], a and b roughly in [-128, 127].
struct Lab {
    double l = 0.0;
    double a = 0.0;
    double b = 0.0;
};

// Dichromat simulation and CIELAB conversion of 8-bit sRGB colours. The simulations are the full-severity
// (1.0) matrices of Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color
// Vision Deficiency", IEEE TVCG 15(6), 2009, applied to linear RGB; the result is clamped to [0, 1].
class ColourVision {
public:
    // The colour as a viewer with the given vision sees it, back in 8-bit sRGB.
    static std::array<std::uint8_t, 3> simulate(Vision vision, const std::uint8_t* rgb);
    // The colour as that viewer sees it, in CIELAB.
    static Lab toLab(Vision vision, const std::uint8_t* rgb);
    // CIE 1976 colour difference: the Euclidean distance in CIELAB.
    static double deltaE76(const Lab& x, const Lab& y);
};

} // namespace levelcheck
