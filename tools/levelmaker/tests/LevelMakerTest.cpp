/*
 * Runs the level maker on real folders and checks what it reports and what it leaves on disk. A
 * test describes pairs of pictures as lists of changes, SamplePainter or writeJpeg paints them
 * into the pairs folder, and LevelMaker::make turns that folder into a pack. The outcome is judged
 * by reading LevelPos.json, running PackChecker or comparing stored pictures, with fitted giving
 * the expected place of a change in the 590 x 550 frame. Tests that call make more than once build
 * on what the earlier call left in the pack folder, so their steps must keep their order.
 */
#include "LevelMaker.hpp"
#include "JpegImage.hpp"
#include "JpegWriter.hpp"
#include "LevelTable.hpp"
#include "PackChecker.hpp"
#include "SamplePainter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using assetgen::Rgb;
using levelmaker::LevelMaker;
using levelmaker::SampleChange;
using levelmaker::SampleEdit;
using levelmaker::SampleObject;
using levelmaker::SamplePainter;
using levelmaker::SamplePair;
using levelmaker::SampleShape;

namespace {

const Rgb kRed = Rgb::hex(0xE2463A);
const Rgb kBlue = Rgb::hex(0x3F6FD8);
const Rgb kYellow = Rgb::hex(0xF6C945);

// Position is a fraction of the picture's width and height, the radius a fraction of its height
// alone. In a 590 x 550 picture the default 0.04 is a disc of 22 px radius.
SampleChange recolour(double x, double y, double r = 0.04, Rgb to = kBlue) {
    return {SampleEdit::Recoloured, {SampleShape::Disc, x, y, r, kRed}, to, 0};
}

// The box an object of the original picture covers after the fit to 590 x 550, in picture pixels.
struct FittedBox {
    double left, top, right, bottom;
};

// Works out the expected place independently of the maker, so a mistake in the maker's own fit
// cannot hide. The larger of the two scales fills the frame, and the overflow is cut evenly on
// both sides, which makes ox or oy negative. A 600 x 900 picture scales by 0.983 to 590 x 885, so
// oy is -167.5 and a change at y = 0.4 lands at 354 - 167.5 = 186.5.
FittedBox fitted(const SamplePair& pair, const SampleChange& c) {
    const double scale = std::max(590.0 / pair.width, 550.0 / pair.height);
    const double ox = (590 - pair.width * scale) / 2;
    const double oy = (550 - pair.height * scale) / 2;
    const SampleObject& o = c.object;
    // The larger of the old and new radius is taken, so the box holds the object as it looks in
    // either picture.
    const double r = std::max(o.r, c.newRadius) * pair.height * scale;
    const double x = o.x * pair.width * scale + ox;
    const double y = o.y * pair.height * scale + oy;
    return {x - r, y - r, x + r, y + r};
}

// Gives each test a folder of its own, with the pictures in pairs and the output in pack, and
// removes it afterwards.
class LevelMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together keep tests that run at the same time in separate
        // processes out of each other's folders.
        m_dir =
            fs::temp_directory_path() /
            ("levelmaker-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        // A run that crashed never reached TearDown, and its process id can come round again, so
        // leftovers go first.
        fs::remove_all(m_dir);
        // Only the input folder is made here. The pack folder does not exist yet, so the first
        // make of a test has to create it.
        fs::create_directories(m_pairs());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_pairs() const { return m_dir / "pairs"; }
    fs::path m_pack() const { return m_dir / "pack"; }

    // Writes the pair as JPEG files of the given qualities instead of PNG.
    void writeJpeg(const SamplePair& pair, int original, int changed) const {
        assetgen::JpegWriter(original).write((m_pairs() / (pair.name + ".jpg")).string(),
                                             SamplePainter::paint(pair, false));
        // The upper-case extension is on purpose: the maker has to match this file with the
        // lower-case .jpg of the original.
        assetgen::JpegWriter(changed).write((m_pairs() / (pair.name + "-changed.JPG")).string(),
                                            SamplePainter::paint(pair, true));
    }

    fs::path m_dir;
};

TEST_F(LevelMakerTest, FindsExactlyTheChangesOfPairsOfAnySizeEachInsideItsSquare) {
    // Odd sizes both ways: downscaled, upscaled, cut at the sides (wide) and at the top and bottom (tall).
    std::vector<SamplePair> pairs = SamplePainter::examples();
    // 413 x 385 has exactly the shape of the frame, so this pair is enlarged by 1.43 with nothing
    // cut off.
    pairs.push_back({"4-small", 413, 385, 0, 0, {}, {recolour(0.3, 0.3), recolour(0.7, 0.7, 0.05)}});
    pairs.push_back({"5-tall",
                     600,
                     900,
                     0,
                     0,
                     {},
                     {recolour(0.25, 0.4, 0.03),
                      recolour(0.7, 0.45, 0.03),
                      {SampleEdit::Missing, {SampleShape::Star, 0.5, 0.6, 0.03, kYellow}, {}, 0}}});
    // Scaled by 0.75 this picture is 751 px wide and loses about 80 px on each side. The change at
    // x = 0.15 still lies inside: its centre falls at 32 and its left edge near 13.
    pairs.push_back({"6-odd-jpeg",
                     1001,
                     733,
                     0,
                     0,
                     {},
                     {recolour(0.5, 0.5, 0.04),
                      recolour(0.15, 0.8, 0.035),
                      recolour(0.85, 0.2, 0.035),
                      // Blue, not yellow: a yellow square on the light ground is too faint for protanopes.
                      {SampleEdit::Added, {SampleShape::Square, 0.85, 0.8, 0.03, kBlue}, {}, 0}}});
    // Saved at different JPEG qualities, the two pictures differ by noise all over.
    SamplePair noisy = SamplePainter::examples()[2];
    // The example is already in the list under its own name, so the copy needs another one to get
    // its own files. The leading digits matter too: the maker sees a folder, not this vector, and
    // the loop below expects level i + 1 to be pairs[i].
    noisy.name = "7-noisy-jpeg";
    pairs.push_back(noisy);
    // The changed copy saved at a lower resolution; and two changes too close for two squares at their
    // middles, whose squares move apart.
    pairs.push_back({"8-resolution", 800, 600, 600, 450, {}, {recolour(0.5, 0.5)}});
    // The centres are 0.14 * 590 = 82.6 px apart and each disc has a radius of 16.5 px, so the
    // discs themselves leave a gap of about 50 px.
    pairs.push_back({"9-close", 590, 550, 0, 0, {}, {recolour(0.4, 0.5, 0.03), recolour(0.54, 0.5, 0.03)}});
    for (const auto& pair : pairs) {
        if (pair.name == "6-odd-jpeg") {
            writeJpeg(pair, 85, 85);
        } else if (pair.name == "7-noisy-jpeg") {
            writeJpeg(pair, 95, 55);
        } else {
            SamplePainter::writePng(pair, m_pairs().string());
        }
    }

    const auto report = LevelMaker::make(m_pairs().string(), m_pack().string(), "Test pack");
    ASSERT_TRUE(report.ok()) << ::testing::PrintToString(report.refusals)
                             << ::testing::PrintToString(report.errors);
    ASSERT_EQ(report.levels, static_cast<int>(pairs.size()));
    EXPECT_TRUE(levelcheck::PackChecker(m_pack().string()).run().ok());

    const auto table = levelcheck::LevelTable::load((m_pack() / "level" / "LevelPos.json").string());
    // The sizes have to agree before the loop indexes the table by the position of a pair.
    ASSERT_EQ(table.size(), pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(pairs[i].name);
        EXPECT_EQ(table[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(table[i].picId, static_cast<int>(i) + 1);
        ASSERT_EQ(table[i].positions.size(), pairs[i].changes.size());
        for (const SampleChange& change : pairs[i].changes) {
            const FittedBox box = fitted(pairs[i], change);
            const bool covered =
                std::any_of(table[i].positions.begin(), table[i].positions.end(), [&](const auto& p) {
                    // Stored positions count from the middle of the picture with y pointing up, so
                    // they are turned back into pixels from the top left corner. The position (0,
                    // 0) becomes (295, 275), and (-118, 55) becomes (177, 220).
                    const int cx = p.x + 295;
                    const int cy = 275 - p.y;
                    // Integer division drops the half pixel of an odd side, 61 giving 30, so the
                    // check is slightly stricter than the stored area.
                    const int hw = p.area.width / 2;
                    const int hh = p.area.height / 2;
                    return box.left >= cx - hw && box.right <= cx + hw && box.top >= cy - hh &&
                           box.bottom <= cy + hh;
                });
            EXPECT_TRUE(covered) << "change at " << (box.left + box.right) / 2 << ", "
                                 << (box.top + box.bottom) / 2;
        }
    }
}

// One pair the maker must refuse. The reason is a part of the expected message, while why only
// explains a failure to the reader of the test output.
struct RefusedCase {
    const char* why;
    SamplePair pair;
    const char* reason;
};

TEST_F(LevelMakerTest, RefusesPairsItCannotMakeFairAndKeepsTheRest) {
    // Differs from kRed by only 30, 12 and 5 in red, green and blue, a change that is there but
    // hard to see.
    const Rgb nearRed = Rgb::hex(0xC4523F);
    // The sizes are picked to cross one limit each. The "big" disc is 2 * 0.2 * 550 = 220 px
    // across, more than 190. The "close" discs are 99 px across with centres 118 px apart, so a
    // single area around both would have to be 217 px wide. The "edge" disc has its centre on the
    // left border, so half of it is outside the picture.
    const std::vector<RefusedCase> cases = {
        {"larger than a third of the picture",
         {"big", 590, 550, 0, 0, {}, {recolour(0.5, 0.5, 0.2)}},
         "is larger than a touch area may be; shrink it below 190 x 176 px"},
        {"nothing changed",
         {"same", 590, 550, 0, 0, {{SampleShape::Disc, 0.5, 0.5, 0.05, kRed}}, {}},
         "no difference"},
        {"too faint",
         {"faint", 590, 550, 0, 0, {}, {recolour(0.5, 0.5, 0.05, nearRed)}},
         "too faint to find"},
        {"another shape of the scene",
         {"shape", 800, 600, 800, 700, {}, {recolour(0.5, 0.5)}},
         "do not line up"},
        {"at the edge",
         {"edge", 590, 550, 0, 0, {}, {recolour(0.0, 0.5, 0.02)}},
         "too close to the picture's edge"},
        {"two large changes too close for two areas and too wide for one",
         {"close", 590, 550, 0, 0, {}, {recolour(0.3, 0.5, 0.09), recolour(0.5, 0.5, 0.09)}},
         "too close for two touch areas and too large together for one; move one"},
    };
    for (const auto& c : cases) {
        SamplePainter::writePng(c.pair, m_pairs().string());
    }
    // The name sorts after all the others, so a maker that works in name order reaches this pair
    // only after every refusal.
    const SamplePair good{"zz-good", 590, 550, 0, 0, {}, {recolour(0.5, 0.5)}};
    SamplePainter::writePng(good, m_pairs().string());
    // The file is no picture either, yet the missing partner is the reason the test expects to be
    // told.
    std::ofstream(m_pairs() / "lonely.png") << "not even a picture";
    std::ofstream(m_pairs() / "broken.png") << "not a PNG";
    std::ofstream(m_pairs() / "broken-changed.png") << "not a PNG";

    const auto report = LevelMaker::make(m_pairs().string(), m_pack().string(), "Refusals");
    EXPECT_FALSE(report.ok());
    // Refusals concern single pairs, errors the run as a whole. Bad pairs must not turn into
    // errors.
    EXPECT_TRUE(report.errors.empty()) << ::testing::PrintToString(report.errors);
    // Finds the message that starts with the pair's name. The colon belongs to the prefix so that
    // a longer name with the same beginning does not match. Without a match it returns an empty
    // string, in which the expected reason is not found, so the check fails instead of crashing.
    auto refusalOf = [&](const std::string& name) {
        const auto it = std::find_if(report.refusals.begin(), report.refusals.end(),
                                     [&](const std::string& r) { return r.rfind(name + ": ", 0) == 0; });
        return it == report.refusals.end() ? std::string() : *it;
    };
    for (const auto& c : cases) {
        EXPECT_NE(refusalOf(c.pair.name).find(c.reason), std::string::npos)
            << c.why << ": " << refusalOf(c.pair.name);
    }
    EXPECT_NE(refusalOf("lonely").find("no changed picture"), std::string::npos);
    EXPECT_NE(refusalOf("broken").find("not a readable PNG"), std::string::npos);
    // One refusal for each of the six cases plus lonely and broken. A second message for the same
    // pair would break the count.
    EXPECT_EQ(report.refusals.size(), cases.size() + 2);
    // The one fair pair is the pack's only level, and the pack holds nothing of the refused ones.
    ASSERT_EQ(report.levels, 1);
    EXPECT_TRUE(levelcheck::PackChecker(m_pack().string()).run().ok());
    // A level stores two pictures, so a third file would be left over from a refused pair.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_pack() / "pic"), fs::directory_iterator()), 2);
}

TEST_F(LevelMakerTest, AnOversizedChangeIsPutBackAndTheRestMakeTheLevel) {
    // One change far larger than a touch area beside two good ones: the level keeps the good two (and
    // is warned about for having fewer than three), the big one is put back with how to shrink it.
    const SamplePair pair{"big-and-two",
                          590,
                          550,
                          0,
                          0,
                          {},
                          {recolour(0.5, 0.5, 0.2), recolour(0.1, 0.12, 0.03), recolour(0.9, 0.88, 0.03)}};
    SamplePainter::writePng(pair, m_pairs().string());

    const auto report = LevelMaker::make(m_pairs().string(), m_pack().string(), "Oversized");
    // A change that is put back is no refusal, so the report still counts as ok.
    ASSERT_TRUE(report.ok()) << ::testing::PrintToString(report.refusals);
    ASSERT_EQ(report.levels, 1);
    const auto table = levelcheck::LevelTable::load((m_pack() / "level" / "LevelPos.json").string());
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].positions.size(), 2u);
    EXPECT_TRUE(levelcheck::PackChecker(m_pack().string()).run().ok());
    // Both texts must stand in the same line: what was done with the change and how its author can
    // keep it next time.
    const auto putBack =
        std::count_if(report.changes.begin(), report.changes.end(), [](const std::string& l) {
            return l.find("put back") != std::string::npos &&
                   l.find("shrink it below 190 x 176 px") != std::string::npos;
        });
    EXPECT_EQ(putBack, 1) << ::testing::PrintToString(report.changes);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("only 2 difference(s)"), std::string::npos);
}

