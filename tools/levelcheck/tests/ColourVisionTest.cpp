/*
 * Tests the colour vision simulation through two properties: greys keep their value under every
 * vision, and chosen colour pairs merge only under the deficiency that confuses them. Distances
 * are taken in CIELAB after both colours pass through the same simulated vision.
 */
#include "ColourVision.hpp"

#include <gtest/gtest.h>

namespace {

using levelcheck::ColourVision;
using levelcheck::kVisions;
using levelcheck::Vision;

double deltaE(Vision v, const std::uint8_t* a, const std::uint8_t* b) {
    return ColourVision::deltaE76(ColourVision::toLab(v, a), ColourVision::toLab(v, b));
}

TEST(ColourVisionTest, GreysAndTheWhitePointStayPut) {
    const std::uint8_t white[3] = {255, 255, 255};
    const auto lab = ColourVision::toLab(Vision::Normal, white);
    EXPECT_NEAR(lab.l, 100.0, 0.01);
    EXPECT_NEAR(lab.a, 0.0, 0.01);
    EXPECT_NEAR(lab.b, 0.0, 0.01);
    for (Vision v : kVisions) {
        // Covers both ends of the range and values between them.
        for (std::uint8_t g : {0, 40, 119, 200, 255}) {
            const std::uint8_t grey[3] = {g, g, g};
            const auto seen = ColourVision::simulate(v, grey);
            for (auto c : seen) {
                // Allows a deviation of one level per channel. The cast prints the grey as a
                // number, since a uint8_t would be streamed as a character.
                EXPECT_NEAR(c, g, 1) << levelcheck::visionName(v) << " grey " << int(g);
            }
        }
    }
}

// Pairs that normal vision tells apart well and one dichromacy confuses.
TEST(ColourVisionTest, ConfusionPairsCollapseOnlyForTheirDeficiency) {
    struct Case {
        const char* name;
        std::uint8_t a[3];
        std::uint8_t b[3];
        Vision confused;
    };
    const Case cases[] = {
        {"red and olive", {220, 80, 60}, {124, 148, 48}, Vision::Deuteranopia},
        {"blue and steel blue", {80, 120, 230}, {88, 136, 180}, Vision::Tritanopia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limits leave a gap: below 10 counts as confused, while the other visions must exceed
        // 25, so a borderline result fails either way.
        EXPECT_GT(deltaE(Vision::Normal, c.a, c.b), 40);
        EXPECT_LT(deltaE(c.confused, c.a, c.b), 10);
        for (Vision v : kVisions) {
            if (v != c.confused) {
                EXPECT_GT(deltaE(v, c.a, c.b), 25) << levelcheck::visionName(v);
            }
        }
    }
}

} // namespace
