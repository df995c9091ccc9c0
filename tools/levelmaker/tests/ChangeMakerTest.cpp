#include "ChangeMaker.hpp"
#include "ChangeChoice.hpp"
#include "EditJudge.hpp"
#include "LevelMaker.hpp"
#include "LevelTable.hpp"
#include "PackChecker.hpp"
#include "PictureFile.hpp"
#include "SamplePainter.hpp"

#include <gtest/gtest.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;
using levelmaker::LevelMaker;
using levelmaker::PictureFile;
using levelmaker::changes::ChangeChoice;
using levelmaker::changes::ChangeMaker;
using levelmaker::changes::ChangeOptions;
using levelmaker::changes::Difficulty;
using levelmaker::changes::difficultyName;
using levelmaker::changes::Edit;
using levelmaker::changes::EditJudge;
using levelmaker::changes::EditKind;

namespace {

// Scenes of the asset generator: many separate objects, each photo gives every count asked for.
const std::vector<std::string> kScenes = {
    std::string(SPOTDIFF_ASSET_ROOT) + "/pic/1-17.jpg",
    std::string(SPOTDIFF_ASSET_ROOT) + "/pic/1-29.jpg",
    std::string(SPOTDIFF_ASSET_ROOT) + "/pic/1-44.jpg",
};
// A photo from Debian's mate-backgrounds: a close-up of one flower whose parts are not separate objects,
// so it gives too few fair changes.
const std::string kGarden = std::string(MATE_PHOTOS) + "/Garden.jpg";

// Two pictures of separate objects from Debian's plasma-workspace-wallpapers (a rocket with its crew, a
// field of shapes): real textures and painted shading rather than the asset generator's flat fills.
const std::vector<std::string> kWallpapers = {
    std::string(PLASMA_WALLPAPERS) + "/SafeLanding/contents/images/1622x2880.jpg",
    std::string(PLASMA_WALLPAPERS) + "/MilkyWay/contents/images/1080x1920.png",
};

assetgen::Image fittedPhoto(const std::string& path) {
    return PictureFile::fit(PictureFile::load(path), LevelMaker::kWidth, LevelMaker::kHeight);
}

std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The changed picture differs from the photo only inside the listed touch squares, and visibly inside
// each of them.
void expectChangedOnlyInside(const assetgen::Image& photo, const levelmaker::changes::ChangeResult& result,
                             const std::string& path) {
    std::vector<int> changedInside(result.changes.size(), 0);
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x) {
            const bool differs = photo.at(x, y) != result.changed.at(x, y);
            bool inside = false;
            for (std::size_t i = 0; i < result.changes.size(); ++i) {
                const auto& c = result.changes[i];
                if (x >= c.centreX - c.width / 2 && x < c.centreX + c.width / 2 &&
                    y >= c.centreY - c.height / 2 && y < c.centreY + c.height / 2) {
                    inside = true;
                    changedInside[i] += differs ? 1 : 0;
                }
            }
            ASSERT_TRUE(inside || !differs) << path << ": changed at " << x << ", " << y;
        }
    }
    for (std::size_t i = 0; i < changedInside.size(); ++i) {
        EXPECT_GE(changedInside[i], levelcheck::DifferenceMeasure::kMinVisiblePixels)
            << path << " change " << i;
    }
}

class ChangeMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() /
            ("changemaker-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "photos");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The scenes and the photo in the photo folder as a.jpg, b.jpg, ... and garden.jpg.
    void copyPhotos() const {
        char name = 'a';
        for (const std::string& p : kScenes) {
            fs::copy_file(p, m_dir / "photos" / (std::string(1, name++) + ".jpg"));
        }
        fs::copy_file(kGarden, m_dir / "photos" / "garden.jpg");
    }
    static constexpr std::size_t kPhotoCount = 3; // the scenes; the photo is refused

    fs::path m_dir;
};

