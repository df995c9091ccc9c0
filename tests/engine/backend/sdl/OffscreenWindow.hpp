#pragma once

#include "engine/backend/sdl/SdlWindow.hpp"
#include "engine/scene/Director.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// A real SDL window on the offscreen video driver (no display needed), for a director with a
// 750 x 1334 frame and design area. SDL fits the window to the driver's 1024 x 768 display, so the
// window is about half the frame's size and every mapping between the two is exercised.
class OffscreenWindow : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto& director = stage::scene::Director::getInstance();
        director.setFrameSize({750, 1334});
        director.setDesignResolutionSize(750, 1334, stage::scene::ResolutionPolicy::ShowAll);
        std::string error;
        window = stage::backend::sdl::SdlWindow::open(director, "test", error);
        ASSERT_TRUE(window) << error;
        // Drop what opening the window queued (shown, exposed, ...).
        window->pumpEvents();
    }

    void TearDown() override { window.reset(); }

    Uint32 windowId() const { return SDL_GetWindowID(window->handle()); }

    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    std::unique_ptr<stage::backend::sdl::SdlWindow> window;
};
