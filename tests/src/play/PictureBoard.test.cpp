#include "play/PictureBoard.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using spotdiff::play::PictureBoard;
using stage::Vec2;
using Verdict = PictureBoard::Verdict;

TEST(PictureBoardJudge, FindsRepeatsAndMissesByTheTouchArea) {
    const std::vector<Vec2> remaining{{0, 0}, {60, 0}, {-200, -150}};
    const std::vector<Vec2> found{{200, 200}};
    const struct {
        Vec2 touch;
        Verdict verdict;
        std::size_t index;
    } cases[] = {
        {{0, 0}, Verdict::Found, 0},
        {{39, -39}, Verdict::Found, 0},
        // Both of the first two are in range: the one listed first wins.
        {{30, 0}, Verdict::Found, 0},
        {{41, 0}, Verdict::Found, 1},
        {{-160, -150}, Verdict::Miss, 0},
        {{-200, -110}, Verdict::Miss, 0},
        {{-239, -189}, Verdict::Found, 2},
        {{200, 200}, Verdict::Repeat, 0},
        {{239, 161}, Verdict::Repeat, 0},
        {{240, 200}, Verdict::Miss, 0},
        {{100, 100}, Verdict::Miss, 0},
    };
    for (const auto& c : cases) {
        const PictureBoard::Judgement j = PictureBoard::judge(c.touch, remaining, found);
        EXPECT_EQ(j.verdict, c.verdict) << c.touch.x << "," << c.touch.y;
        if (c.verdict == Verdict::Found) {
            EXPECT_EQ(j.index, c.index) << c.touch.x << "," << c.touch.y;
        }
    }
}

TEST(PictureBoardJudge, WithNothingLeftEveryTouchIsAMissEvenOnAFoundOne) {
    const std::vector<Vec2> found{{0, 0}, {100, 100}};
    EXPECT_EQ(PictureBoard::judge({0, 0}, {}, found).verdict, Verdict::Miss);
    EXPECT_EQ(PictureBoard::judge({0, 0}, {{300, 300}}, found).verdict, Verdict::Repeat);
}

} // namespace
