/*
 * Draws one shape on a canvas, saves it through both the canvas's PNG writer and Cairo's, then
 * reads both files back with libpng and compares them as plain RGBA. Comparing decoded pixels
 * leaves the two writers free to compress differently. A second test covers a write that has to
 * fail.
 */
#include "Canvas.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns an empty vector on failure and leaves width and height untouched, so callers test for
// emptiness first.
std::vector<unsigned char> readRgba(const fs::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {};
    }
    // Must precede the size computation, which depends on the format: 61 x 37 pixels at 4 bytes
    // give 9028.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return {};
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

// The fast-decoding file holds exactly the pixels Cairo's own PNG writer gives: translucent edges,
// a gradient and untouched (transparent) texels alike.
TEST(Canvas, WritesThePixelsCairoWouldWrite) {
    const fs::path dir = fs::temp_directory_path() / "spotdiff-canvas-test";
    fs::remove_all(dir);
    assetgen::Canvas canvas(61, 37);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 61, 0);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 0.2, 0.1, 0.9);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.1, 0.4, 1, 0.3);
    cairo_set_source(cr, gradient);
    cairo_arc(cr, 30, 18, 16.5, 0, 6.3);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);

    // Nothing here creates the folders, so writePng has to make both levels; Cairo's writer below
    // relies on the outer one.
    canvas.writePng(dir / "sub" / "shape.png");
    cairo_surface_flush(canvas.surface());
    ASSERT_EQ(cairo_surface_write_to_png(canvas.surface(), (dir / "cairo.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto ours = readRgba(dir / "sub" / "shape.png", w1, h1);
    const auto cairos = readRgba(dir / "cairo.png", w2, h2);
    fs::remove_all(dir);
    // Two failed reads would compare equal, so an empty result is ruled out first.
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(w1, 61);
    EXPECT_EQ(h1, 37);
    EXPECT_TRUE(ours == cairos);
}

TEST(Canvas, AFileThatCannotBeWrittenThrowsNamingIt) {
    assetgen::Canvas canvas(4, 4);
    const fs::path blocker = fs::temp_directory_path() / "spotdiff-canvas-blocker";
    fs::remove_all(blocker);
    // A folder already standing at the target path makes the write fail.
    fs::create_directories(blocker / "shape.png");
    try {
        canvas.writePng(blocker / "shape.png");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("shape.png"), std::string::npos) << e.what();
    }
    fs::remove_all(blocker);
}

} // namespace