TEST_F(LevelMakerTest, NineChangesMakeALevelOfTheEightMostVisible) {
    // Nine clear recolours, the middle one the smallest: the level keeps the other eight and the
    // middle one is put back, its place the original's in both stored pictures.
    std::vector<SampleChange> nine;
    // A grid of three by three with x at 0.15, 0.5 and 0.85 and y at 0.2, 0.5 and 0.8. Index 4 is
    // the middle one, with a radius of 11 px instead of 16.5, which makes it the one to drop.
    for (int i = 0; i < 9; ++i) {
        nine.push_back(recolour(0.15 + 0.35 * (i % 3), 0.2 + 0.3 * (i / 3), i == 4 ? 0.02 : 0.03));
    }
    const SamplePair pair{"nine", 590, 550, 0, 0, {}, nine};
    SamplePainter::writePng(pair, m_pairs().string());

    const auto report = LevelMaker::make(m_pairs().string(), m_pack().string(), "Nine");
    ASSERT_TRUE(report.ok()) << ::testing::PrintToString(report.refusals);
    ASSERT_EQ(report.levels, 1);
    EXPECT_TRUE(levelcheck::PackChecker(m_pack().string()).run().ok());
    const auto table = levelcheck::LevelTable::load((m_pack() / "level" / "LevelPos.json").string());
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table[0].positions.size(), 8u);
    const FittedBox middle = fitted(pair, nine[4]);
    for (const auto& p : table[0].positions) {
        // The neighbours in the grid are at least 165 px away, so an area centred within 40 px of
        // the middle can only belong to the change that had to go.
        EXPECT_FALSE(std::abs(p.pixelX() - 295) < 40 && std::abs(p.pixelY() - 275) < 40)
            << "the smallest change became a difference";
    }

    std::vector<std::string> putBack;
    std::copy_if(report.changes.begin(), report.changes.end(), std::back_inserter(putBack),
                 [](const std::string& l) { return l.find("put back") != std::string::npos; });
    ASSERT_EQ(putBack.size(), 1u) << ::testing::PrintToString(report.changes);
    int x = 0;
    int y = 0;
    // The number read by %*d is skipped and not counted, so a full match returns 2. This ties the
    // test to the exact wording of the line up to the coordinates.
    ASSERT_EQ(std::sscanf(putBack[0].c_str(), "nine: change %*d at (%d, %d)", &x, &y), 2) << putBack[0];
    EXPECT_NEAR(x, (middle.left + middle.right) / 2, 2) << putBack[0];
    EXPECT_NEAR(y, (middle.top + middle.bottom) / 2, 2) << putBack[0];
    EXPECT_NE(putBack[0].find("a level holds at most 8 differences"), std::string::npos) << putBack[0];

    // Pictures are named after the level number, here 1, and the second of the two carries an
    // added "a".
    const auto top = levelcheck::JpegImage::load((m_pack() / "pic" / "1-1.jpg").string());
    const auto bottom = levelcheck::JpegImage::load((m_pack() / "pic" / "1-1a.jpg").string());
    int worst = 0;
    // The margin of 4 px takes in the blurred rim of the disc, so a thin ring left over from the
    // change would be noticed too.
    for (int py = static_cast<int>(middle.top) - 4; py <= static_cast<int>(middle.bottom) + 4; ++py) {
        for (int px = static_cast<int>(middle.left) - 4; px <= static_cast<int>(middle.right) + 4; ++px) {
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(top.pixel(px, py)[c] - bottom.pixel(px, py)[c]));
            }
        }
    }
    // An exact 0 is possible although JPEG is lossy: equal pixels encoded the same way decode to
    // equal values, and the kept changes are too far away to share a block with this place.
    EXPECT_EQ(worst, 0) << "the put-back change still shows";
}

