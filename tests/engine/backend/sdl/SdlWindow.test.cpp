/*
 * Feeds hand-made SDL events to a window and checks what comes out: its size, its lifecycle calls,
 * the director's frame and the end of the pump. A test queues events with push(), then one
 * pumpEvents() call works through them, so the results are checked after the pump and not after
 * each push. The director is a singleton that the window updates, which is why the frame is read
 * from there.
 */
#include "engine/backend/sdl/SdlWindow.hpp"

#include "OffscreenWindow.hpp"
#include "engine/backend/sdl/SdlRenderer.hpp"

#include <gtest/gtest.h>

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

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST_F(SdlWindowTest, OpensAPortraitWindowThatFitsTheDisplay) {
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const stage::Size size = window->sizeInUnits();
    EXPECT_LE(size.height, usable.h - 2 * stage::backend::sdl::SdlWindow::kScreenMargin);
    EXPECT_GT(size.height, size.width);
    // 750 / 1334 is about 0.562; the tolerance leaves room for a window size rounded to whole
    // units.
    EXPECT_NEAR(size.width / size.height, 750.f / 1334.f, 0.01f);
    EXPECT_NE(SDL_GetWindowFlags(window->handle()) & SDL_WINDOW_RESIZABLE, 0u);
    // The director keeps the frame it asked for, whatever the window's size.
    EXPECT_EQ(stage::scene::Director::getInstance().getFrameSize(), (stage::Size{750, 1334}));
}

TEST_F(SdlWindowTest, ReportsEachTripToTheBackgroundAndBackOnce) {
    std::vector<std::string> calls;
    window->setLifecycle({[&] { calls.push_back("background"); }, [&] { calls.push_back("foreground"); }});
    push(windowEvent(windowId(), SDL_WINDOWEVENT_MINIMIZED));
    // The window already counts as in the background here, so this event must not call back again;
    // SHOWN after RESTORED is the same case on the way back.
    push(windowEvent(windowId(), SDL_WINDOWEVENT_HIDDEN));
    push(windowEvent(windowId(), SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(windowId(), SDL_WINDOWEVENT_SHOWN));
    push(appEvent(SDL_APP_WILLENTERBACKGROUND));
    push(appEvent(SDL_APP_DIDENTERFOREGROUND));
    // Another window's events are not ours.
    push(windowEvent(windowId() + 1, SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(window->pumpEvents());
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    // Had the other window's minimise been taken as ours, this would be true and the list would
    // hold a fifth call.
    EXPECT_FALSE(window->isInBackground());
}

TEST_F(SdlWindowTest, AResizedWindowHandsTheDirectorAFrameOfItsShape) {
    auto& director = stage::scene::Director::getInstance();
    int told = 0;
    director.getEventDispatcher().addCustomEventListener(stage::scene::Director::kFrameChangedEvent,
                                                         [&](auto*) { ++told; });
    struct Case {
        int w;
        int h;
        stage::Size frame;
        int told;
    };
    // The width follows from the kept height: 1334 * 480 / 640 = 1000.5, which rounds to 1001. The
    // told numbers add up over the cases, because one listener counts through the whole loop.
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
        // A closed window stays closed, so each round needs a new one; the first pump then shows
        // that it starts open.
        SetUp();
        ASSERT_TRUE(window->pumpEvents());
        push(quit ? appEvent(SDL_QUIT) : windowEvent(windowId(), SDL_WINDOWEVENT_CLOSE));
        EXPECT_FALSE(window->pumpEvents()) << (quit ? "quit" : "close");
        EXPECT_TRUE(window->isClosed());
    }
}

} // namespace