TEST_F(ChangeMakerTest, MakesALevelOfEveryPhotoThatTheCheckerProvesBesideAuthoredPairs) {
    copyPhotos();
    // An authored pair among the photos stays an authored pair.
    const auto authored = levelmaker::SamplePainter::examples().front();
    levelmaker::SamplePainter::writePng(authored, (m_dir / "photos").string());
    levelmaker::MakeOptions options;
    options.title = "Photos";
    options.makeChanges = ChangeOptions{};
    options.makeChanges->differences = 5;
    options.makeChanges->seed = 11;
    const auto report = LevelMaker::make((m_dir / "photos").string(), (m_dir / "pack").string(), options);
    // The flower photo is refused with the reason, and nothing else is.
    ASSERT_EQ(report.refusals.size(), 1u);
    EXPECT_EQ(report.refusals[0].rfind("garden: the photo gives only ", 0), 0u) << report.refusals[0];
    // It says what was found and tried, why the edits were dropped, counted, and what works better.
    for (const char* part : {"at least 3 are needed", " object-like segments, ", " edits tried, ",
                             "dropped as it ", "work best"}) {
        EXPECT_NE(report.refusals[0].find(part), std::string::npos) << part << ": " << report.refusals[0];
    }
    // Its review sheet shows the photo with the reason.
    EXPECT_TRUE(fs::is_regular_file(m_dir / "pack-review" / "garden.png"));
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    ASSERT_EQ(report.levels, static_cast<int>(kPhotoCount) + 1);

    const auto check = levelcheck::PackChecker((m_dir / "pack").string()).run();
    EXPECT_TRUE(check.ok()) << (check.errors.empty() ? "" : check.errors.front());
    const auto table = levelcheck::LevelTable::load((m_dir / "pack" / "level" / "LevelPos.json").string());
    ASSERT_EQ(table.size(), kPhotoCount + 1);
    ASSERT_EQ(report.lines.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string& line = report.lines[i];
        if (line.find("(" + authored.name + ")") != std::string::npos) {
            EXPECT_EQ(table[i].positions.size(), authored.changes.size());
            EXPECT_EQ(line.find("made from the photo"), std::string::npos) << line;
        } else {
            EXPECT_EQ(table[i].positions.size(), 5u) << line;
            EXPECT_NE(line.find("made from the photo"), std::string::npos) << line;
        }
    }
}

TEST_F(ChangeMakerTest, ChangesTheAskedCountOnlyInsideTheirTouchSquares) {
    for (const std::string& path : kScenes) {
        const assetgen::Image photo = fittedPhoto(path);
        for (int count : {3, 5, 8}) {
            ChangeOptions options;
            options.differences = count;
            options.seed = 3;
            const auto result = ChangeMaker::make(photo, options, 3);
            ASSERT_TRUE(result.ok()) << path << ": " << result.refusal;
            if (count < 8) {
                EXPECT_EQ(result.changes.size(), static_cast<std::size_t>(count))
                    << path << ": " << result.note;
            } else {
                // A busy request may come short, but never silently.
                EXPECT_TRUE(result.changes.size() == 8u || !result.note.empty()) << path;
            }
            expectChangedOnlyInside(photo, result, path);
        }
    }
}

TEST_F(ChangeMakerTest, TheSameSeedGivesTheSameBytesAndAnotherSeedOtherChanges) {
    copyPhotos();
    levelmaker::MakeOptions options;
    options.title = "Photos";
    options.reviewSheets = false;
    options.makeChanges = ChangeOptions{};
    options.makeChanges->seed = 42;
    auto make = [&](const std::string& out) {
        const auto report = LevelMaker::make((m_dir / "photos").string(), (m_dir / out).string(), options);
        EXPECT_EQ(report.levels, static_cast<int>(kPhotoCount));
    };
    make("first");
    make("second");
    options.makeChanges->seed = 43;
    make("third");
    int otherChanges = 0;
    for (std::size_t n = 1; n <= kPhotoCount; ++n) {
        for (const std::string& file :
             {"1-" + std::to_string(n) + ".jpg", "1-" + std::to_string(n) + "a.jpg"}) {
            EXPECT_EQ(bytes(m_dir / "first" / "pic" / file), bytes(m_dir / "second" / "pic" / file)) << file;
        }
        const std::string changed = "1-" + std::to_string(n) + "a.jpg";
        otherChanges +=
            bytes(m_dir / "first" / "pic" / changed) != bytes(m_dir / "third" / "pic" / changed) ? 1 : 0;
    }
    EXPECT_EQ(bytes(m_dir / "first" / "level" / "LevelPos.json"),
              bytes(m_dir / "second" / "level" / "LevelPos.json"));
    // Another seed picks other changes; a photo whose fair changes are all the level needs may give the
    // same level with any seed.
    EXPECT_GE(otherChanges, static_cast<int>(kPhotoCount) - 1);
}