TEST_F(LevelMakerTest, AFaintPatchTheTracerDoesNotCountGetsItsOwnLine) {
    // The second disc differs from kRed by only 12, 6 and 2 in the three channels. The clear first
    // change is needed as well, since a pair with nothing but a faint change is refused, as the
    // refusal test shows.
    const SamplePair pair{"faint-patch",
                          590,
                          550,
                          0,
                          0,
                          {},
                          {recolour(0.3, 0.5), recolour(0.7, 0.5, 0.06, Rgb::hex(0xD64C3C))}};
    SamplePainter::writePng(pair, m_pairs().string());
    const auto report = LevelMaker::make(m_pairs().string(), m_pack().string(), "Faint");
    ASSERT_EQ(report.levels, 1) << ::testing::PrintToString(report.refusals);
    const auto faint = std::count_if(report.changes.begin(), report.changes.end(), [](const std::string& l) {
        // A result of 0 means that the line begins with this text, not merely that it contains it.
        return l.find("faint-patch: a faint change at (") == 0 &&
               l.find("% stronger to count") != std::string::npos;
    });
    EXPECT_EQ(faint, 1) << ::testing::PrintToString(report.changes);
}

TEST_F(LevelMakerTest, RemakesAnEarlierPackButLeavesOtherFoldersAlone) {
    SamplePainter::writePng({"one", 590, 550, 0, 0, {}, {recolour(0.5, 0.5)}}, m_pairs().string());
    SamplePainter::writePng({"two", 590, 550, 0, 0, {}, {recolour(0.3, 0.3)}}, m_pairs().string());
    ASSERT_EQ(LevelMaker::make(m_pairs().string(), m_pack().string(), "t").levels, 2);
    // With this pair gone the second run makes one level, and the pictures of the former level 2
    // must disappear with it.
    fs::remove(m_pairs() / "two.png");
    fs::remove(m_pairs() / "two-changed.png");
    EXPECT_EQ(LevelMaker::make(m_pairs().string(), m_pack().string(), "t").levels, 1);
    EXPECT_FALSE(fs::exists(m_pack() / "pic" / "1-2.jpg"));

    // Here the picture folder itself is the target. It holds files but no pack, so the maker must
    // report an error and delete nothing, or the user's own pictures would be lost.
    const auto other = LevelMaker::make(m_pairs().string(), m_pairs().string(), "t");
    ASSERT_EQ(other.errors.size(), 1u);
    EXPECT_NE(other.errors[0].find("neither empty nor a level pack"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_pairs() / "one.png"));
}

