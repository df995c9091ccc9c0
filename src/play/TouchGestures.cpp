/*
 * Keeps a record for each finger that is down and turns begin, move and end events into taps,
 * double taps, drags and pinches for the handlers. A tap that would miss waits in m_held until a
 * later touch, a cancel or expire() settles it. Handlers may call reset() in the middle of an
 * event, which empties the finger map; that is why releaseKeeps() is checked and fingers are
 * looked up again before they are used.
 */
#include "play/TouchGestures.hpp"

namespace spotdiff::play {

using stage::Vec2;

std::optional<std::pair<TouchGestures::Finger*, TouchGestures::Finger*>> TouchGestures::pinchPair() {
    if (m_fingers.size() < 2) {
        return std::nullopt;
    }
    auto it = m_fingers.begin();
    Finger* first = &it->second;
    Finger* second = &(++it)->second;
    return std::pair{first, second};
}

void TouchGestures::began(int id, Vec2 at, double now) {
    // A second begin for the same id starts that finger afresh; left in the map, it would count as
    // its own pinch partner.
    m_fingers.erase(id);
    const bool nearHeld = m_lastTap && now - m_lastTap->time <= kDoubleTapSeconds &&
                          at.distance(m_lastTap->at) < kDoubleTapReach;
    if (m_held && (!nearHeld || !m_fingers.empty())) {
        // Judging the held tap may end play (time up), which resets the reader: this touch then
        // belongs to no play and is not followed.
        if (!releaseKeeps()) {
            return;
        }
    }
    Finger finger{at, at};
    // This needs only a recent tap nearby, held or already reported, so two quick repeats also
    // make a double tap.
    finger.second = nearHeld && m_fingers.empty();
    if (!m_fingers.empty()) {
        // A second finger turns both into a pinch, from now on. The pinch is the board's when either
        // finger landed on it: near an edge one of them often lands on the frame, and either may be first.
        finger.pinched = true;
        finger.accepted = accepts(at);
        for (auto& [other, f] : m_fingers) {
            f.pinched = true;
            finger.accepted = finger.accepted || f.accepted;
        }
    } else {
        finger.accepted = accepts(at);
    }
    m_fingers[id] = finger;
}

void TouchGestures::moved(int id, Vec2 at) {
    const auto it = m_fingers.find(id);
    if (it == m_fingers.end()) {
        return;
    }
    Finger& finger = it->second;
    if (finger.pinched) {
        const auto pair = pinchPair();
        // A third finger only records its place, so it causes no jump if it later joins the pair.
        if (!pair || (pair->first != &finger && pair->second != &finger)) {
            finger.last = at;
            return;
        }
        Finger* a = pair->first;
        Finger* b = pair->second;
        const Vec2 midBefore = (a->last + b->last) * 0.5f;
        const float spreadBefore = a->last.distance(b->last);
        // `finger` is either a or b, so this write is what makes the values after differ from
        // those before.
        finger.last = at;
        const Vec2 midAfter = (a->last + b->last) * 0.5f;
        const float spreadAfter = a->last.distance(b->last);
        if (!a->accepted && !b->accepted) {
            return;
        }
        // A zero spread has no ratio. Fingers going from 100 to 150 apart give a factor of 1.5.
        if (spreadBefore > 0.f && spreadAfter > 0.f && spreadAfter != spreadBefore && m_handlers.pinch) {
            m_handlers.pinch(spreadAfter / spreadBefore, midAfter);
        }
        if (m_handlers.drag && midAfter != midBefore) {
            m_handlers.drag(midBefore, midAfter);
        }
        return;
    }
    if (!finger.moved && at.distance(finger.start) <= kSlop) {
        return;
    }
    if (!finger.moved) {
        finger.moved = true;
        // A finger that was to be the second tap of a double tap drags instead: the first was a tap.
        if (finger.second) {
            finger.second = false;
            if (!releaseKeeps()) {
                return;
            }
        }
    }
    // `last` stays at the start while the finger is within kSlop, so the first drag covers the
    // whole way and loses nothing.
    const Vec2 from = finger.last;
    finger.last = at;
    if (finger.accepted && m_handlers.drag) {
        m_handlers.drag(from, at);
    }
}

void TouchGestures::ended(int id, Vec2 at, double now) {
    const auto it = m_fingers.find(id);
    if (it == m_fingers.end()) {
        return;
    }
    moved(id, at);
    // moved() may have run a handler that reset the reader, so the earlier iterator cannot be
    // trusted here.
    const auto still = m_fingers.find(id);
    if (still == m_fingers.end()) {
        return;
    }
    const Finger finger = still->second;
    m_fingers.erase(still);
    if (finger.pinched || finger.moved) {
        return;
    }
    endTap(finger, now);
}

void TouchGestures::endTap(const Finger& finger, double now) {
    PictureBoard::Verdict verdict = PictureBoard::Verdict::Repeat;
    if (m_handlers.verdict) {
        verdict = m_handlers.verdict(finger.start).value_or(PictureBoard::Verdict::Repeat);
    }
    const bool finds = verdict == PictureBoard::Verdict::Found;
    // A second tap that finds goes on as an ordinary tap, and the held miss before it is reported
    // first.
    if (finger.second && !(finds && finger.accepted)) {
        // The held miss is dropped unreported, and m_lastTap is cleared so a third tap cannot pair
        // with the second.
        m_held.reset();
        m_lastTap.reset();
        if (finger.accepted && m_handlers.doubleTap) {
            m_handlers.doubleTap(finger.start);
        }
        return;
    }
    if (!releaseKeeps()) {
        return;
    }
    // Stored before the tap handler runs, so a reset() from there clears it as well.
    m_lastTap = LastTap{finger.start, now};
    if (verdict != PictureBoard::Verdict::Miss || !finger.accepted) {
        if (m_handlers.tap) {
            m_handlers.tap(finger.start);
        }
        return;
    }
    m_held = finger.start;
    if (m_handlers.hold) {
        m_handlers.hold(kDoubleTapSeconds);
    }
}

void TouchGestures::cancelled(int id) {
    const auto it = m_fingers.find(id);
    if (it != m_fingers.end() && it->second.second) {
        // No double tap can follow now, and expire() may already have passed while this finger was
        // down, so the held tap is reported here.
        release();
    }
    // Erased by id, because a reset during release() would have invalidated the iterator.
    m_fingers.erase(id);
}

void TouchGestures::expire() {
    for (const auto& [id, finger] : m_fingers) {
        if (finger.second) {
            return;
        }
    }
    release();
}

void TouchGestures::release() {
    if (!m_held) {
        return;
    }
    const Vec2 at = *m_held;
    // Cleared before the handler runs, so a nested call cannot report the same tap twice.
    m_held.reset();
    if (m_handlers.tap) {
        m_handlers.tap(at);
    }
}

bool TouchGestures::releaseKeeps() {
    // An empty map would not prove a reset, so the count of resets is compared instead.
    const unsigned resets = m_resets;
    release();
    return resets == m_resets;
}

void TouchGestures::reset() {
    ++m_resets;
    m_fingers.clear();
    m_held.reset();
    m_lastTap.reset();
}

} // namespace spotdiff::play