TEST_F(ChangeMakerTest, TheBytesDoNotDependOnTheLibrarysThreadsOrTheFoldersOtherPhotos) {
    // A scene and a wallpaper made with the library at 8 threads and at its default; the wallpaper alone
    // at one thread. The wallpaper's level is the same bytes each time, and the caller's thread count is
    // left as it was.
    fs::copy_file(kScenes[0], m_dir / "photos" / "a.jpg");
    fs::create_directories(m_dir / "alone");
    for (const fs::path& folder : {m_dir / "photos", m_dir / "alone"}) {
        fs::copy_file(kWallpapers[0], folder / "rocket.jpg");
    }
    levelmaker::MakeOptions options;
    options.title = "Photos";
    options.reviewSheets = false;
    options.makeChanges = ChangeOptions{};
    options.makeChanges->seed = 9;
    const int defaultThreads = cv::getNumThreads();
    auto make = [&](const fs::path& folder, const std::string& out, int threads) {
        cv::setNumThreads(threads);
        const auto report = LevelMaker::make(folder.string(), (m_dir / out).string(), options);
        EXPECT_TRUE(report.refusals.empty()) << report.refusals.front();
        return report.levels;
    };
    cv::setNumThreads(8);
    const int eight = cv::getNumThreads();
    EXPECT_EQ(make(m_dir / "photos", "eight", 8), 2);
    EXPECT_EQ(cv::getNumThreads(), eight);
    EXPECT_EQ(make(m_dir / "photos", "default", defaultThreads), 2);
    EXPECT_EQ(make(m_dir / "alone", "one", 1), 1);
    cv::setNumThreads(defaultThreads);
    for (const std::string pack : {"default", "one"}) {
        const std::string n = pack == "one" ? "1" : "2";
        EXPECT_EQ(bytes(m_dir / "eight" / "pic" / "1-2a.jpg"),
                  bytes(m_dir / pack / "pic" / ("1-" + n + "a.jpg")))
            << pack;
    }
    EXPECT_EQ(bytes(m_dir / "eight" / "pic" / "1-1a.jpg"), bytes(m_dir / "default" / "pic" / "1-1a.jpg"));
}

TEST_F(ChangeMakerTest, EachLevelOfDifficultyTakesChangesOfItsOwnBand) {
    // Each scene's three levels are ordered, and over the scenes easy and medium lie in their bands (hard
    // is bounded by how many hard places a scene has); a change
    // taken from outside its band is always told in the note.
    std::array<double, 3> means{};
    for (const std::string& path : kScenes) {
        const assetgen::Image photo = fittedPhoto(path);
        std::array<double, 3> level{};
        for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
            ChangeOptions options;
            options.difficulty = d;
            const auto result = ChangeMaker::make(photo, options, 5);
            ASSERT_TRUE(result.ok()) << path << ": " << result.refusal;
            level[static_cast<std::size_t>(d)] = result.difficulty();
            means[static_cast<std::size_t>(d)] += result.difficulty() / static_cast<double>(kScenes.size());
            const auto band = ChangeChoice::band(d);
            const bool allIn = std::all_of(result.changes.begin(), result.changes.end(),
                                           [&](const auto& c) { return band.holds(c.difficulty); });
            if (result.note.find(" band (") == std::string::npos) {
                // The band gave every change by the maker's measure; the stored pictures' JPEG coding
                // moves a difficulty by little.
                for (const auto& c : result.changes) {
                    EXPECT_LT(band.distance(c.difficulty), 0.35) << path << " " << difficultyName(d);
                }
            } else {
                EXPECT_TRUE(result.note.find(" of the rest") != std::string::npos ||
                            result.note.find(" there are and plays ") != std::string::npos)
                    << result.note;
                EXPECT_FALSE(allIn && result.note.empty()) << path;
            }
        }
        // A scene whose harder changes crowd one spot may give its medium level's changes to hard too.
        EXPECT_LT(level[0], level[1]) << path;
        EXPECT_LE(level[1], level[2]) << path;
        EXPECT_LT(level[0] + 0.5, level[2]) << path;
    }
    EXPECT_LT(means[0], ChangeChoice::band(Difficulty::Easy).high) << "easy " << means[0];
    EXPECT_GE(means[1], ChangeChoice::band(Difficulty::Medium).low) << "medium " << means[1];
    EXPECT_LT(means[1], ChangeChoice::band(Difficulty::Medium).high) << "medium " << means[1];
    EXPECT_GT(means[2], means[1] + 0.3) << "medium " << means[1] << ", hard " << means[2];
}