// Reads the whole file byte for byte, the empty braces being the end-of-stream iterator. A file
// that cannot be opened gives an empty string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A pack is replaced only by one with levels; of the earlier pack only its listed files go, and its
// id stays. Nothing is left beside the target.
TEST_F(LevelMakerTest, RemakesKeepTheIdAndTouchOnlyThePacksOwnFiles) {
    SamplePainter::writePng({"one", 590, 550, 0, 0, {}, {recolour(0.5, 0.5)}}, m_pairs().string());
    ASSERT_EQ(LevelMaker::make(m_pairs().string(), m_pack().string(), "t").levels, 1);
    const auto first = levelcheck::PackChecker(m_pack().string()).run();
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.id.size(), 16u);
    // A file of the user's inside the pack that the pack does not list. The next run must leave it
    // in place.
    std::ofstream(m_pack() / "pic" / "notes.txt") << "mine";

    SamplePainter::writePng({"two", 590, 550, 0, 0, {}, {recolour(0.3, 0.3)}}, m_pairs().string());
    ASSERT_EQ(LevelMaker::make(m_pairs().string(), m_pack().string(), "t").levels, 2);
    // The id survives although the pack now has two levels instead of one, so it cannot be derived
    // from the content alone.
    EXPECT_EQ(levelcheck::PackChecker(m_pack().string()).run().id, first.id);
    EXPECT_EQ(fileText(m_pack() / "pic" / "notes.txt"), "mine");

    // Every pair refused: the earlier pack stays whole.
    const std::string before = fileText(m_pack() / "pack.json");
    // All four pictures are spoilt under their old names, so both pairs are still found and then
    // refused.
    for (const char* name : {"one.png", "one-changed.png", "two.png", "two-changed.png"}) {
        std::ofstream(m_pairs() / name, std::ios::trunc) << "not a picture";
    }
    const auto refused = LevelMaker::make(m_pairs().string(), m_pack().string(), "t");
    EXPECT_EQ(refused.levels, 0);
    EXPECT_EQ(fileText(m_pack() / "pack.json"), before);
    EXPECT_TRUE(fs::exists(m_pack() / "pic" / "1-2a.jpg"));

    // A folder whose pack.json the maker did not write is no earlier pack.
    const fs::path stranger = m_dir / "stranger";
    fs::create_directories(stranger);
    std::ofstream(stranger / "pack.json") << "{}";
    std::ofstream(stranger / "holiday.jpg") << "x";
    // The input is made good again, so the only thing left for the maker to object to is the
    // target folder.
    fs::remove_all(m_pairs());
    fs::create_directories(m_pairs());
    SamplePainter::writePng({"one", 590, 550, 0, 0, {}, {recolour(0.5, 0.5)}}, m_pairs().string());
    const auto other = LevelMaker::make(m_pairs().string(), stranger.string(), "t");
    ASSERT_FALSE(other.errors.empty());
    EXPECT_NE(other.errors[0].find("neither empty nor a level pack"), std::string::npos);
    EXPECT_TRUE(fs::exists(stranger / "holiday.jpg"));

    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(m_dir)) {
        beside.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(beside.begin(), beside.end());
    // No staging folder is left; the review sheets lie beside the pack, not in it.
    EXPECT_EQ(beside, (std::vector<std::string>{"pack", "pack-review", "pairs", "stranger"}));
}

