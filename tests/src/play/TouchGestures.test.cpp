#include "play/TouchGestures.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using spotdiff::play::PictureBoard;
using spotdiff::play::TouchGestures;
using stage::Vec2;

// What the reader reported, one line each: "tap 10,10", "drag", "pinch 2.00", "double 10,10", "hold".
class Reader {
public:
    explicit Reader(PictureBoard::Verdict verdict = PictureBoard::Verdict::Miss)
        : gestures(handlers()), m_verdict(verdict) {}

    std::string take() {
        std::string out;
        for (const std::string& line : m_lines) {
            out += (out.empty() ? "" : " | ") + line;
        }
        m_lines.clear();
        return out;
    }

    TouchGestures gestures;
    // Each reported tap resets the reader, as a miss that runs the clock out pauses play.
    bool resetOnTap = false;
    // Whether gestures starting at a point are the board's; points with x >= 1000 are not.
    static bool onBoard(Vec2 p) { return p.x < 1000.f; }
    // Points with y >= 500 would find.
    std::optional<PictureBoard::Verdict> verdictAt(Vec2 p) const {
        return p.y >= 500.f ? PictureBoard::Verdict::Found : m_verdict;
    }

private:
    TouchGestures::Handlers handlers() {
        TouchGestures::Handlers h;
        h.tap = [this](Vec2 p) {
            add("tap", p);
            if (resetOnTap) {
                gestures.reset();
            }
        };
        h.verdict = [this](Vec2 p) { return verdictAt(p); };
        h.hold = [this](double) { m_lines.push_back("hold"); };
        h.doubleTap = [this](Vec2 p) { add("double", p); };
        h.pinch = [this](float factor, Vec2) {
            std::ostringstream s;
            s.precision(2);
            s << std::fixed << "pinch " << factor;
            m_lines.push_back(s.str());
        };
        h.drag = [this](Vec2, Vec2) {
            if (m_lines.empty() || m_lines.back() != "drag") {
                m_lines.push_back("drag");
            }
        };
        h.accepts = [](Vec2 p) { return onBoard(p); };
        return h;
    }
    void add(const char* what, Vec2 p) {
        std::ostringstream s;
        s << what << " " << p.x << "," << p.y;
        m_lines.push_back(s.str());
    }

    std::vector<std::string> m_lines;
    PictureBoard::Verdict m_verdict;
};

void tap(TouchGestures& g, int id, Vec2 at, double now) {
    g.began(id, at, now);
    g.ended(id, at, now + 0.05);
}

TEST(TouchGestures, ATapIsJudgedWhereItBeganWhenItEndsAndAMoveBeyondTheSlopIsADrag) {
    Reader r(PictureBoard::Verdict::Repeat);
    r.gestures.began(0, {100, 100}, 0.0);
    r.gestures.moved(0, {110, 105});
    EXPECT_EQ(r.take(), "") << "nothing is judged while the touch is down";
    r.gestures.ended(0, {108, 100}, 0.1);
    EXPECT_EQ(r.take(), "tap 100,100");

    r.gestures.began(0, {100, 100}, 1.0);
    r.gestures.moved(0, {100, 113});
    r.gestures.moved(0, {100, 100});
    r.gestures.ended(0, {100, 100}, 1.2);
    EXPECT_EQ(r.take(), "drag") << "back at its start, a drag is still no tap";

    // A cancelled touch is nothing.
    r.gestures.began(0, {100, 100}, 2.0);
    r.gestures.cancelled(0);
    EXPECT_EQ(r.take(), "");
}

TEST(TouchGestures, TwoTouchesAreAPinchAndNeitherIsATapEvenAfterTheOtherIsLifted) {
    Reader r(PictureBoard::Verdict::Repeat);
    r.gestures.began(1, {100, 100}, 0.0);
    r.gestures.began(2, {200, 100}, 0.0);
    r.gestures.moved(2, {300, 100});
    EXPECT_EQ(r.take(), "pinch 2.00 | drag");
    r.gestures.ended(2, {300, 100}, 0.1);
    r.gestures.ended(1, {100, 100}, 0.2);
    EXPECT_EQ(r.take(), "");

    // A pinch that starts off the board zooms nothing, but is no tap either.
    r.gestures.began(1, {1100, 100}, 1.0);
    r.gestures.began(2, {1200, 100}, 1.0);
    r.gestures.moved(2, {1300, 100});
    r.gestures.ended(1, {1100, 100}, 1.1);
    r.gestures.ended(2, {1300, 100}, 1.1);
    EXPECT_EQ(r.take(), "");

    // One finger on the board is enough, whichever of the two lands first.
    for (const auto& [first, second] :
         {std::pair{Vec2{950, 100}, Vec2{1050, 100}}, {{1050, 100}, {950, 100}}}) {
        r.gestures.began(1, first, 2.0);
        r.gestures.began(2, second, 2.0);
        r.gestures.moved(2, second + (second - first));
        r.gestures.ended(1, first, 2.1);
        r.gestures.ended(2, second + (second - first), 2.1);
        EXPECT_EQ(r.take(), "pinch 2.00 | drag") << first.x;
    }
}

