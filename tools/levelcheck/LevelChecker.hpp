#pragma once

#include "DifferenceMeasure.hpp"
#include "DifficultyTable.hpp"
#include "JpegImage.hpp"
#include "LevelTable.hpp"

#include <string>
#include <vector>

namespace levelcheck {

struct CheckReport {
    std::vector<std::string> lines;  // one per level that passed: "level 12 pic 37: 6 differences ok"
    std::vector<std::string> errors; // one per fault found, naming the level and the place
    // Differences too faint under a simulated colour deficiency, when those are not faults.
    std::vector<std::string> warnings;
    std::vector<LevelDifficulty> measures; // of every level whose pictures could be read, in table order

    bool ok() const { return errors.empty(); }
};

// Proves a level table true against its picture pairs below an asset root (level/LevelPos.json,
// pic/1-<id>.jpg, pic/1-<id>a.jpg): sixty levels in order, every picture id 1..60 once, 4 to 8 positions
// each, every touch area (80 x 80 unless the table gives its size) at least 5 px inside the picture and
// 10 px (on some axis) from the others' (for 80 x 80 areas: centres 45 px inside and 90 px apart), a
// strong difference inside every area and none outside all of a level's areas beyond JPEG noise.
// Nothing here throws: every fault, a missing or oversized file included, is a line of the report.
// Every difference must also be clearly visible (DifferenceMeasure) in normal vision and under simulated
// deuteranopia, protanopia and tritanopia.
class LevelChecker {
public:
    static constexpr int kWidth = spotdiff::rules::PictureSize::kWidth;
    static constexpr int kHeight = spotdiff::rules::PictureSize::kHeight;
    static constexpr int kLevels = 60;
    // Room between a touch area and the picture's edge, and between two areas.
    static constexpr int kAreaMargin = 5;
    static constexpr int kAreaGap = 10;
    // The same rules for default areas, as distances of centres.
    static constexpr int kHalfSquare = spotdiff::rules::TouchArea::kDefaultSize / 2;
    static constexpr int kEdgeMargin = kHalfSquare + kAreaMargin;
    static constexpr int kSpacing = 2 * kHalfSquare + kAreaGap;
    // Outside the touch areas, a pixel's JPEG noise is measured by its channel distance in sum.
    // A touch area holds a difference when at least this many of its pixels changed (by CIELAB dE76 of
    // at least DifferenceMeasure::kChangedDeltaE, so a hue swap of equal lightness counts), or when the
    // change's outline makes it visible (Difference::outlineMargin).
    static constexpr int kMinChangedPixels = DifferenceMeasure::kMinVisiblePixels;
    // Outside the squares, the 3 x 3 mean of the channel distance stays below this (JPEG noise).
    static constexpr int kNoiseLimit = 40;

    explicit LevelChecker(std::string assetRoot) : m_root(std::move(assetRoot)) {}

    CheckReport run() const;

    // The pixel checks of one pair, appending faults to `errors`; true when none was found. A difference
    // too faint for any one vision is a fault.
    static bool checkPair(const LevelEntry& entry, const JpegImage& top, const JpegImage& bottom,
                          std::vector<std::string>& errors);
    // As above, and also hands back the measures of every position, in table order (empty when the
    // pictures have the wrong size). With `colourBlindWarnings`, a difference too faint only under a
    // simulated deficiency is noted there instead of being a fault.
    static bool checkPair(const LevelEntry& entry, const JpegImage& top, const JpegImage& bottom,
                          std::vector<std::string>& errors, std::vector<Difference>& measured,
                          std::vector<std::string>* colourBlindWarnings = nullptr);
    // The placement rules of one level: `minPositions` to 8 positions (the built-in levels have at
    // least 4, a level pack's at least 1), each 45 px inside the edges and 90 px from the others.
    static bool checkGeometry(const LevelEntry& entry, std::vector<std::string>& errors,
                              int minPositions = 4);
    // checkGeometry and checkPair of one level whose pair lies at <root>/pic/1-<id>.jpg and 1-<id>a.jpg,
    // faults appended to report.errors; when none, "level N pic M: K differences ok" to report.lines.
    // As checkLevel, from the two pictures' bytes already read; the names stand for them in faults.
    // With `colourBlindWarnings` (a player's pack), a difference too faint only under a simulated colour
    // deficiency goes to report.warnings instead of being a fault.
    static bool checkLevelBytes(const LevelEntry& entry, const std::string& topBytes, const std::string& bottomBytes,
                                const std::string& topName, const std::string& bottomName, int minPositions,
                                CheckReport& report, bool colourBlindWarnings = false);
    // `links` says whether the pictures may be symbolic links (a pack's may not); `colourBlindWarnings`
    // as for checkLevelBytes.
    static bool checkLevel(const LevelEntry& entry, const std::string& root, int minPositions,
                           CheckReport& report,
                           spotdiff::rules::BoundedFile::Links links = spotdiff::rules::BoundedFile::Links::Follow,
                           bool colourBlindWarnings = false);

private:
    static void checkTable(const std::vector<LevelEntry>& levels, std::vector<std::string>& errors);

    std::string m_root;
};

} // namespace levelcheck
