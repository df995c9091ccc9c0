// The main scene's touch routing: the gesture reader between the touches and the play screens.
#include "app/MainScene.hpp"
#include "engine/base/Clock.hpp"
#include "engine/scene/Director.hpp"
#include "engine/ui/Widget.hpp"
#include "game/GameLayerController.hpp"
#include "play/PictureBoard.hpp"
#include "play/TouchGestures.hpp"
#include "relay/RelayLayerController.hpp"

#include <cmath>

namespace spotdiff::app {
namespace {

// The key under which the scene schedules the one-shot call that lets a held tap expire.
const char* const kHeldTap = "heldTap";
// The zoom one notch of the mouse wheel gives.
constexpr float kWheelStep = 1.25f;

// Gesture times come from the monotonic clock, so a change of the system time cannot stretch or
// shorten the gap between two taps.
double now() {
    return stage::clock().monotonicSeconds();
}

// Whether a widget in `node`'s tree would take and swallow a touch beginning at window point `at`, as
// a panel over the pictures does: the wheel is held to the same place as a finger. (The exit dialog
// blocks touches with a plain listener; the scene knows when it is up.)
bool takesTouchAt(const stage::scene::Node& node, stage::Vec2 at) {
    // A hidden node hides its whole subtree, so the children are not searched.
    if (!node.isVisible()) {
        return false;
    }
    const auto* widget = dynamic_cast<const stage::ui::Widget*>(&node);
    // A widget that does not swallow touches lets a finger through to the pictures, so it must not
    // stop the wheel either.
    if (widget && widget->isRunning() && widget->isTouchEnabled() && widget->isSwallowTouches() &&
        widget->claimsTouchAt(at)) {
        return true;
    }
    // Children are searched even when the node itself takes nothing, since a plain container may
    // hold a button.
    for (const auto& child : node.getChildren()) {
        if (takesTouchAt(*child, at)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The level screen is asked first, then the relay, whose onEnter() serves here as the test. The
// handlers ask again at each event instead of keeping the pointer, so a change of screen between
// two events is followed.
play::PictureBoard* MainScene::shownBoard() const {
    if (m_gameLayer && m_gameLayer->isShown()) {
        return &m_gameLayer->getBoard();
    }
    if (m_relayLayer && m_relayLayer->onEnter()) {
        return &m_relayLayer->getBoard();
    }
    return nullptr;
}

// Runs on each entry of the scene through regGameEvent() and builds a new gesture reader and new
// listeners, so no half-finished gesture is carried over from an earlier entry.
void MainScene::regTouches() {
    play::TouchGestures::Handlers handlers;
    handlers.tap = [this](stage::Vec2 at) {
        // Testing one controller is enough for both, because initController() creates them in the
        // same call.
        if (m_gameLayer) {
            m_gameLayer->onTouch(at);
            m_relayLayer->onTouch(at);
        }
    };
    handlers.verdict = [this](stage::Vec2 at) -> std::optional<play::PictureBoard::Verdict> {
        if (!m_gameLayer) {
            return std::nullopt;
        }
        // An empty answer means the level has nothing to say about this point, and the relay is
        // asked. A verdict that is present ends the search, whatever it says.
        const auto level = m_gameLayer->verdictAt(at);
        return level ? level : m_relayLayer->verdictAt(at);
    };
    // The reader has no timer of its own: it names a delay, and the scene calls expire() after it.
    handlers.hold = [this](double seconds) {
        scheduleOnce([this](float) { m_gestures->expire(); }, static_cast<float>(seconds), kHeldTap);
    };
    handlers.accepts = [this](stage::Vec2 at) {
        const play::PictureBoard* board = shownBoard();
        // With no play screen shown there is no board, and the point is refused.
        return board && board->contains(at);
    };
    handlers.doubleTap = [this](stage::Vec2 at) {
        if (play::PictureBoard* board = shownBoard()) {
            board->toggleZoom(at);
        }
    };
    handlers.pinch = [this](float factor, stage::Vec2 centre) {
        if (play::PictureBoard* board = shownBoard()) {
            board->zoomBy(factor, centre);
        }
    };
    handlers.drag = [this](stage::Vec2 from, stage::Vec2 to) {
        if (play::PictureBoard* board = shownBoard()) {
            board->panBy(from, to);
        }
    };
    m_gestures = std::make_unique<play::TouchGestures>(std::move(handlers));

    auto& dispatcher = stage::scene::Director::getInstance().getEventDispatcher();
    m_touchListener = stage::events::EventListenerTouchOneByOne::create();
    // A pinch needs two fingers at once, so the listener must follow more than one touch; the
    // touch id tells them apart in the calls below.
    m_touchListener->setMultiTouch(true);
    m_touchListener->onTouchBegan = [this](stage::events::Touch* touch, stage::events::Event*) {
        return onTouchBegan(touch);
    };
    m_touchListener->onTouchMoved = [this](stage::events::Touch* touch, stage::events::Event*) {
        m_gestures->moved(touch->getId(), touch->getLocation());
    };
    m_touchListener->onTouchEnded = [this](stage::events::Touch* touch, stage::events::Event*) {
        m_gestures->ended(touch->getId(), touch->getLocation(), now());
    };
    m_touchListener->onTouchCancelled = [this](stage::events::Touch* touch, stage::events::Event*) {
        m_gestures->cancelled(touch->getId());
    };
    dispatcher.addEventListenerWithSceneGraphPriority(m_touchListener, this);

    m_wheelListener = stage::events::EventListenerMouse::create();
    m_wheelListener->onMouseScroll = [this](stage::events::EventMouse* event) {
        play::PictureBoard* board = shownBoard();
        // The tests run from cheap to dear: the walk through the whole scene tree comes last, and
        // only for a wheel turn over a picture.
        if (board && board->contains(event->getLocation()) && !m_isExitShown &&
            !takesTouchAt(*this, event->getLocation())) {
            // The power makes equal turns cancel out: two notches up give 1.25 * 1.25 = 1.5625,
            // one notch down gives 0.8, and an amount of 0 leaves the zoom at 1.
            board->zoomBy(std::pow(kWheelStep, event->getScrollAmount()), event->getLocation());
        }
    };
    dispatcher.addEventListenerWithSceneGraphPriority(m_wheelListener, this);
}

// Returns true for every touch, also one off the pictures; the handlers given to the reader decide
// what a point means.
bool MainScene::onTouchBegan(stage::events::Touch* touch) {
    m_gestures->began(touch->getId(), touch->getLocation(), now());
    return true;
}

} // namespace spotdiff::app