TEST_F(ChangeMakerTest, RefusesAPhotoWithoutObjectsWithTheReason) {
    // A smooth sky: nothing a person could remove, recolour or copy.
    assetgen::Image sky;
    sky.width = LevelMaker::kWidth;
    sky.height = LevelMaker::kHeight;
    for (int y = 0; y < sky.height; ++y) {
        for (int x = 0; x < sky.width; ++x) {
            sky.pixels.push_back(0xFF000000u | (static_cast<std::uint32_t>(90 + y / 5) << 16) |
                                 (static_cast<std::uint32_t>(140 + y / 6) << 8) | 230u);
        }
    }
    const auto result = ChangeMaker::make(sky, ChangeOptions{}, 1);
    EXPECT_FALSE(result.ok());
    for (const char* part :
         {"only 0 fair difference(s), at least 3", "(0 object-like segments, 0 edits tried",
          "nothing in it stands out", "several separate objects on plainer ground"}) {
        EXPECT_NE(result.refusal.find(part), std::string::npos) << part << ": " << result.refusal;
    }
}

// A dark disc on plain ground, on two-tone diagonal stripes and on fine three-tone ones, and edits of
// that disc.
struct JudgeCase {
    const char* what;
    int ground; // 0 plain, 1 two tones 28 grey levels apart, 2 three tones 36 apart, a pixel wide
    int how;    // 0 inpaint, 1 flat fill, 2 a lighter square pasted over it, 3 the darkest tone lightest
    bool good;
    const char* fault;
};

TEST_F(ChangeMakerTest, JudgesSeamsAndSmearsOfAnEdit) {
    const JudgeCase cases[] = {
        {"inpainted on plain ground", 0, 0, true, ""},
        {"flat fill on textured ground", 1, 1, false, "smear"},
        {"pasted square with a hard edge", 0, 2, false, "seam"},
        // Each filled pixel has a colour of the ring, yet the fill as a whole is paler than the ground.
        {"fill of the ground's lighter tones only", 2, 3, false, "colour the ground around does not have"},
    };
    const cv::Scalar base(76, 146, 106);
    auto shade = [&](int v) {
        return cv::Vec3b(static_cast<std::uint8_t>(base[0] + v), static_cast<std::uint8_t>(base[1] + v),
                         static_cast<std::uint8_t>(base[2] + v));
    };
    for (const JudgeCase& c : cases) {
        cv::Mat picture(200, 200, CV_8UC3, cv::Scalar(90, 160, 120));
        for (int y = 0; y < picture.rows && c.ground > 0; ++y) {
            for (int x = 0; x < picture.cols; ++x) {
                picture.at<cv::Vec3b>(y, x) =
                    shade(c.ground == 1 ? ((x / 3 + y / 2) % 2) * 28 : (x + y) % 3 * 36);
            }
        }
        cv::circle(picture, {100, 100}, 14, cv::Scalar(30, 30, 160), cv::FILLED);
        Edit e;
        e.kind = EditKind::Remove;
        e.area = cv::Rect(76, 76, 48, 48);
        cv::Mat hole = cv::Mat::zeros(e.area.size(), CV_8U);
        cv::circle(hole, {24, 24}, 17, cv::Scalar(255), cv::FILLED);
        if (c.how == 0) {
            cv::inpaint(picture(e.area), hole, e.pixels, 4, cv::INPAINT_TELEA);
            e.fill = hole;
        } else if (c.how == 1) {
            e.pixels = picture(e.area).clone();
            e.pixels.setTo(base, hole);
            e.fill = hole;
        } else if (c.how == 3) {
            e.pixels = picture(e.area).clone();
            for (int y = 0; y < hole.rows; ++y) {
                for (int x = 0; x < hole.cols; ++x) {
                    if (hole.at<std::uint8_t>(y, x) != 0) {
                        const int tone = (x + e.area.x + y + e.area.y) % 3;
                        e.pixels.at<cv::Vec3b>(y, x) = shade(tone == 0 ? 72 : tone * 36);
                    }
                }
            }
            e.fill = hole;
        } else {
            e.pixels = picture(e.area).clone();
            e.pixels.setTo(cv::Scalar(200, 220, 210));
            hole = cv::Mat(e.area.size(), CV_8U, cv::Scalar(255));
        }
        cv::Mat diff;
        cv::absdiff(picture(e.area), e.pixels, diff);
        cv::cvtColor(diff, diff, cv::COLOR_BGR2GRAY);
        e.footprint = (diff > 0) & hole;
        e.changed = cv::boundingRect(e.footprint) + e.area.tl();
        const auto verdict = EditJudge::judge(picture, e);
        EXPECT_EQ(verdict.ok(), c.good) << c.what << ": " << verdict.fault;
        EXPECT_NE(verdict.fault.find(c.fault), std::string::npos)
            << c.what << ": " << verdict.fault << " (fill drift " << verdict.fillDrift << ", ground spread "
            << verdict.groundSpread << ", texture " << verdict.texture << ")";
    }
}

} // namespace

