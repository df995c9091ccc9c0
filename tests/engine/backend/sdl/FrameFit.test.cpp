#include "engine/backend/sdl/FrameFit.hpp"

#include "engine/scene/Director.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using stage::Rect;
using stage::Size;
using stage::Vec2;
using stage::backend::sdl::FrameFit;
using stage::scene::Director;

TEST(FrameFit, CentresTheFrameUniformlyInTheOutput) {
    struct Case {
        Size frame;
        Size output;
        Rect rect;
    };
    for (const Case& c : {
             Case{{750, 1334}, {750, 1334}, {0, 0, 750, 1334}},
             Case{{750, 1334}, {375, 667}, {0, 0, 375, 667}},
             Case{{750, 1334}, {1000, 1334}, {125, 0, 750, 1334}}, // wider window: bars left and right
             Case{{750, 1334}, {750, 2000}, {0, 333, 750, 1334}},  // taller window: bars above and below
             Case{{768, 1024}, {384, 1024}, {0, 256, 384, 512}},
         }) {
        const FrameFit fit(c.frame, c.output);
        EXPECT_EQ(fit.frameRect(), c.rect) << c.output.width << "x" << c.output.height;
        // The two conversions undo each other.
        const Vec2 p{123.f, 456.f};
        const Vec2 back = fit.outputToFrame(fit.frameToOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(FrameFit, MapsWindowPixelsToDesignPointsThroughTheDirector) {
    const spotdiff::testing::FreshEngine engine;
    // The game's design size is 750 x 1334 widened to the frame's aspect ratio; the window may be any
    // size. A window pixel goes to the frame, then the director maps the frame to the design area.
    struct Case {
        Size frame;
        Size output;
        Vec2 outputPixel;
        Vec2 design;
    };
    for (const Case& c : {
             // Frame shown 1:1: the top-left pixel is the design area's top-left corner.
             Case{{750, 1334}, {750, 1334}, {0, 0}, {0, 1334}},
             Case{{750, 1334}, {750, 1334}, {375, 667}, {375, 667}},
             // Window at half size: every window pixel is two frame pixels.
             Case{{750, 1334}, {375, 667}, {375, 667}, {750, 0}},
             // Twice the design size: s = 0.5, the design is 750 x 1334 again.
             Case{{1500, 2668}, {750, 1334}, {75, 1334}, {75, 0}},
             // Pad frame, 768 x 1024: the design widens to 1000.5 x 1334.
             Case{{768, 1024}, {768, 1024}, {384, 512}, {500.25f, 667}},
             Case{{768, 1024}, {768, 1024}, {768, 0}, {1000.5f, 1334}},
             // Tall phone, 1000 x 2000: the design grows to 750 x 1500.
             Case{{1000, 2000}, {500, 1000}, {250, 0}, {375, 1500}},
             // A window wider than the frame: bars at the sides, the frame's left edge at 125.
             Case{{750, 1334}, {1000, 1334}, {125, 1334}, {0, 0}},
         }) {
        Director& director = Director::getInstance();
        director.setFrameSize(c.frame);
        const float s = std::max(750.f / c.frame.width, 1334.f / c.frame.height);
        director.setDesignResolutionSize(c.frame.width * s, c.frame.height * s,
                                         stage::scene::ResolutionPolicy::ShowAll);
        const FrameFit fit(c.frame, c.output);
        const Vec2 d = director.convertFrameToDesign(fit.outputToFrame(c.outputPixel));
        EXPECT_NEAR(d.x, c.design.x, 0.01f)
            << c.frame.width << "x" << c.frame.height << " in " << c.output.width;
        EXPECT_NEAR(d.y, c.design.y, 0.01f)
            << c.frame.width << "x" << c.frame.height << " in " << c.output.width;
    }
}

TEST(FrameFit, AResizedWindowGivesAFrameOfItsShape) {
    struct Case {
        Size frame;
        Size output;
        Size follows;
    };
    for (const Case& c : {
             // Wider or narrower: the height is kept, the width takes the window's aspect.
             Case{{750, 1334}, {1000, 1334}, {1000, 1334}},
             Case{{750, 1334}, {468, 1013}, {616, 1334}},
             Case{{1170, 2532}, {768, 1024}, {1899, 2532}},
             // A window fitted to the display rounds its size: within an output pixel, no change.
             Case{{1170, 2532}, {469, 1013}, {1170, 2532}},
             Case{{750, 1334}, {750, 1334}, {750, 1334}},
             // Nothing to follow.
             Case{{750, 1334}, {0, 0}, {750, 1334}},
         }) {
        EXPECT_EQ(FrameFit::frameFollowing(c.frame, c.output), c.follows)
            << c.frame.width << "x" << c.frame.height << " in " << c.output.width << "x" << c.output.height;
        // The new frame fills the window to within a pixel.
        const Rect r = FrameFit(FrameFit::frameFollowing(c.frame, c.output), c.output).frameRect();
        EXPECT_LE(c.output.width - r.size.width, 1.f);
        EXPECT_LE(c.output.height - r.size.height, 1.f);
    }
}

TEST(FrameFit, WindowSizeFitsTheDisplayWithAMargin) {
    struct Case {
        Size frame;
        Size usable;
        Size window;
    };
    for (const Case& c : {
             Case{{750, 1334}, {1920, 1080}, {550, 980}},  // scaled down to 980 high, rounded down
             Case{{750, 1334}, {2560, 1600}, {750, 1334}}, // fits: never scaled up
             Case{{768, 1024}, {1024, 768}, {501, 668}},
             Case{{1000, 1500}, {800, 3000}, {700, 1050}}, // narrow display: width decides
             Case{{750, 1334}, {40, 40}, {1, 1}},          // no room at all: still a window
         }) {
        EXPECT_EQ(FrameFit::windowSizeFor(c.frame, c.usable, 50.f), c.window)
            << c.frame.width << "x" << c.frame.height << " on " << c.usable.width << "x" << c.usable.height;
    }
}

} // namespace
