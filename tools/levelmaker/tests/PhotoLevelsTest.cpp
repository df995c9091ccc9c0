#include "LevelMaker.hpp"
#include "LevelTable.hpp"
#include "PackChecker.hpp"
#include "PhotoPairs.hpp"
#include "PictureFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;
using levelmaker::Box;
using levelmaker::LevelMaker;
using levelmaker::PhotoPair;
using levelmaker::PhotoPairs;

namespace {

struct Area {
    int left, top, right, bottom; // picture pixels, right and bottom exclusive
};

Area areaOf(const levelcheck::Position& p) {
    const int x0 = p.pixelX() - p.area.width / 2;
    const int y0 = p.pixelY() - p.area.height / 2;
    return {x0, y0, x0 + p.area.width, y0 + p.area.height};
}

bool overlaps(const Area& a, const Box& b) {
    return a.left <= b.right && b.left < a.right && a.top <= b.bottom && b.top < a.bottom;
}

double meanDifference(const assetgen::Image& a, const assetgen::Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift <= 16; shift += 8) {
            sum += std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                            static_cast<int>((b.pixels[i] >> shift) & 0xFF));
        }
    }
    return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

class PhotoLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PhotoPairs::available())
            << "the photographs of Debian's mate-backgrounds are missing: run scripts/install-deps";
        m_dir = fs::temp_directory_path() / ("levelmaker-photos-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "pairs");
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

// Sixteen pairs edited from real photographs the way authors edit them, saved the way phones and
// editors save them (re-saved at quality 65-70, 1 px narrower, shifted 2 px, cropped 2 %, phone files
// stored sideways with an EXIF orientation, WebP, HEIC, an Adobe CMYK JPEG), with the ground truth of
// every edit: one run makes levels of nearly all, finds the plainly visible edits, lists no place
// without a change, accounts for every change and proves every level.
TEST_F(PhotoLevelsTest, OneRunMakesLevelsOfRealPhotosWithOrdinaryEdits) {
    const std::vector<PhotoPair> pairs = PhotoPairs::catalogue();
    ASSERT_EQ(pairs.size(), 16u);
    for (const auto& pair : pairs) {
        PhotoPairs::write(pair, (m_dir / "pairs").string());
    }
    const fs::path pack = m_dir / "pack";
    const auto report = LevelMaker::make((m_dir / "pairs").string(), pack.string(), "Photos");
    ASSERT_TRUE(report.errors.empty()) << ::testing::PrintToString(report.errors);
    EXPECT_GE(report.levels, 13) << ::testing::PrintToString(report.refusals);
    const auto check = levelcheck::PackChecker(pack.string()).run();
    EXPECT_TRUE(check.ok()) << ::testing::PrintToString(check.errors);

    // Levels are numbered over the accepted pairs in name order.
    std::vector<const PhotoPair*> byName;
    for (const auto& pair : pairs) {
        byName.push_back(&pair);
    }
    std::sort(byName.begin(), byName.end(), [](auto* a, auto* b) { return a->name < b->name; });
    const auto table = levelcheck::LevelTable::load((pack / "level" / "LevelPos.json").string());
    std::map<std::string, const levelcheck::LevelEntry*> levelOf;
    for (const std::string& line : report.lines) {
        const auto open = line.find('(');
        const int n = std::stoi(line.substr(6, open - 7));
        levelOf[line.substr(open + 1, line.find(')') - open - 1)] = &table[static_cast<std::size_t>(n - 1)];
    }

    int plain = 0;
    int found = 0;
    for (const PhotoPair* pair : byName) {
        SCOPED_TRACE(pair->name);
        const std::vector<Box> truth = PhotoPairs::truthInPicture(*pair);
        // Every change the maker saw has its line, naming what became of it.
        const std::string head = pair->name + ": change ";
        const bool accounted = std::any_of(report.changes.begin(), report.changes.end(),
                                           [&](const std::string& l) { return l.rfind(head, 0) == 0; });
        EXPECT_TRUE(accounted);
        for (const std::string& l : report.changes) {
            if (l.rfind(head, 0) == 0) {
                EXPECT_TRUE(l.find(": difference ") != std::string::npos ||
                            l.find("put back") != std::string::npos ||
                            l.find("refused: ") != std::string::npos)
                    << l;
            }
        }
        const auto level = levelOf.find(pair->name);
        const std::vector<levelcheck::Position> none;
        const auto& positions = level == levelOf.end() ? none : level->second->positions;
        // No difference without an edit under it.
        for (const auto& p : positions) {
            EXPECT_TRUE(
                std::any_of(truth.begin(), truth.end(), [&](const Box& b) { return overlaps(areaOf(p), b); }))
                << "difference at (" << p.pixelX() << ", " << p.pixelY() << ") lies on no edit";
        }
        for (std::size_t i = 0; i < truth.size(); ++i) {
            if (!pair->edits[i].plain) {
                continue;
            }
            ++plain;
            const Box& b = truth[i];
            found += std::any_of(positions.begin(), positions.end(),
                                 [&](const auto& p) { return overlaps(areaOf(p), b); })
                         ? 1
                         : 0;
        }
    }
    RecordProperty("plainly_visible_edits", plain);
    RecordProperty("became_differences", found);
    EXPECT_GE(found * 100, plain * 80)
        << found << " of " << plain << " plainly visible edits became differences";

    // Phone photos stand upright: the level of the pair both stored sideways shows the original as
    // it was taken, not turned.
    const PhotoPair& phone =
        *std::find_if(pairs.begin(), pairs.end(), [](auto& p) { return p.name == "garden"; });
    ASSERT_TRUE(levelOf.count("garden"));
    const auto shown = levelmaker::PictureFile::load(
        (pack / "pic" / ("1-" + std::to_string(levelOf["garden"]->picId) + ".jpg")).string());
    const auto upright = levelmaker::PictureFile::fit(PhotoPairs::original(phone), 590, 550);
    EXPECT_LT(meanDifference(shown, upright), 3.0);
    // The pair whose changed copy alone was stored sideways lines up too: it made a level.
    EXPECT_TRUE(levelOf.count("wood"));
}

// A photo dense with fine detail (a stream bed under trees, from Debian's lomiri-wallpapers-16.04),
// its changed copy cropped by a phone editor: it lines up, and its edits are all the maker sees; neither
// the detail nor the crop's edge shows as a faint change.
TEST_F(PhotoLevelsTest, ACroppedCopyOfAFinelyDetailedPhotoShowsOnlyItsEdits) {
    const std::string stream = "/usr/share/backgrounds/life_by_Aitzol_Berasategi.jpg";
    ASSERT_TRUE(fs::exists(stream)) << stream << " is missing: run scripts/install-deps";
    using K = levelmaker::PhotoEditKind;
    PhotoPair pair{
        "stream", stream, 0,    0,
        1,        2000,   1332, {{K::Darken, 0.45, 0.55, 0.06, 0.08}, {K::Recolour, 0.62, 0.4, 0.06, 0.09}},
        {}};
    pair.saving.changedQuality = 90;
    pair.saving.crop = 0.025;
    PhotoPairs::write(pair, (m_dir / "pairs").string());
    const auto report = LevelMaker::make((m_dir / "pairs").string(), (m_dir / "pack").string(), "Stream");
    EXPECT_EQ(report.levels, 1) << ::testing::PrintToString(report.refusals);
    // One line for each edit (whatever became of it), and the crop's note; no other change.
    int edits = 0;
    for (const std::string& l : report.changes) {
        if (l.rfind("stream: change ", 0) == 0) {
            ++edits;
        } else {
            EXPECT_NE(l.find("lies outside the changed picture's crop"), std::string::npos) << l;
        }
    }
    EXPECT_EQ(edits, 2) << ::testing::PrintToString(report.changes);
}

// Pairs no alignment explains are refused by name; lone pictures with a slip in their name get a
// suggestion; files that are not pictures are named.
TEST_F(PhotoLevelsTest, MismatchedAndMisnamedPairsAreNamed) {
    const std::vector<PhotoPair> pairs = PhotoPairs::catalogue();
    PhotoPair other = pairs[0];
    other.name = "other";
    PhotoPairs::write(other, (m_dir / "pairs").string());
    PhotoPair storm = pairs[8];
    storm.name = "storm";
    PhotoPairs::write(storm, (m_dir / "pairs").string());
    // other's changed picture is a different photo altogether.
    fs::rename(m_dir / "pairs" / "storm-changed.jpg", m_dir / "pairs" / "other-changed.jpg");
    fs::rename(m_dir / "pairs" / "storm.jpg", m_dir / "pairs" / "storm.JPG");
    fs::copy_file(m_dir / "pairs" / "other.jpg", m_dir / "pairs" / "storm_Changed.jpg");
    std::ofstream(m_dir / "pairs" / "notes.txt") << "which photo is which";

    const auto report = LevelMaker::make((m_dir / "pairs").string(), (m_dir / "pack").string(), "Slips");
    auto refusalOf = [&](const std::string& name) {
        std::string all;
        for (const auto& r : report.refusals) {
            all += r.rfind(name + ": ", 0) == 0 ? r + "\n" : "";
        }
        return all;
    };
    EXPECT_NE(refusalOf("other").find("no shift, crop, turn of up to 2.5 degrees or rescale of up to 8 % "
                                      "makes other-changed.jpg match"),
              std::string::npos)
        << refusalOf("other");
    EXPECT_NE(refusalOf("storm").find(
                  "no changed picture storm-changed; rename storm_Changed.jpg to storm-changed.jpg"),
              std::string::npos)
        << refusalOf("storm");
    EXPECT_EQ(refusalOf("storm_Changed"), "");
    EXPECT_EQ(report.notices,
              (std::vector<std::string>{"skipped notes.txt: not a picture the maker reads (.jpg, "
                                        ".jpeg, .png, .webp, .heic, .heif)"}));
    EXPECT_EQ(report.levels, 0);
    // A sheet for every pair, refused or not.
    EXPECT_TRUE(fs::exists(m_dir / "pack-review" / "other.png"));
}

} // namespace