TEST_F(ChangeMakerTest, MakesCheckedLevelsOfTheAskedCountFromDebianWallpapers) {
    for (const std::string& path : kWallpapers) {
        fs::copy_file(path,
                      m_dir / "photos" /
                          (fs::path(path).parent_path().parent_path().parent_path().filename().string() +
                           fs::path(path).extension().string()));
    }
    levelmaker::MakeOptions options;
    options.title = "Wallpapers";
    options.makeChanges = ChangeOptions{};
    options.makeChanges->differences = 3;
    options.makeChanges->seed = 11;
    const auto report = LevelMaker::make((m_dir / "photos").string(), (m_dir / "pack").string(), options);
    EXPECT_TRUE(report.refusals.empty()) << report.refusals.front();
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    ASSERT_EQ(report.levels, static_cast<int>(kWallpapers.size()));
    const auto check = levelcheck::PackChecker((m_dir / "pack").string()).run();
    EXPECT_TRUE(check.ok()) << (check.errors.empty() ? "" : check.errors.front());
    for (const auto& level :
         levelcheck::LevelTable::load((m_dir / "pack" / "level" / "LevelPos.json").string())) {
        EXPECT_EQ(level.positions.size(), 3u);
    }
    for (const std::string& path : kWallpapers) {
        const assetgen::Image photo = fittedPhoto(path);
        for (Difficulty level : {Difficulty::Easy, Difficulty::Hard}) {
            ChangeOptions asked;
            asked.differences = 4;
            asked.difficulty = level;
            const auto result = ChangeMaker::make(photo, asked, 5);
            ASSERT_TRUE(result.ok()) << path << ": " << result.refusal;
            EXPECT_GE(result.changes.size(), static_cast<std::size_t>(ChangeOptions::kMinDifferences));
            EXPECT_TRUE(result.changes.size() == 4u || !result.note.empty()) << path;
            expectChangedOnlyInside(photo, result, path);
        }
    }
}

