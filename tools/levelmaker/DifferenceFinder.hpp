#pragma once

#include "Image.hpp"
#include "LevelChecker.hpp"

#include <string>
#include <vector>

namespace levelmaker {

// One difference the finder placed: the centre of its 80 x 80 touch square and the box of changed
// pixels it covers, in picture pixels (origin top-left, y down).
struct FoundDifference {
    int centreX = 0;
    int centreY = 0;
    int left = 0;
    int top = 0;
    int right = 0;  // inclusive
    int bottom = 0; // inclusive
};

struct FindResult {
    std::vector<FoundDifference> differences; // top to bottom, then left to right
    std::string refusal;                      // why the pair cannot make a fair level; empty when it can
    int faintSpots = 0;                       // faint regions, not differences (see DifferenceFinder)

    bool ok() const { return refusal.empty(); }
};

// Finds where two pictures of the same size differ and places one touch square over each difference,
// by the placement rules the level checker proves: traced pixels are those whose 3 x 3 mean channel
// distance reaches kTrace; an 8-connected region of them is a difference when its strongest mean
// reaches kNoisePeak and at least kMinStrongPixels of its pixels changed as much as the checker asks
// (the rest is JPEG noise or a mark too faint to see, counted in faintSpots); differences are grouped
// while a group still fits a square; each square's centre keeps 45 px from the edges, covers its group
// with a margin, and lies 90 px (on some axis) from every other one.
class DifferenceFinder {
public:
    static constexpr int kTrace = 24;
    static constexpr int kNoisePeak = 36;
    static constexpr int kMinStrongPixels = 12;
    // A group's box may be this wide or tall: the 80 px square less a margin for the spread of JPEG
    // ringing around a changed edge.
    static constexpr int kMaxSpan = 74;
    static constexpr int kHalfSquare = levelcheck::LevelChecker::kHalfSquare;
    static constexpr int kEdgeMargin = levelcheck::LevelChecker::kEdgeMargin;
    static constexpr int kSpacing = levelcheck::LevelChecker::kSpacing;
    static constexpr int kMaxDifferences = 8;

    static FindResult find(const assetgen::Image& top, const assetgen::Image& bottom);
    // The changed picture as a level shows it: its own pixels inside the differences' squares, the
    // original's everywhere else, so noise and faint marks outside the squares cannot make it unfair.
    static assetgen::Image confine(const assetgen::Image& original, const assetgen::Image& changed,
                                   const std::vector<FoundDifference>& differences);
};

} // namespace levelmaker
