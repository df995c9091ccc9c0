/*
 * Checks the level checker in two ways. The fixture tests edit the generated table in memory,
 * write it to a scratch root with check(), run the whole checker there and search the report's
 * text for the expected fault. The other tests call checkPair() and checkGeometry() directly with
 * entries and pictures made in code, which pins down single limits to the pixel. The fixture needs
 * the built assets; the direct tests do not.
 */
#include "LevelChecker.hpp"
#include "ReportText.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using levelcheck::CheckReport;
using levelcheck::LevelChecker;
using levelcheck::testing::joined;
using levelcheck::testing::readText;
using levelcheck::testing::writeText;

namespace {

// A scratch asset root holding a copy of the generated table and pictures, to be broken on purpose.
class LevelCheckerTest : public ::testing::Test {
public:
    // Must be repeatable, since TableFaultsAreNamed calls it again for each case: it deletes the
    // previous root and parses the table anew, which drops earlier edits.
    void SetUp() override {
        m_source = SPOTDIFF_ASSET_ROOT;
        ASSERT_TRUE(fs::exists(m_source / "level" / "LevelPos.json")) << "build the assets first";
        // The test's name and the process id keep tests that run at the same time in different
        // processes out of each other's folder.
        m_root =
            fs::temp_directory_path() /
            ("levelcheck-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "level");
        // A link saves copying all pictures, but anything written through it would change the
        // built assets. A test that alters pictures has to replace the link with a real copy
        // first.
        fs::create_directory_symlink(m_source / "pic", m_root / "pic");
        m_table.Parse(readText(m_source / "level" / "LevelPos.json").c_str());
        ASSERT_TRUE(m_table.IsArray());
    }
    // remove_all deletes the pic link itself and does not follow it, so the built pictures stay.
    void TearDown() override { fs::remove_all(m_root); }

    // Takes the level number, counted from 1, and relies on the records being in level order. The
    // reference points into m_table, so an edit made through it is what check() writes.
    rapidjson::Value& level(int n) { return m_table[static_cast<rapidjson::SizeType>(n - 1)]; }
    std::string pic(int n) { return std::to_string(level(n)["pic_id"].GetInt()); }

    // Overwrites the scratch table with m_table before running, so a table file written by hand
    // would be lost here. Pictures are left as the test arranged them.
    CheckReport check() {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        m_table.Accept(writer);
        writeText(m_root / "level" / "LevelPos.json", buffer.GetString());
        return LevelChecker(m_root.string()).run();
    }

    // The built assets, shared by all tests and only to be read.
    fs::path m_source;
    fs::path m_root;
    // Edits here reach the checker only through check().
    rapidjson::Document m_table;
};

TEST_F(LevelCheckerTest, GeneratedAssetsPass) {
    const auto report = check();
    EXPECT_TRUE(report.ok()) << joined(report);
    ASSERT_EQ(report.lines.size(), 60u);
    // The 18 members are the level, the picture id and an x and a y for each of 8 slots: 2 + 8 *
    // 2. Slots that a level does not use are still present.
    const int count = static_cast<int>(level(1).MemberCount());
    EXPECT_EQ(count, 18);
    // rfind with a start of 0 can match only at the front, so comparing with 0 tests for a prefix.
    EXPECT_EQ(report.lines.front().rfind("level 1 pic " + pic(1) + ": ", 0), 0u) << report.lines.front();
    EXPECT_NE(report.lines.back().find(" differences ok"), std::string::npos);
}

// Later levels are harder overall: their differences are smaller and subtler (each one still above the
// visibility margin, or the report would not be ok).
TEST_F(LevelCheckerTest, DifficultyRisesWithTheLevel) {
    const auto report = check();
    ASSERT_EQ(report.measures.size(), 60u);
    // Asks for a trend and not a strict order, so single levels may be easier than the one before.
    EXPECT_GT(levelcheck::DifficultyTable::rankCorrelation(report.measures), 0.6);
    EXPECT_GT(levelcheck::DifficultyTable::meanDifficulty(report.measures, 41, 60),
              levelcheck::DifficultyTable::meanDifficulty(report.measures, 1, 20) + 0.5);
    for (const auto& l : report.measures) {
        // Integer division makes the count rise in steps: level 13 gives 48 / 50 = 0 and so 4
        // differences, level 14 gives 52 / 50 = 1 and so 5. Level 51 is the first with 8, and
        // level 60 stays there.
        EXPECT_EQ(l.differences.size(), static_cast<std::size_t>(std::min(8, 4 + (l.level - 1) * 4 / 50)))
            << "level " << l.level;
    }
}

// Any caller of checkPair gets the visibility check: a red/green swap that deuteranopes cannot see and
// protanopes barely see fails the pair, by name, even though the plain pixel checks pass.
TEST(LevelCheckerPairTest, DifferenceFaintToOneVisionFailsThePair) {
    using Colour = std::array<std::uint8_t, 3>;
    // A position is a slot number, then x and y from the picture's centre with y pointing up. The
    // four lie far enough apart that the visibility of slot 2 is the only thing to complain about.
    const levelcheck::LevelEntry entry{
        1, 1, {{1, -150, 100}, {2, 150, 100}, {3, -150, -100}, {4, 150, -100}}};
    auto picture = [&](bool bottom) {
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < LevelChecker::kHeight; ++y) {
            for (int x = 0; x < LevelChecker::kWidth; ++x) {
                Colour c = {200, 200, 200};
                for (const auto& p : entry.positions) {
                    // Turns centre coordinates into pixels from the top-left: position 2 at (150,
                    // 100) becomes (150 + 295, 275 - 100) = (445, 175), the pixel that the message
                    // below must name. The squares are 49 pixels wide.
                    if (std::abs(x - (p.x + 295)) < 25 && std::abs(y - (275 - p.y)) < 25) {
                        // Slot 2 swaps red for the olive a deuteranope sees as the same colour; the others
                        // turn a dark blue square light.
                        c = p.slot == 2 ? (bottom ? Colour{124, 148, 48} : Colour{220, 80, 60})
                                        : (bottom ? Colour{240, 240, 250} : Colour{40, 40, 120});
                    }
                }
                rgb.insert(rgb.end(), c.begin(), c.end());
            }
        }
        return levelcheck::JpegImage::fromRgb(LevelChecker::kWidth, LevelChecker::kHeight, std::move(rgb));
    };
    std::vector<std::string> errors;
    std::vector<levelcheck::Difference> measured;
    EXPECT_FALSE(LevelChecker::checkPair(entry, picture(false), picture(true), errors, measured));
    // Exactly one error: the three dark squares that turn light pass, and slot 2 is reported for
    // one vision only.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(
                  "level 1 pic 1: position 2 (x 150, y 100: pixel 445, 175 from the top-left) is too faint "
                  "under deuteranopia",
                  0),
              0u)
        << errors[0];
    // A player's pack notes it instead, and the pair passes.
    std::vector<std::string> packErrors;
    // Handing over a warnings list is what turns the faint difference from an error into a note;
    // the entry and the pictures are the same as before.
    std::vector<std::string> warnings;
    EXPECT_TRUE(
        LevelChecker::checkPair(entry, picture(false), picture(true), packErrors, measured, &warnings));
    EXPECT_TRUE(packErrors.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("too faint under deuteranopia"), std::string::npos);
    // The same vector went through both calls, so four entries also mean that the results of two
    // calls do not pile up.
    ASSERT_EQ(measured.size(), 4u);
    // Results follow the order of the entry's positions, so index 1 is slot 2.
    EXPECT_TRUE(measured[1].visible(levelcheck::Vision::Normal));
    EXPECT_EQ(measured[1].weakest(), levelcheck::Vision::Deuteranopia);

    // The form without a list of measures must find the same faults in the same words.
    std::vector<std::string> again;
    EXPECT_FALSE(LevelChecker::checkPair(entry, picture(false), picture(true), again));
    EXPECT_EQ(again, errors);
}

