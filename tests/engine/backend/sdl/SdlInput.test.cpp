/*
 * Feeds made-up SDL events to the input code and checks which touches and keys come out at the
 * director's dispatcher. Some tests push the events into SDL's queue and let a real offscreen
 * window pump them; the others hand them straight to an input object with a given geometry. Either
 * way a recorder listens at the far end and writes down what arrives, so it has to exist before
 * the first event is delivered. The director's frame and design size decide how window positions
 * become design points.
 */
#include "engine/backend/sdl/SdlInput.hpp"

#include "OffscreenWindow.hpp"
#include "engine/events/EventListenerKeyboard.hpp"
#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using stage::Vec2;
using stage::events::KeyCode;
using stage::scene::Director;

// What reached the dispatcher, in order: "began 375,667", "back down", ...
class Recorder {
public:
    // The listeners capture this, so the recorder has to stay where it is, neither copied nor
    // moved, for as long as events are delivered.
    Recorder() {
        auto& dispatcher = Director::getInstance().getEventDispatcher();
        auto touches = stage::events::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](stage::events::Touch* t, stage::events::Event*) {
            add("began", t);
            // Accepts every touch, so that its moves and its end are recorded as well.
            return true;
        };
        touches->onTouchMoved = [this](stage::events::Touch* t, stage::events::Event*) { add("moved", t); };
        touches->onTouchEnded = [this](stage::events::Touch* t, stage::events::Event*) { add("ended", t); };
        touches->onTouchCancelled = [this](stage::events::Touch* t, stage::events::Event*) {
            lines.push_back("cancelled " + std::to_string(t->getId()));
        };
        // The finger test has several touches down at once and expects lines for each of them.
        touches->setMultiTouch(true);
        dispatcher.addEventListenerWithFixedPriority(touches, 1);
        auto keys = stage::events::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, stage::events::Event*) { lines.push_back(name(k) + " down"); };
        keys->onKeyReleased = [this](KeyCode k, stage::events::Event*) { lines.push_back(name(k) + " up"); };
        dispatcher.addEventListenerWithFixedPriority(keys, 1);
    }

    std::vector<std::string> lines;
    // Only began, moved and ended add a point. Cancelled touches and keys add a line alone, so the
    // indexes of the two lists match only until one of those arrives.
    std::vector<Vec2> points;

private:
    // Keys other than back are recorded too, so a test would notice one that should not have come
    // through.
    static std::string name(KeyCode k) { return k == KeyCode::Back ? "back" : "other"; }
    void add(const char* phase, stage::events::Touch* t) {
        lines.push_back(std::string(phase) + " " + std::to_string(t->getId()));
        points.push_back(t->getLocation());
    }
};

// The rest of the event stays zero, including the device id, so it counts as a real mouse unless a
// test sets which.
SDL_Event mouseButton(Uint32 type, Uint32 window, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(Uint32 window, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    // The left button is marked as held in every motion event, even after its release. A move with
    // no touch down therefore has to be dropped by the input's own record of touches, not by this
    // mask.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The repeat count is nonzero for the key-down events sent while a key is held, which must not
// count as new presses.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    return e;
}

using SdlInputTest = OffscreenWindow;

TEST_F(SdlInputTest, MouseDragBecomesTouchZeroInDesignPoints) {
    Recorder rec;
    const stage::Size size = window->sizeInUnits();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    // If the window had the size of the frame, a missing conversion from window units to design
    // points would go unnoticed.
    ASSERT_LT(w, 750) << "the window should be smaller than the frame";
    // Window y runs down and design y runs up: the middle becomes 375, 667, the top left corner 0,
    // 1334 and the last pixel at the bottom right about 750, 0.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, windowId(), w / 2, h / 2));
    push(mouseMotion(windowId(), 0, 0));
    push(mouseButton(SDL_MOUSEBUTTONUP, windowId(), w - 1, h - 1));
    // Motion with no touch down, and buttons other than the left one, are no touches.
    push(mouseMotion(windowId(), 5, 5));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, windowId(), 5, 5, SDL_BUTTON_RIGHT));
    push(mouseButton(SDL_MOUSEBUTTONUP, windowId(), 5, 5, SDL_BUTTON_RIGHT));
    // Pushing only queues the events; the recorder sees them during this call, in the order they
    // were pushed.
    ASSERT_TRUE(window->pumpEvents());

    EXPECT_EQ(rec.lines, (std::vector<std::string>{"began 0", "moved 0", "ended 0"}));
    ASSERT_EQ(rec.points.size(), 3u);
    // The window's integer size rounds the fit by up to a pixel, which is two design points here.
    const float tolerance = 4.f;
    EXPECT_NEAR(rec.points[0].x, 375.f, tolerance);
    EXPECT_NEAR(rec.points[0].y, 667.f, tolerance);
    EXPECT_NEAR(rec.points[1].x, 0.f, tolerance);
    EXPECT_NEAR(rec.points[1].y, 1334.f, tolerance);
    EXPECT_NEAR(rec.points[2].x, 750.f, tolerance);
    EXPECT_NEAR(rec.points[2].y, 0.f, tolerance);
}

// Each of the three keys gives one press and one release. The repeat adds nothing, and the letter
// key leaves no "other" line behind.
TEST_F(SdlInputTest, EscapeBackspaceAndThePlatformBackKeyAreBack) {
    Recorder rec;
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        push(key(SDL_KEYDOWN, sym));
        push(key(SDL_KEYDOWN, sym, 1)); // auto-repeat while held
        push(key(SDL_KEYUP, sym));
    }
    push(key(SDL_KEYDOWN, SDLK_a));
    push(key(SDL_KEYUP, SDLK_a));
    ASSERT_TRUE(window->pumpEvents());
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"back down", "back up", "back down", "back up",
                                                   "back down", "back up"}));
}

