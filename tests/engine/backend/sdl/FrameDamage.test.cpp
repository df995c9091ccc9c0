/*
 * Checks which parts of the output are reported for redrawing when one list of quads follows
 * another. A test fills items() with a frame and calls compare(), which returns false when the
 * whole output has to be drawn, or true with the changed rectangles in rects. The frame compared
 * last is the one the next is held against, so the order of the calls matters. The helpers judge
 * the result by area and coverage, which leaves the number and order of the rectangles open.
 */
#include "engine/backend/sdl/FrameDamage.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using stage::backend::sdl::FrameDamage;

// A quad of one texture covering `r`, its footprint r.
FrameDamage::Item quad(std::uint64_t serial, SDL_Rect r, bool piecewise = true, std::uint8_t alpha = 255) {
    FrameDamage::Item item;
    item.serial = serial;
    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
    const SDL_Color c{255, 255, 255, alpha};
    item.vertices[0] = {{x0, y0}, c, {0, 0}};
    item.vertices[1] = {{x1, y0}, c, {1, 0}};
    item.vertices[2] = {{x1, y1}, c, {1, 1}};
    item.vertices[3] = {{x0, y1}, c, {0, 1}};
    item.blend = SDL_BLENDMODE_BLEND;
    item.clip = {0, 0, 400, 800};
    item.footprint = r;
    item.piecewise = piecewise;
    return item;
}

long long area(const std::vector<SDL_Rect>& rects) {
    long long a = 0;
    for (const SDL_Rect& r : rects) {
        a += static_cast<long long>(r.w) * r.h;
    }
    return a;
}

// Adds up the parts of r that lie in each rectangle and compares the sum with r's own area. This
// relies on the rectangles not overlapping one another, since a shared pixel inside r would count
// twice.
bool covers(const std::vector<SDL_Rect>& rects, SDL_Rect r) {
    long long inside = 0;
    for (const SDL_Rect& d : rects) {
        SDL_Rect both;
        if (SDL_IntersectRect(&d, &r, &both) == SDL_TRUE) {
            inside += static_cast<long long>(both.w) * both.h;
        }
    }
    return inside == static_cast<long long>(r.w) * r.h;
}

TEST(FrameDamage, OnlyWhatChangedIsDamagedAndTheFirstFrameIsWhole) {
    const FrameDamage::Item bg = quad(1, {0, 0, 400, 800});
    const FrameDamage::Item star = quad(2, {10, 10, 20, 20});
    const FrameDamage::Item movedStar = quad(2, {50, 10, 20, 20});
    // Its footprint spans x 40 to 100 and y 0 to 60, which holds all of movedStar. In the turned
    // case the star's new place therefore adds nothing beyond 400 for its old place and 3600 for
    // this quad.
    const FrameDamage::Item turned = quad(3, {40, 0, 60, 60}, false);
    struct Case {
        const char* name;
        std::vector<FrameDamage::Item> before, after;
        // Damage area expected (-1: the whole output is drawn), and rectangles it must cover.
        long long area;
        std::vector<SDL_Rect> covered;
    };
    const std::vector<Case> cases = {
        {"a still frame", {bg, star}, {bg, star}, 0, {}},
        {"a moved star: where it was and where it is",
         {bg, star},
         {bg, movedStar},
         800,
         {star.footprint, movedStar.footprint}},
        {"a star gone", {bg, star, turned}, {bg, turned}, 400, {star.footprint}},
        {"a faded star", {bg, star}, {bg, quad(2, {10, 10, 20, 20}, true, 128)}, 400, {star.footprint}},
        {"a turned quad the damage reaches is damaged whole",
         {bg, star, turned},
         {bg, movedStar, turned},
         400 + 3600,
         {star.footprint, turned.footprint}},
        {"the background changed", {bg, star}, {quad(9, {0, 0, 400, 800}), star}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDamage damage;
        std::vector<SDL_Rect> rects;
        damage.items() = c.before;
        EXPECT_FALSE(damage.compare(400, 800, rects)) << "the first frame is drawn whole";
        damage.items() = c.after;
        const bool partial = damage.compare(400, 800, rects);
        // A negative area marks a case where compare() must return false, as when the quad filling
        // the output gets another serial.
        EXPECT_EQ(partial, c.area >= 0);
        if (partial) {
            EXPECT_EQ(area(rects), c.area);
            for (const SDL_Rect& r : c.covered) {
                EXPECT_TRUE(covers(rects, r));
            }
        }
    }
}

TEST(FrameDamage, AnotherOutputSizeOrAForgottenFrameIsDrawnWhole) {
    FrameDamage damage;
    std::vector<SDL_Rect> rects;
    const std::vector<FrameDamage::Item> frame = {quad(1, {0, 0, 400, 800})};
    damage.items() = frame;
    damage.compare(400, 800, rects);
    damage.items() = frame;
    // The items are the same, so the new width alone forces a whole frame. That frame is
    // remembered with its size, and the next compare at 500 x 800 is partial again.
    EXPECT_FALSE(damage.compare(500, 800, rects));
    damage.items() = frame;
    EXPECT_TRUE(damage.compare(500, 800, rects));
    damage.forget();
    damage.items() = frame;
    EXPECT_FALSE(damage.compare(500, 800, rects));
}

} // namespace
