/*
 * Checks how FrameParts::of splits a canvas into rectangles: four border strips around a large
 * transparent hole over the centre, or one rectangle for the whole canvas. A helper draws red
 * canvases with a chosen hole, and the frame painted by PanelArt goes through the same split.
 * Results are compared as vectors, so the order counts too: top, bottom, left, right.
 */
#include "FrameParts.hpp"

#include "ImageSet.hpp"
#include "PanelArt.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using assetgen::Canvas;
using assetgen::FrameParts;
using assetgen::ImagePart;

// A w x h canvas filled with opaque red, then cleared over `hole` (if any), with `specks` of red put
// back inside it.
Canvas framed(int w, int h, ImagePart hole, const std::vector<std::pair<int, int>>& specks = {}) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, hole.x, hole.y, hole.width, hole.height);
    cairo_fill(cr);
    // The source is still opaque red; under CLEAR the specks would be erased instead of painted.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const auto& [x, y] : specks) {
        cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
    }
    return canvas;
}

TEST(FrameParts, AFrameWithATransparentInsideGoesInAsTheStripsAroundIt) {
    const Canvas canvas = framed(100, 80, {6, 5, 90, 70});
    const std::vector<ImagePart> want = {{0, 0, 100, 5}, {0, 75, 100, 5}, {0, 5, 6, 70}, {96, 5, 4, 70}};
    EXPECT_EQ(FrameParts::of(canvas), want);

    // The game's picture frame keeps 8 texels of border on every side.
    assetgen::ImageSet frames;
    assetgen::PanelArt().paint(frames);
    const std::vector<ImagePart> box = FrameParts::of(frames.find("ui/box_frame.png")->canvas);
    const std::vector<ImagePart> wantBox = {
        {0, 0, 606, 8}, {0, 558, 606, 8}, {0, 8, 8, 550}, {598, 8, 8, 550}};
    EXPECT_EQ(box, wantBox);
}

TEST(FrameParts, OtherImagesStayWhole) {
    struct Case {
        const char* what;
        Canvas canvas;
    };
    // The third hole covers 2400 of 8000 texels, or 30%. The last covers 3136 of 3600, about 87%,
    // and its centre too, so neither area nor position keeps that canvas whole.
    Case cases[] = {
        {"opaque", framed(100, 80, {0, 0, 0, 0})},
        {"a hole away from the centre", framed(100, 80, {0, 0, 40, 30})},
        {"a hole under half the area", framed(100, 80, {20, 20, 60, 40})},
        {"a texel left inside the hole", framed(100, 80, {6, 5, 90, 70}, {{10, 10}})},
        {"too small", framed(60, 60, {2, 2, 56, 56})},
    };
    for (const Case& c : cases) {
        const std::vector<ImagePart> want = {{0, 0, c.canvas.width(), c.canvas.height()}};
        EXPECT_EQ(FrameParts::of(c.canvas), want) << c.what;
    }
}

} // namespace