// Marks drawn by hand, white discs on black over the original: one difference per island, whatever
// the tracer would have found; a marked place that shows no findable change is a problem.
TEST_F(LevelMakerTest, HandMarksChooseTheDifferences) {
    const SamplePair pair{
        "marked", 800, 600, 0, 0, {}, {recolour(0.25, 0.3), recolour(0.7, 0.3), recolour(0.5, 0.7)}};
    SamplePainter::writePng(pair, m_pairs().string());
    // Paints the marks at the size of the original, with spots given as fractions like the
    // changes. Each call overwrites the marks of the one before. The context is declared after the
    // surface and is therefore released first.
    auto writeMarks = [&](const std::vector<std::pair<double, double>>& spots) {
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600), &cairo_surface_destroy);
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        for (const auto& [x, y] : spots) {
            // The angle 6.3 is a little more than a full turn, so the circle closes. The radius of
            // 30 px covers a change of 0.04 * 600 = 24 px with some room around it.
            cairo_arc(cr.get(), x * 800, y * 600, 30, 0, 6.3);
            cairo_fill(cr.get());
        }
        cairo_surface_write_to_png(surface.get(), (m_pairs() / "marked-marks.png").c_str());
    };

    // Marks the first and the third change and leaves out the second, which must then not become a
    // difference although it is just as clear.
    writeMarks({{0.25, 0.3}, {0.5, 0.7}});
    auto report = LevelMaker::make(m_pairs().string(), m_pack().string(), "Marks");
    ASSERT_EQ(report.levels, 1) << ::testing::PrintToString(report.refusals);
    const auto table = levelcheck::LevelTable::load((m_pack() / "level" / "LevelPos.json").string());
    ASSERT_EQ(table[0].positions.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The two positions are expected in the order of the marks, so position 0 belongs to
        // change 0 and position 1 to change 2.
        const auto box = fitted(pair, pair.changes[i == 0 ? 0 : 2]);
        const auto& p = table[0].positions[i];
        EXPECT_NEAR(p.pixelX(), (box.left + box.right) / 2, 6);
        EXPECT_NEAR(p.pixelY(), (box.top + box.bottom) / 2, 6);
    }
    EXPECT_TRUE(levelcheck::PackChecker(m_pack().string()).run().ok());

    // The second spot lies where nothing was changed. One such mark refuses the whole pair, even
    // though the other is good.
    writeMarks({{0.25, 0.3}, {0.15, 0.85}});
    report = LevelMaker::make(m_pairs().string(), m_pack().string(), "Marks");
    EXPECT_EQ(report.levels, 0);
    ASSERT_EQ(report.refusals.size(), 1u);
    // The message speaks in pixels of the original picture, not of the fitted one: 0.15 * 800 =
    // 120, 0.85 * 600 = 510, and a disc of radius 30 is 60 x 60 px.
    EXPECT_EQ(
        report.refusals[0].rfind("marked: the marked change at (120, 510) of marked.png (60 x 60 px) is too "
                                 "faint to find; the pictures hardly differ there",
                                 0),
        0u)
        << report.refusals[0];
}