// Cases come in pairs around a limit. A 200 px wide area at x -190 starts at pixel 295 - 190 - 100
// = 5 and passes, at -191 it starts at 4 and fails. A default square reaches 40 px from its
// centre, so beside a wide area that ends at 100 a centre at 150 leaves a gap of 10, and one at
// 149 only 9.
TEST(LevelCheckerGeometryTest, TouchAreasLieInsideThePictureAndApart) {
    using P = levelcheck::Position;
    const struct {
        const char* what;
        std::vector<P> positions;
        const char* fault; // "" when the level passes
    } cases[] = {
        {"default squares 90 apart", {{1, 0, 0}, {2, 90, 0}}, ""},
        {"default squares 89 apart", {{1, 0, 0}, {2, 89, 0}}, "is closer than 90 px to position 1"},
        {"wide area 5 px inside", {{1, -190, 0, {200, 60}}}, ""},
        {"wide area 4 px inside", {{1, -191, 0, {200, 60}}}, "touch area of 200 x 60 comes closer than 5 px"},
        {"tall area at the bottom", {{1, 0, -221, {60, 100}}}, "comes closer than 5 px"},
        {"beside a wide area", {{1, 0, 0, {200, 60}}, {2, 150, 0}}, ""},
        {"overlapping a wide area",
         {{1, 0, 0, {200, 60}}, {2, 149, 0}},
         "touch area overlaps or comes within 10 px"},
        {"below a wide area", {{1, 0, 0, {200, 60}}, {2, 0, 80}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // The last argument lets levels with one or two positions through; with the built-in
        // minimum of 4 these cases would fail on their count.
        const bool ok = LevelChecker::checkGeometry({1, 1, c.positions}, errors, 1);
        EXPECT_EQ(ok, *c.fault == '\0');
        if (!ok) {
            // One bad layout must give one message, not a second one for the same pair or edge.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        }
    }
}

// A change wider than the default square passes only with a touch area that covers it.
TEST(LevelCheckerPairTest, AChangeIsProvenInsideItsOwnTouchArea) {
    auto picture = [](bool bottom) {
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < LevelChecker::kHeight; ++y) {
            for (int x = 0; x < LevelChecker::kWidth; ++x) {
                // The bar spans x 206 to 384 and y 256 to 294. It fits in an area of 200 x 60
                // around the centre, but sticks out about 50 px on either side of a default
                // square.
                const bool bar = std::abs(x - 295) < 90 && std::abs(y - 275) < 20;
                const std::uint8_t v = bar ? (bottom ? 240 : 30) : 200;
                rgb.insert(rgb.end(), {v, v, static_cast<std::uint8_t>(bar ? 100 : 200)});
            }
        }
        return levelcheck::JpegImage::fromRgb(LevelChecker::kWidth, LevelChecker::kHeight, std::move(rgb));
    };
    const auto top = picture(false);
    const auto bottom = picture(true);
    std::vector<std::string> errors;
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on the empty list of a passing run.
    EXPECT_TRUE(LevelChecker::checkPair({1, 1, {{1, 0, 0, {200, 60}}}}, top, bottom, errors))
        << errors.front();
    errors.clear();
    EXPECT_FALSE(LevelChecker::checkPair({1, 1, {{1, 0, 0}}}, top, bottom, errors));
    // Has to stop the test when the list is empty, because back() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("differ outside every listed square"), std::string::npos) << errors.back();
}

TEST_F(LevelCheckerTest, TableFaultsAreNamed) {
    struct Case {
        const char* name;
        std::function<void(LevelCheckerTest&)> breakIt;
        // A function and not a fixed text, because the picture ids come from the generated table.
        // It is called after the table was broken, so pic() returns the edited id.
        std::function<std::string(LevelCheckerTest&)> expected;
    };
    // An x of 1000 marks a slot as unused: level 1 has 4 positions, so clearing one leaves the 3
    // that the message names. An x of -251 puts a centre at pixel 44, one short of the 45
    // required, and a shift of 85 px stays under the 90 required between centres.
    const Case cases[] = {
        {"position moved off its difference",
         [](LevelCheckerTest& t) { t.level(60)["pos1_x"].SetInt(t.level(60)["pos1_x"].GetInt() + 45); },
         [](LevelCheckerTest& t) { return "level 60 pic " + t.pic(60) + ": the pictures differ outside"; }},
        {"difference left out of the table", [](LevelCheckerTest& t) { t.level(60)["pos8_x"].SetInt(1000); },
         [](LevelCheckerTest& t) { return "level 60 pic " + t.pic(60) + ": the pictures differ outside"; }},
        {"too few positions", [](LevelCheckerTest& t) { t.level(1)["pos1_x"].SetInt(1000); },
         [](LevelCheckerTest& t) { return "level 1 pic " + t.pic(1) + ": 3 positions, expected 4 to 8"; }},
        {"centre near the edge", [](LevelCheckerTest& t) { t.level(60)["pos3_x"].SetInt(-251); },
         [](LevelCheckerTest&) { return std::string("is closer than 45 px to the picture's edge"); }},
        {"centres too close",
         [](LevelCheckerTest& t) {
             // Moves position 2 close to position 1 along both axes. The expected text asks only
             // for a fault that names position 2, whichever rule reports it.
             t.level(60)["pos2_x"].SetInt(t.level(60)["pos1_x"].GetInt() + 60);
             t.level(60)["pos2_y"].SetInt(t.level(60)["pos1_y"].GetInt() - 60);
         },
         [](LevelCheckerTest&) { return std::string("position 2 (x "); }},
        {"centres too close, reported as such",
         [](LevelCheckerTest& t) {
             t.level(60)["pos2_x"].SetInt(t.level(60)["pos1_x"].GetInt() - 85);
             t.level(60)["pos2_y"].SetInt(t.level(60)["pos1_y"].GetInt());
         },
         [](LevelCheckerTest&) { return std::string("is closer than 90 px to position 1"); }},
        {"picture used twice",
         [](LevelCheckerTest& t) { t.level(2)["pic_id"].SetInt(t.level(1)["pic_id"].GetInt()); },
         [](LevelCheckerTest& t) { return "picture id " + t.pic(1) + " is used by another level"; }},
        {"level missing", [](LevelCheckerTest& t) { t.m_table.PopBack(); },
         [](LevelCheckerTest&) { return std::string("level table has 59 records, expected 60"); }},
        {"key missing", [](LevelCheckerTest& t) { t.level(5).RemoveMember("pos3_y"); },
         [](LevelCheckerTest&) { return std::string("record 5: \"pos3_y\" is missing or not an integer"); }},
        {"not an integer", [](LevelCheckerTest& t) { t.level(7)["pic_id"].SetString("seven"); },
         [](LevelCheckerTest&) { return std::string("record 7: \"pic_id\" is missing or not an integer"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has called this once already; calling it again gives each case an unbroken
        // table, so faults do not add up.
        SetUp();
        c.breakIt(*this);
        const auto report = check();
        EXPECT_FALSE(report.ok());
        EXPECT_NE(joined(report).find(c.expected(*this)), std::string::npos) << joined(report);
    }
}

TEST_F(LevelCheckerTest, BrokenTableTextIsAnErrorNotACrash) {
    // Nothing at all, text cut off in the middle, valid JSON that is not an array, and an array of
    // things that are not records.
    for (const char* text : {"", "[{\"level\": 1,", "{\"level\": 1}", "[1, 2]"}) {
        // Written directly, because check() would replace the text with the sound table.
        writeText(m_root / "level" / "LevelPos.json", text);
        const auto report = LevelChecker(m_root.string()).run();
        EXPECT_FALSE(report.ok()) << text;
        EXPECT_NE(joined(report).find("level table"), std::string::npos) << joined(report);
    }
}

TEST_F(LevelCheckerTest, PictureFaultsAreNamed) {
    const std::string top = "1-" + pic(10) + ".jpg";
    const std::string bottom = "1-" + pic(10) + "a.jpg";
    const std::string where = "level 10 pic " + pic(10) + ": ";
    // Removes only the link, then puts a real copy in its place. This has to come before the first
    // overwrite, which would otherwise go through the link into the built assets.
    fs::remove(m_root / "pic");
    fs::copy(m_source / "pic", m_root / "pic");

    // A pair that does not differ at all: every listed square lacks its difference.
    fs::copy_file(m_source / "pic" / top, m_root / "pic" / bottom, fs::copy_options::overwrite_existing);
    auto report = check();
    EXPECT_NE(joined(report).find(where + "position "), std::string::npos) << joined(report);
    EXPECT_NE(joined(report).find("has no clear difference in its square"), std::string::npos);

    // The bottom picture of another pair: differences everywhere.
    fs::copy_file(m_source / "pic" / ("1-" + pic(11) + "a.jpg"), m_root / "pic" / bottom,
                  fs::copy_options::overwrite_existing);
    EXPECT_NE(joined(check()).find(where + "the pictures differ outside"), std::string::npos);

    // Read from the built assets, so the cut is made from a whole picture. The first third keeps
    // the start of a JPEG but lacks most of its image data.
    const std::string data = readText(m_source / "pic" / top);
    writeText(m_root / "pic" / top, data.substr(0, data.size() / 3));
    EXPECT_NE(joined(check()).find(where + (m_root / "pic" / top).string() + " is not a readable JPEG"),
              std::string::npos)
        << joined(check());

    fs::remove(m_root / "pic" / top);
    EXPECT_NE(joined(check()).find(where + "cannot open"), std::string::npos);
}

} // namespace
