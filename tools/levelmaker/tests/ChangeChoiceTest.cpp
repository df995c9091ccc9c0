#include "ChangeChoice.hpp"
#include "LevelMaker.hpp"

#include <gtest/gtest.h>

#include <set>

using levelmaker::LevelMaker;
using levelmaker::changes::Candidate;
using levelmaker::changes::ChangeChoice;
using levelmaker::changes::Difficulty;
using levelmaker::changes::EditKind;

namespace {

// A candidate of an 80 x 80 touch area centred at (x, y), its edit the 40 x 40 square in the middle.
Candidate at(int x, int y, double difficulty, EditKind kind = EditKind::Recolour) {
    Candidate c;
    c.edit.kind = kind;
    c.edit.area = cv::Rect(x - 20, y - 20, 40, 40);
    c.edit.changed = c.edit.area;
    c.area = {x, y, 80, 80};
    c.difficulty = difficulty;
    return c;
}

std::vector<std::size_t> choose(const std::vector<Candidate>& candidates, std::size_t count,
                                Difficulty level) {
    std::vector<bool> used(candidates.size(), false);
    std::vector<std::size_t> chosen;
    ChangeChoice::choose(candidates, used, chosen, count, level);
    return chosen;
}

} // namespace

TEST(ChangeChoiceTest, TakesTheLevelsBandFirstThenTheNearestOutsideIt) {
    // A grid of places, each with a difficulty from 0.2 to 3.7; no two places overlap.
    std::vector<Candidate> candidates;
    const double difficulties[] = {0.2, 3.7, 1.9, 0.9, 2.9, 1.6, 3.1, 1.2, 2.2, 0.5, 2.6, 3.4};
    for (int i = 0; i < 12; ++i) {
        candidates.push_back(at(70 + (i % 4) * 150, 70 + (i / 4) * 200, difficulties[i]));
    }
    struct Case {
        Difficulty level;
        std::size_t count;
        std::multiset<double> expected;
    };
    const Case cases[] = {
        {Difficulty::Easy, 4, {0.2, 0.5, 0.9, 1.2}},
        {Difficulty::Medium, 3, {1.6, 1.9, 2.2}},
        {Difficulty::Hard, 5, {2.6, 2.9, 3.1, 3.4, 3.7}},
        // Too few in the band: the nearest beside it, towards the neighbouring band.
        {Difficulty::Easy, 6, {0.2, 0.5, 0.9, 1.2, 1.6, 1.9}},
        {Difficulty::Hard, 7, {2.6, 2.9, 3.1, 3.4, 3.7, 2.2, 1.9}},
        {Difficulty::Medium, 5, {1.6, 1.9, 2.2, 1.2, 2.6}},
    };
    for (const Case& c : cases) {
        std::multiset<double> got;
        for (std::size_t i : choose(candidates, c.count, c.level)) {
            got.insert(candidates[i].difficulty);
        }
        EXPECT_EQ(got, c.expected) << levelmaker::changes::difficultyName(c.level) << " x " << c.count;
    }
}

TEST(ChangeChoiceTest, SpreadsOverThePictureWithAreasApartAndMixesKinds) {
    // Eight recolourings crowded into the top-left corner, one recolouring and one removal in each of the
    // three other quarters; all equally hard.
    std::vector<Candidate> candidates;
    for (int i = 0; i < 8; ++i) {
        candidates.push_back(at(60 + (i % 4) * 30, 60 + (i / 4) * 100, 2.0));
    }
    for (const cv::Point p : {cv::Point(440, 80), cv::Point(120, 420), cv::Point(450, 430)}) {
        candidates.push_back(at(p.x, p.y, 2.0));
        candidates.push_back(at(p.x + 10, p.y + 10, 2.0, EditKind::Remove));
    }
    const auto chosen = choose(candidates, 4, Difficulty::Medium);
    ASSERT_EQ(chosen.size(), 4u);
    std::set<int> quarters;
    int removals = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const auto& a = candidates[chosen[i]].area;
        quarters.insert((a.cx >= LevelMaker::kWidth / 2 ? 1 : 0) + (a.cy >= LevelMaker::kHeight / 2 ? 2 : 0));
        removals += candidates[chosen[i]].edit.kind == EditKind::Remove ? 1 : 0;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(a.overlaps(candidates[chosen[j]].area)) << i << " and " << j;
        }
    }
    EXPECT_EQ(quarters.size(), 4u);
    EXPECT_GE(removals, 1);
    EXPECT_LE(removals, 3);
    // Overlapping candidates are never taken together, however many are asked for.
    EXPECT_EQ(choose(candidates, 8, Difficulty::Medium).size(), 7u);
}