// A difference a simulated colour deficiency cannot find: the level is made, the warning names it and
// pack.json records it; with colourBlindSafe the pair is refused instead.
TEST_F(LevelMakerTest, ColourBlindFailuresWarnOrRefuse) {
    const Rgb olive = Rgb::hex(0x7C9430); // red's twin for a deuteranope
    SamplePainter::writePng(
        {"olive", 590, 550, 0, 0, {}, {recolour(0.3, 0.3, 0.05, olive), recolour(0.7, 0.7, 0.05)}},
        m_pairs().string());
    const auto made = LevelMaker::make(m_pairs().string(), m_pack().string(), "Colours");
    ASSERT_EQ(made.levels, 1) << ::testing::PrintToString(made.refusals);
    // The colour warning comes first. A level with just two differences also draws a warning about
    // their number, as the test of the oversized change shows.
    ASSERT_EQ(made.warnings.size(), 2u) << ::testing::PrintToString(made.warnings);
    // 0.3 * 590 = 177 and 0.3 * 550 = 165, the olive change. The blue one at (413, 385) is not
    // what this warning is about.
    EXPECT_NE(made.warnings[0].find("olive: difference 1 at (177, 165) of olive.png"), std::string::npos)
        << made.warnings[0];
    EXPECT_NE(made.warnings[0].find("too faint to find under deuteranopia"), std::string::npos);
    std::ifstream packFile(m_pack() / "pack.json");
    // The extra parentheses keep the compiler from reading this line as the declaration of a
    // function.
    const std::string json((std::istreambuf_iterator<char>(packFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(json.find("\"colour_vision\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"deuteranopia\""), std::string::npos) << json;

    // Pictures, target and title stay the same, so the different outcome comes from
    // colourBlindSafe alone.
    levelmaker::MakeOptions strict;
    strict.title = "Colours";
    strict.colourBlindSafe = true;
    const auto refused = LevelMaker::make(m_pairs().string(), m_pack().string(), strict);
    EXPECT_EQ(refused.levels, 0);
    ASSERT_FALSE(refused.refusals.empty());
    EXPECT_NE(refused.refusals[0].find("under deuteranopia"), std::string::npos) << refused.refusals[0];
}

} // namespace

// Picture names that are no plain files refuse their own pair with the reason; the rest are made.
TEST_F(LevelMakerTest, PicturesThatAreNoPlainFilesRefuseOnlyTheirPair) {
    SamplePainter::writePng({"good", 590, 550, 0, 0, {}, {recolour(0.5, 0.5)}}, m_pairs().string());
    // The two links point at each other, so following either never reaches a file. Their targets
    // are relative to the pairs folder, and the first link may be made before its target exists.
    fs::create_symlink("loop.jpg", m_pairs() / "loop-changed.jpg");
    fs::create_symlink("loop-changed.jpg", m_pairs() / "loop.jpg");
    // An ordinary open of a pipe for reading waits until somebody writes to it. Nobody does here,
    // so a maker that simply opened it would hang.
    ASSERT_EQ(::mkfifo((m_pairs() / "fifo.jpg").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((m_pairs() / "fifo-changed.jpg").c_str(), 0600), 0);
    // The device exists and can be opened but never ends, so reading it to the end would never
    // finish.
    fs::create_symlink("/dev/zero", m_pairs() / "zero.png");
    fs::create_symlink("/dev/zero", m_pairs() / "zero-changed.png");
    // A folder with a picture's name is passed over in silence: it adds no refusal, which is why
    // three are expected below and not four.
    fs::create_directories(m_pairs() / "folder.jpg");

    const auto report = LevelMaker::make(m_pairs().string(), m_pack().string(), "t");
    EXPECT_TRUE(report.errors.empty()) << ::testing::PrintToString(report.errors);
    EXPECT_EQ(report.levels, 1);
    ASSERT_EQ(report.refusals.size(), 3u) << ::testing::PrintToString(report.refusals);
    for (const char* name : {"fifo: ", "loop: ", "zero: "}) {
        EXPECT_TRUE(std::any_of(report.refusals.begin(), report.refusals.end(),
                                [&](const std::string& r) { return r.rfind(name, 0) == 0; }))
            << name << ::testing::PrintToString(report.refusals);
    }
}