TEST(TouchGestures, AMissWaitsOutTheDoubleTapTimeAndASecondTapMakesItADoubleTap) {
    Reader r;
    tap(r.gestures, 0, {100, 100}, 0.0);
    EXPECT_EQ(r.take(), "hold");
    r.gestures.expire();
    EXPECT_EQ(r.take(), "tap 100,100");

    // A second tap near it, in time: a double tap, and the miss is never judged.
    tap(r.gestures, 0, {100, 100}, 1.0);
    tap(r.gestures, 0, {130, 120}, 1.2);
    EXPECT_EQ(r.take(), "hold | double 130,120");
    r.gestures.expire();
    EXPECT_EQ(r.take(), "");

    // Too late, or too far: the held miss is judged first, and the new tap is a tap of its own.
    const struct {
        Vec2 second;
        double at;
    } notDouble[] = {{{100, 100}, 2.4}, {{200, 100}, 2.2}};
    double t = 2.0;
    for (const auto& c : notDouble) {
        tap(r.gestures, 0, {100, 100}, t);
        tap(r.gestures, 0, c.second, t + (c.at - 2.0));
        std::ostringstream want;
        want << "hold | tap 100,100 | hold";
        EXPECT_EQ(r.take(), want.str()) << c.second.x << " at " << c.at;
        r.gestures.expire();
        r.take();
        t += 10.0;
    }

    // The second touch of a double tap that drags instead: the first was a tap after all.
    tap(r.gestures, 0, {100, 100}, 50.0);
    r.gestures.began(0, {100, 100}, 50.2);
    r.gestures.expire();
    EXPECT_EQ(r.take(), "hold") << "the second touch is down: it settles the first";
    r.gestures.moved(0, {100, 150});
    EXPECT_EQ(r.take(), "tap 100,100 | drag");
}

TEST(TouchGestures, FindsAreJudgedAtOnceAndAQuickSecondFindIsNoDoubleTap) {
    Reader r;
    tap(r.gestures, 0, {100, 500}, 0.0);
    tap(r.gestures, 0, {110, 520}, 0.1);
    EXPECT_EQ(r.take(), "tap 100,500 | tap 110,520");
    // A miss after a find, in time and near: the double tap.
    tap(r.gestures, 0, {100, 480}, 0.2);
    EXPECT_EQ(r.take(), "double 100,480");
    // Taps off the board are never held.
    tap(r.gestures, 0, {1100, 100}, 5.0);
    EXPECT_EQ(r.take(), "tap 1100,100");
}

TEST(TouchGestures, ATouchUnderWayWhenAHeldTapResetsTheReaderIsDropped) {
    struct Case {
        const char* name;
        // The second touch, begun 0.1 s after the held miss at (10, 10): where it begins and ends.
        Vec2 began;
        Vec2 ended;
    };
    const Case cases[] = {
        {"a far tap releases the held one as it begins", {300, 10}, {300, 10}},
        {"a near second tap that drags releases it as it moves", {20, 10}, {120, 10}},
        {"a near second tap that would find releases it as it ends", {20, 510}, {20, 510}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r;
        r.resetOnTap = true;
        tap(r.gestures, 0, {10, 10}, 0.0);
        EXPECT_EQ(r.take(), "hold");
        r.gestures.began(1, c.began, 0.1);
        r.gestures.moved(1, c.ended);
        r.gestures.ended(1, c.ended, 0.15);
        EXPECT_EQ(r.take(), "tap 10,10");
        EXPECT_FALSE(r.gestures.isHolding());
        r.gestures.expire();
        EXPECT_EQ(r.take(), "");
    }
}

} // namespace
