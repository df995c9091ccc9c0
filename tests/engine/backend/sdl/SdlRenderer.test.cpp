/*
 * Draws through the window's own renderer and reads the result back, once as a PNG and once
 * through the batcher's counters. The order matters: a screenshot is available after endFrame and
 * before present, and writePng returns false at other times.
 */
#include "engine/backend/sdl/SdlRenderer.hpp"

#include "OffscreenWindow.hpp"
#include "engine/render/Texture.hpp"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using stage::Affine;
using stage::Color4B;
using stage::render::Quad;

using SdlRendererTest = OffscreenWindow;

// Leaves the texture unset, so the quad is filled with its colour alone. The position goes into
// the transform and only the size into the quad.
Quad solid(stage::Rect r, Color4B color) {
    Quad q;
    q.transform = Affine::translation(r.origin.x, r.origin.y);
    q.size = r.size;
    q.color = color;
    return q;
}

TEST_F(SdlRendererTest, DrawsTheFrameScaledIntoTheWindowAndScreenshotsItBeforePresenting) {
    auto& renderer = window->renderer();
    const std::string path = (std::filesystem::temp_directory_path() / "stage_sdl_renderer.png").string();
    EXPECT_FALSE(renderer.writePng(path)) << "nothing drawn yet";

    // Left half red, bottom-right quarter green, in design points.
    renderer.beginFrame({750, 1334});
    renderer.drawQuad(solid({0, 0, 375, 1334}, {255, 0, 0, 255}));
    // Design y starts at the bottom, so this quad ends up in the lower half of the image, whose
    // rows start at the top.
    renderer.drawQuad(solid({375, 0, 375, 667}, {0, 255, 0, 255}));
    renderer.endFrame();
    ASSERT_TRUE(renderer.writePng(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Gives a known layout with red in the first byte, whatever pixel format the PNG was loaded
    // in.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    const stage::Size out = renderer.outputSize();
    EXPECT_EQ(shot->w, static_cast<int>(out.width));
    EXPECT_EQ(shot->h, static_cast<int>(out.height));
    EXPECT_LT(shot->w, 750) << "the window is smaller than the frame";
    // Takes fractions of the image so the checks hold for any window size. The quarter points used
    // lie far from the edges at one half, where scaling could mix colours.
    auto at = [&](float fx, float fy) {
        const int x = static_cast<int>(fx * static_cast<float>(shot->w));
        const int y = static_cast<int>(fy * static_cast<float>(shot->h));
        const auto* p = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        return Color4B{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(at(0.25f, 0.25f), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(0.25f, 0.75f), (Color4B{255, 0, 0, 255}));
    // Nothing was drawn in the upper right, so it shows the cleared background.
    EXPECT_EQ(at(0.75f, 0.25f), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(0.75f, 0.75f), (Color4B{0, 255, 0, 255}));
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);

    // Once shown, the frame is gone from the back buffer.
    renderer.present();
    EXPECT_FALSE(renderer.writePng(path));
}

TEST_F(SdlRendererTest, UploadsTexturesToTheWindowRenderer) {
    auto& renderer = window->renderer();
    std::vector<std::uint8_t> px(16 * 16 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = 10;
        px[i + 1] = 200;
        px[i + 2] = 30;
        px[i + 3] = 255;
    }
    const auto tex = stage::render::Texture::create(16, 16, std::move(px), "green");
    for (int frame = 0; frame < 3; ++frame) {
        renderer.beginFrame({750, 1334});
        Quad q = solid({0, 0, 750, 1334}, {255, 255, 255, 255});
        q.texture = tex.get();
        // The whole 16 x 16 texture is stretched over the design area.
        q.source = {0, 0, 16, 16};
        renderer.drawQuad(q);
        renderer.drawQuad(q);
        renderer.endFrame();
        renderer.present();
    }
    // Three frames share one upload, so the copy outlives present. Two quads with the same texture
    // make one draw call, and the count covers the last frame only, not all three.
    EXPECT_EQ(renderer.batcher().getUploadCount(), 1u);
    EXPECT_EQ(renderer.batcher().getDrawCallCount(), 1u);
}

} // namespace
