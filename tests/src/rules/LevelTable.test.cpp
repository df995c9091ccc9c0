/*
 * Checks how level records are read from JSON and how a touch area decides whether a point is
 * inside. Small JSON texts are built by element and given to LevelTable::parse in both modes.
 * Strict returns no levels once anything is wrong, while Lenient leaves out the bad element, keeps
 * the others and lists the fault.
 */
#include "rules/LevelTable.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using spotdiff::rules::LevelTable;
using spotdiff::rules::Position;
using spotdiff::rules::TouchArea;
using Mode = LevelTable::Mode;

// One element: level 1, picture 1, pos1 at (10, 20) with `extra` keys added, the other pairs empty.
std::string element(const std::string& extra = "", int level = 1) {
    std::string out =
        "{\"level\":" + std::to_string(level) + ",\"pic_id\":1,\"pos1_x\":10,\"pos1_y\":20" + extra;
    // The coordinates 1000, 1000 mark a pair as unused: the tests below expect one position from a
    // record that carries eight pairs.
    for (int i = 2; i <= 8; ++i) {
        out += ",\"pos" + std::to_string(i) + "_x\":1000,\"pos" + std::to_string(i) + "_y\":1000";
    }
    return out + "}";
}

// The distance has to be below half the size on both axes. For 81 x 41 the halves are 40.5 and
// 20.5, so 40.4 is inside and 40.5 is not; halving in whole numbers would give 40 and wrongly shut
// out 40.4.
TEST(TouchArea, IsStrictlyInsideItsSizeCentredOnThePosition) {
    const struct {
        TouchArea area;
        float dx, dy;
        bool inside;
    } cases[] = {
        {{}, 39.9f, -39.9f, true},      {{}, 40.f, 0.f, false},        {{}, 0.f, -40.f, false},
        {{81, 41}, 40.4f, 20.4f, true}, {{81, 41}, 40.5f, 0.f, false}, {{200, 60}, -99.f, 29.f, true},
        {{200, 60}, 0.f, 30.f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.area.contains(c.dx, c.dy), c.inside)
            << c.area.width << "x" << c.area.height << " at " << c.dx << "," << c.dy;
    }
}

TEST(LevelTable, TouchSizesAreReadBesideTheirPairAndDefaultWithout) {
    const std::string json = "[" + element(",\"pos1_w\":200,\"pos1_h\":60") + "," + element("", 2) + "]";
    for (const Mode mode : {Mode::Strict, Mode::Lenient}) {
        const auto table = LevelTable::parse(json, mode);
        ASSERT_TRUE(table.ok());
        ASSERT_EQ(table.levels.size(), 2u);
        EXPECT_EQ(table.levels[0].positions, (std::vector<Position>{{1, 10, 20, {200, 60}}}));
        // A pair without size keys gets 80 x 80, which is the reach of 40 to each side.
        EXPECT_EQ(table.levels[1].positions, (std::vector<Position>{{1, 10, 20, {80, 80}}}));
    }
}

// The two modes count differently: the bad entry is the second of three, which Strict calls record
// 2 and Lenient calls element 1.
TEST(LevelTable, StrictRefusesTheTableAtItsFirstFaultLenientSkipsTheElement) {
    const struct {
        const char* what;
        std::string bad;
        const char* strict;
        const char* lenient;
    } cases[] = {
        {"not an object", "7", "record 2 is not an object", "element 1 is not an object; element skipped"},
        {"missing key", "{\"level\":2}", "record 2: \"pic_id\" is missing or not an integer",
         "element 1 has no \"pic_id\"; element skipped"},
        {"fraction", element(",\"pos1_w\":80.5"), "record 2: \"pos1_w\" is not a touch size from 40 to 590",
         "element 1: \"pos1_w\" is not a touch size from 40 to 590; element skipped"},
        {"too small", element(",\"pos1_h\":39"), "\"pos1_h\" is not a touch size from 40 to 550",
         "\"pos1_h\" is not a touch size from 40 to 550"},
        {"taller than the picture", element(",\"pos1_h\":551"), "\"pos1_h\" is not a touch size",
         "\"pos1_h\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad entry stands between two good ones. Strict has to drop even the good one before
        // it, and Lenient has to go on to level 3 after it.
        const std::string json = "[" + element() + "," + c.bad + "," + element("", 3) + "]";
        const auto strict = LevelTable::parse(json, Mode::Strict);
        EXPECT_TRUE(strict.levels.empty());
        ASSERT_EQ(strict.faults.size(), 1u);
        EXPECT_NE(strict.faults[0].find(c.strict), std::string::npos) << strict.faults[0];
        const auto lenient = LevelTable::parse(json, Mode::Lenient);
        ASSERT_EQ(lenient.levels.size(), 2u);
        EXPECT_EQ(lenient.levels[1].level, 3);
        ASSERT_EQ(lenient.faults.size(), 1u);
        EXPECT_NE(lenient.faults[0].find(c.lenient), std::string::npos) << lenient.faults[0];
    }
}

TEST(LevelTable, DeepNestingAndOversizedTextsAreFaultsNotCrashes) {
    const std::string deep = "[" + std::string(300000, '[') + std::string(300000, ']') + "]";
    const std::string unclosed(300000, '{');
    // The spaces alone fill the allowed 1048576 bytes, so the element and the brackets push the
    // text over the limit although it is valid JSON.
    const std::string huge = "[" + element() + std::string(LevelTable::kMaxBytes, ' ') + "]";
    for (const Mode mode : {Mode::Strict, Mode::Lenient}) {
        // A parser that calls itself for each bracket could run out of stack at this depth. Both
        // modes have to return a fault instead.
        EXPECT_FALSE(LevelTable::parse(deep, mode).ok());
        EXPECT_FALSE(LevelTable::parse(unclosed, mode).parseError.empty());
        const auto tooBig = LevelTable::parse(huge, mode);
        EXPECT_TRUE(tooBig.levels.empty());
        ASSERT_EQ(tooBig.faults.size(), 1u);
        EXPECT_NE(tooBig.faults[0].find("more than the 1048576 allowed"), std::string::npos)
            << tooBig.faults[0];
    }
}

} // namespace