TEST_F(SdlInputTest, LosingTheWindowCancelsATouch) {
    Recorder rec;
    push(mouseButton(SDL_MOUSEBUTTONDOWN, windowId(), 10, 10));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = windowId();
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    // The release that follows belongs to no touch.
    push(mouseButton(SDL_MOUSEBUTTONUP, windowId(), 10, 10));
    ASSERT_TRUE(window->pumpEvents());
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"began 0", "cancelled 0"}));
}

TEST(SdlInput, MapsThroughBarsAndHighDensityDrawables) {
    // Comes first so that the director and its dispatcher are fresh, and lives until the end of
    // the test.
    const spotdiff::testing::FreshEngine engine;
    // No window needed: the geometry is given. A 750 x 1334 frame in a window twice as wide as it
    // fits has bars at the sides; presses there start no touch.
    Director& director = Director::getInstance();
    director.setFrameSize({750, 1334});
    director.setDesignResolutionSize(750, 1334, stage::scene::ResolutionPolicy::ShowAll);
    stage::backend::sdl::SdlInput input(director);
    Recorder rec;

    struct Case {
        // Events are given in window units while the frame is fitted in drawable pixels, so a case
        // needs both sizes.
        stage::Size units;
        stage::Size pixels;
        int x, y;
        bool touches;
        Vec2 design;
    };
    // With 1500 units for a frame 750 wide at scale 1, each bar is (1500 - 750) / 2 = 375 wide, so
    // x 100 lies in a bar and x 375 is the frame's left edge, which still counts as inside. In the
    // last case x 375 is doubled to pixel 750, the right edge.
    for (const Case& c : {
             Case{{1500, 1334}, {1500, 1334}, 100, 600, false, {}},
             Case{{1500, 1334}, {1500, 1334}, 375, 1334, true, {0, 0}},
             Case{{1500, 1334}, {1500, 1334}, 750, 667, true, {375, 667}},
             // A drawable of twice the window's units (a high-density screen): same design point.
             Case{{375, 667}, {750, 1334}, 375, 0, true, {750, 1334}},
         }) {
        rec.lines.clear();
        rec.points.clear();
        input.setWindowGeometry(c.units, c.pixels);
        input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, c.x, c.y));
        input.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 0, c.x, c.y));
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " in " << c.units.width << " units");
        // A press in a bar starts no touch, so its release must give no line either.
        if (!c.touches) {
            EXPECT_TRUE(rec.lines.empty());
            continue;
        }
        // One point for the press and one for the release.
        ASSERT_EQ(rec.points.size(), 2u);
        EXPECT_NEAR(rec.points[0].x, c.design.x, 0.01f);
        EXPECT_NEAR(rec.points[0].y, c.design.y, 0.01f);
    }
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y running down.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The mouse is touch 0, and fingers take the lowest free id from 1 up, whatever SDL's own finger
// ids are: 901 becomes 1 and 17 becomes 2.
TEST(SdlInput, FingersAreTouchesOfTheirOwnAndTheirMadeUpMouseIsDropped) {
    const spotdiff::testing::FreshEngine engine;
    Director& director = Director::getInstance();
    director.setFrameSize({750, 1334});
    director.setDesignResolutionSize(750, 1334, stage::scene::ResolutionPolicy::ShowAll);
    stage::backend::sdl::SdlInput input(director);
    input.setWindowGeometry({750, 1334}, {750, 1334});
    Recorder rec;

    input.handleEvent(finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f));
    SDL_Event madeUp = mouseButton(SDL_MOUSEBUTTONDOWN, 0, 375, 667);
    // SDL marks mouse events it makes from a finger with this id. Letting them through would
    // report the same press a second time, as touch 0.
    madeUp.button.which = SDL_TOUCH_MOUSEID;
    input.handleEvent(madeUp);
    input.handleEvent(finger(SDL_FINGERDOWN, 17, 0.25f, 0.75f));
    input.handleEvent(finger(SDL_FINGERMOTION, 17, 0.f, 1.f));
    input.handleEvent(finger(SDL_FINGERUP, 901, 0.5f, 0.5f));
    // The freed id goes to the next finger down; a finger never seen down is ignored.
    input.handleEvent(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    input.handleEvent(finger(SDL_FINGERUP, 44, 0.5f, 0.5f));
    // A real mouse press still gets touch 0 while two fingers are down.
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 10));

    EXPECT_EQ(rec.lines,
              (std::vector<std::string>{"began 1", "began 2", "moved 2", "ended 1", "began 1", "began 0"}));
    ASSERT_EQ(rec.points.size(), 6u);
    // 0.25 of 750 is 187.5, and y is turned over: 1 - 0.75 = 0.25 of 1334 is 333.5.
    EXPECT_NEAR(rec.points[1].x, 187.5f, 0.01f);
    EXPECT_NEAR(rec.points[1].y, 333.5f, 0.01f);
    EXPECT_NEAR(rec.points[2].x, 0.f, 0.01f);
    EXPECT_NEAR(rec.points[2].y, 0.f, 0.01f);

    // Losing the window cancels every touch still down.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    rec.lines.clear();
    input.handleEvent(lost);
    // Cancelled in the order of the ids, not of the presses: finger 17 as touch 2 went down first,
    // then finger 5 as touch 1, then the mouse.
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"cancelled 0", "cancelled 1", "cancelled 2"}));
}

} // namespace
