/*
 * Checks how a real window on the offscreen driver follows the events SDL sends it: its size when
 * opened, trips to the background, resizing, closing and the loss of the renderer's textures. The
 * tests queue events by hand, pump them once and then look at the window, the director or the
 * callbacks. The last one draws a real scene and compares the pixels before and after a reset,
 * which ties together the director's drawing, the renderer and the texture cache.
 */
#include "engine/backend/sdl/SdlWindow.hpp"

#include "OffscreenWindow.hpp"
#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/backend/sdl/SdlRenderer.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using SdlWindowTest = OffscreenWindow;

SDL_Event windowEvent(Uint32 window, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// Carries no window id, as these events concern the whole application or its renderer.
SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST_F(SdlWindowTest, OpensAPortraitWindowThatFitsTheDisplay) {
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const stage::Size size = window->sizeInUnits();
    // The margin is kept twice, above and below.
    EXPECT_LE(size.height, usable.h - 2 * stage::backend::sdl::SdlWindow::kScreenMargin);
    EXPECT_GT(size.height, size.width);
    // The window's sides are whole numbers, so the shape can only be close to 750 / 1334, about
    // 0.562.
    EXPECT_NEAR(size.width / size.height, 750.f / 1334.f, 0.01f);
    EXPECT_NE(SDL_GetWindowFlags(window->handle()) & SDL_WINDOW_RESIZABLE, 0u);
    // The director keeps the frame it asked for, whatever the window's size.
    EXPECT_EQ(stage::scene::Director::getInstance().getFrameSize(), (stage::Size{750, 1334}));
}

TEST_F(SdlWindowTest, ReportsEachTripToTheBackgroundAndBackOnce) {
    std::vector<std::string> calls;
    // The first callback is for entering the background and the second for coming back.
    window->setLifecycle({[&] { calls.push_back("background"); }, [&] { calls.push_back("foreground"); }});
    // Minimizing sends two events that both mean the background, and restoring two that both mean
    // the return. Each pair must be reported once, and the application's own pair is a second
    // trip.
    push(windowEvent(windowId(), SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(windowId(), SDL_WINDOWEVENT_HIDDEN));
    push(windowEvent(windowId(), SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(windowId(), SDL_WINDOWEVENT_SHOWN));
    push(appEvent(SDL_APP_WILLENTERBACKGROUND));
    push(appEvent(SDL_APP_DIDENTERFOREGROUND));
    // Another window's events are not ours.
    push(windowEvent(windowId() + 1, SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(window->pumpEvents());
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    EXPECT_FALSE(window->isInBackground());
}

TEST_F(SdlWindowTest, AResizedWindowHandsTheDirectorAFrameOfItsShape) {
    auto& director = stage::scene::Director::getInstance();
    // Counts over all cases, so the expected values are running totals: 1, 2 and still 2 when the
    // shape stays the same.
    int told = 0;
    director.getEventDispatcher().addCustomEventListener(stage::scene::Director::kFrameChangedEvent,
                                                         [&](auto*) { ++told; });
    struct Case {
        int w;
        int h;
        stage::Size frame;
        int told;
    };
    // The height stays 1334 and the width follows the window: 1334 * 480 / 640 = 1000.5, rounded
    // to 1001, and 1334 for both squares.
    for (const Case& c : {
             // A pad's 3:4, then square: the frame keeps its height and takes the window's shape.
             Case{480, 640, {1001, 1334}, 1},
             Case{600, 600, {1334, 1334}, 2},
             // Resized again to the same shape: nothing to lay out again.
             Case{450, 450, {1334, 1334}, 2},
         }) {
        SDL_SetWindowSize(window->handle(), c.w, c.h);
        push(windowEvent(windowId(), SDL_WINDOWEVENT_RESIZED));
        ASSERT_TRUE(window->pumpEvents());
        EXPECT_EQ(director.getFrameSize(), c.frame) << c.w << "x" << c.h;
        EXPECT_EQ(told, c.told) << c.w << "x" << c.h;
    }
}

TEST_F(SdlWindowTest, ClosingTheWindowOrQuittingEndsThePump) {
    for (const bool quit : {false, true}) {
        // Opens a new window for each pass, because the pass before has closed its own.
        SetUp();
        // Shows that the pump goes on while nothing asks it to end, so the false below comes from
        // the pushed event.
        ASSERT_TRUE(window->pumpEvents());
        push(quit ? appEvent(SDL_QUIT) : windowEvent(windowId(), SDL_WINDOWEVENT_CLOSE));
        EXPECT_FALSE(window->pumpEvents()) << (quit ? "quit" : "close");
        EXPECT_TRUE(window->isClosed());
    }
}

// The frame drawn since the last present, as RGBA bytes; empty when none was drawn.
std::vector<std::uint8_t> drawnFrame(stage::backend::sdl::SdlRenderer& renderer) {
    const std::string path = (std::filesystem::temp_directory_path() / "stage_window_reset.png").string();
    // Fails when nothing was drawn since the last present, which the reset test relies on to tell
    // whether a frame was drawn.
    if (!renderer.writePng(path)) {
        return {};
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    std::filesystem::remove(path);
    // Converted to one fixed byte order, so that two shots can be compared whatever format the
    // file was loaded in.
    SDL_Surface* shot = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> out;
    if (shot) {
        for (int y = 0; y < shot->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
            // Copies only the visible part of each row and leaves out the padding at its end.
            out.insert(out.end(), row, row + shot->w * 4);
        }
        SDL_FreeSurface(shot);
    }
    return out;
}

// A scene that does not change is not drawn again by itself, so a reset has to force a new frame
// as well as restore the lost textures.
TEST_F(SdlWindowTest, AfterARendererResetTheStillFrameIsDrawnAgainWithTheSamePixels) {
    stage::io::FileUtils& files = stage::io::FileUtils::getInstance();
    files.setAssetRoot(SPOTDIFF_ASSET_ROOT);
    files.setSearchPaths({});
    // Must come before the cache is asked for the pictures.
    stage::backend::sdl::SdlImageDecoder::install();
    auto& cache = stage::render::TextureCache::getInstance();
    const stage::RefPtr<stage::render::Texture> picture = cache.addImage("pic/1-1.jpg");
    const stage::RefPtr<stage::render::Texture> sheet = cache.addImage("ui/all_image.png");
    ASSERT_TRUE(picture && sheet);
    // A frame in pieces of the sheet, shown scaled, beside a picture read from a file.
    const stage::RefPtr<stage::render::Texture> pieced = stage::render::Texture::createFromPieces(
        300, 200, sheet, {{{0, 0, 300, 24}, {0, 0}}, {{0, 100, 24, 176}, {0, 24}}}, "frame");
    ASSERT_TRUE(pieced);
    auto scene = stage::scene::Scene::create();
    auto top = stage::scene::Sprite::createWithTexture(picture);
    top->setPosition({375, 900});
    auto frame = stage::scene::Sprite::createWithTexture(pieced);
    frame->setPosition({375, 400});
    frame->setScale(1.37f);
    scene->addChild(top.get());
    scene->addChild(frame.get());
    auto& director = stage::scene::Director::getInstance();
    director.runWithScene(scene);
    auto& renderer = window->renderer();
    director.setRenderer(&renderer);

    director.drawScene();
    // Read before present, since the shot covers only what was drawn after the last one.
    const std::vector<std::uint8_t> before = drawnFrame(renderer);
    ASSERT_FALSE(before.empty());
    EXPECT_FALSE(picture->hasPixels()) << "once uploaded, the renderer holds the picture's only copy";
    // Ends the frame, so that the next shot is empty unless something is drawn anew.
    renderer.present();
    for (const Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SCOPED_TRACE(type == SDL_RENDER_TARGETS_RESET ? "render targets reset" : "device reset");
        director.drawScene();
        ASSERT_TRUE(drawnFrame(renderer).empty()) << "a still frame is not drawn again unasked";
        // The counter keeps adding up, so the uploads caused by the reset are measured as a
        // difference.
        const std::size_t uploads = renderer.batcher().getUploadCount();
        push(appEvent(type));
        ASSERT_TRUE(window->pumpEvents());
        director.drawScene();
        EXPECT_TRUE(drawnFrame(renderer) == before);
        // The frame put together again; on a device reset the picture and the sheet too, decoded
        // again from their files.
        EXPECT_EQ(renderer.batcher().getUploadCount() - uploads, type == SDL_RENDER_TARGETS_RESET ? 1u : 3u);
        renderer.present();
    }
    // The renderer belongs to the window, which is gone after TearDown, so the director must not
    // keep its pointer.
    director.setRenderer(nullptr);
}

} // namespace