TEST_F(ChangeMakerTest, APhotoWithoutHardChangesMakesItsHardLevelOfTheHardestItHasAndSaysSo) {
    // Six large, vivid discs spread over plain sand: every fair change stands out.
    cv::Mat bgr(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(150, 185, 205));
    cv::Mat grain(bgr.size(), CV_8UC3);
    cv::RNG(7).fill(grain, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(3));
    bgr += grain;
    for (int i = 0; i < 6; ++i) {
        cv::circle(bgr, {110 + (i % 3) * 185, 150 + (i / 3) * 250}, 34,
                   i % 2 == 0 ? cv::Scalar(40, 40, 200) : cv::Scalar(170, 90, 30), cv::FILLED, cv::LINE_AA);
    }
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    assetgen::Image photo;
    photo.width = bgra.cols;
    photo.height = bgra.rows;
    photo.pixels.assign(bgra.ptr<std::uint32_t>(), bgra.ptr<std::uint32_t>() + bgra.total());

    ChangeOptions options;
    options.differences = 3;
    options.difficulty = Difficulty::Hard;
    const auto result = ChangeMaker::make(photo, options, 5);
    ASSERT_TRUE(result.ok()) << result.refusal;
    EXPECT_EQ(result.changes.size(), 3u) << result.note;
    for (const char* part :
         {"lies in the hard band (difficulty 2.5 and over; the hardest is ", "plays easier than hard"}) {
        EXPECT_NE(result.note.find(part), std::string::npos) << part << ": " << result.note;
    }
    EXPECT_LT(result.difficulty(), ChangeChoice::band(Difficulty::Hard).low);
}

TEST_F(ChangeMakerTest, ChangesThatStandOutOnPlainGroundAreLostOnBusyGround) {
    // Six discs of one muted orange and blue, on plain grey-brown and on a fine checker of it: on the
    // checker every edit of them is lost in the texture, though the same edits stand out on plain ground.
    for (const bool busy : {false, true}) {
        cv::Mat bgr(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(120, 140, 150));
        for (int y = 0; y < bgr.rows && busy; ++y) {
            for (int x = 0; x < bgr.cols; ++x) {
                if ((x / 3 + y / 3) % 2 == 0) {
                    bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(70, 90, 100);
                }
            }
        }
        for (int i = 0; i < 6; ++i) {
            cv::circle(bgr, {110 + (i % 3) * 185, 150 + (i / 3) * 250}, 26,
                       i % 2 == 1 ? cv::Scalar(84, 104, 186) : cv::Scalar(156, 128, 114), cv::FILLED,
                       cv::LINE_AA);
        }
        cv::Mat bgra;
        cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
        assetgen::Image photo;
        photo.width = bgra.cols;
        photo.height = bgra.rows;
        photo.pixels.assign(bgra.ptr<std::uint32_t>(), bgra.ptr<std::uint32_t>() + bgra.total());
        ChangeOptions options;
        options.differences = 3;
        const auto result = ChangeMaker::make(photo, options, 5);
        if (!busy) {
            EXPECT_TRUE(result.ok()) << result.refusal;
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.refusal.find("dropped as it is lost in the busy ground around it ("),
                  std::string::npos)
            << result.refusal;
    }
}

TEST_F(ChangeMakerTest, ALargeObjectBecomesOneDifferenceWithAnAreaCoveringIt) {
    // A large red disc among three small ones on grainy sand: each can only be a whole difference.
    cv::Mat bgr(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(150, 185, 205));
    cv::Mat grain(bgr.size(), CV_8UC3);
    cv::RNG(7).fill(grain, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(4));
    bgr += grain;
    const cv::Rect large(160, 150, 91, 91);
    cv::circle(bgr, {205, 195}, 45, cv::Scalar(40, 40, 200), cv::FILLED, cv::LINE_AA);
    for (const cv::Point p : {cv::Point(430, 130), cv::Point(440, 400), cv::Point(170, 420)}) {
        cv::circle(bgr, p, 16, cv::Scalar(170, 90, 30), cv::FILLED, cv::LINE_AA);
    }
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    assetgen::Image photo;
    photo.width = bgra.cols;
    photo.height = bgra.rows;
    photo.pixels.assign(bgra.ptr<std::uint32_t>(), bgra.ptr<std::uint32_t>() + bgra.total());

    ChangeOptions options;
    options.differences = 4;
    const auto result = ChangeMaker::make(photo, options, 5);
    ASSERT_TRUE(result.ok()) << result.refusal;
    int covering = 0;
    for (const auto& c : result.changes) {
        const cv::Rect area(c.centreX - c.width / 2, c.centreY - c.height / 2, c.width, c.height);
        if ((area & large).area() > 0) {
            ++covering;
            EXPECT_EQ(area & large, large)
                << "the disc's area does not cover it: " << c.width << "x" << c.height;
        }
    }
    EXPECT_EQ(covering, 1) << result.note;
    expectChangedOnlyInside(photo, result, "large disc");
}
