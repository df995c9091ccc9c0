#pragma once

#include "engine/base/Math.hpp"
#include "play/PictureBoard.hpp"

#include <functional>
#include <map>
#include <optional>

namespace spotdiff::play {

// Tells taps from gestures among the touches of one screen, in design points.
//
// A touch that ends within kSlop of where it began, and was never down together with another, is a
// tap, reported when it ends at the place it began. A touch that moves farther is a drag; two
// touches down together are a pinch, and neither of them is a tap, even after the other is lifted.
// A second tap that begins within kDoubleTapSeconds of a tap's end and within kDoubleTapReach of it
// makes a double tap, and is not a tap itself.
//
// So that a double tap costs nothing, a tap that `verdict` says would miss is held back: it is
// reported when the double-tap time has passed without a second tap (hold() asks the owner to call
// expire() then) or when the next touch shows it was no double tap. Other taps are reported at once,
// and a second tap that would find is a tap too, so quick finds close together are never taken for
// a double tap.
class TouchGestures {
public:
    // Design points a touch may wander and still be a tap.
    static constexpr float kSlop = 12.f;
    static constexpr double kDoubleTapSeconds = 0.3;
    static constexpr float kDoubleTapReach = 60.f;

    struct Handlers {
        std::function<void(stage::Vec2)> tap;
        // What a tap at a point would be; null, or a point that is not judged, counts as a repeat.
        std::function<std::optional<PictureBoard::Verdict>(stage::Vec2)> verdict;
        // Asks for expire() after `seconds`.
        std::function<void(double seconds)> hold;
        std::function<void(stage::Vec2)> doubleTap;
        // The pinch's change of spread, about its midpoint, then the midpoint's move.
        std::function<void(float factor, stage::Vec2 centre)> pinch;
        // A drag of one touch, or of a pinch's midpoint, from one point to another.
        std::function<void(stage::Vec2 from, stage::Vec2 to)> drag;
        // The first point of a gesture; a gesture that starts where the handler says no is ignored
        // to its end. A pinch is accepted when either finger's first point is. Null accepts every
        // gesture.
        std::function<bool(stage::Vec2)> accepts;
    };

    explicit TouchGestures(Handlers handlers) : m_handlers(std::move(handlers)) {}

    void began(int id, stage::Vec2 at, double now);
    void moved(int id, stage::Vec2 at);
    void ended(int id, stage::Vec2 at, double now);
    void cancelled(int id);
    // The double-tap time of a held tap has passed: it is reported, unless a second tap is down,
    // which settles it when it ends.
    void expire();
    // Forgets every touch and a held tap, which is dropped unreported. A handler may call it: the
    // touch being read is then dropped too.
    void reset();

    bool isHolding() const { return m_held.has_value(); }

private:
    struct Finger {
        stage::Vec2 start;
        stage::Vec2 last;
        bool moved = false;
        bool pinched = false;
        bool accepted = true;
        // The second tap of a possible double tap.
        bool second = false;
    };
    struct LastTap {
        stage::Vec2 at;
        double time = 0.0;
    };

    bool accepts(stage::Vec2 at) const { return !m_handlers.accepts || m_handlers.accepts(at); }
    void endTap(const Finger& finger, double now);
    // Reports a held tap; nothing when there is none.
    void release();
    // release(), then whether the reader was not reset meanwhile.
    bool releaseKeeps();
    // The two pinching fingers, lowest ids first; null unless two are down.
    std::optional<std::pair<Finger*, Finger*>> pinchPair();

    Handlers m_handlers;
    std::map<int, Finger> m_fingers;
    std::optional<stage::Vec2> m_held;
    std::optional<LastTap> m_lastTap;
    unsigned m_resets = 0;
};

} // namespace spotdiff::play
