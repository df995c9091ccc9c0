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

    bool ok() const { return refusal.empty(); }
};

// Finds where two pictures of the same size differ and places one touch square over each difference,
// by the placement rules the level checker proves: changed pixels are those whose 3 x 3 mean channel
// distance reaches kTrace; 8-connected regions whose strongest mean stays below kNoisePeak are JPEG
// noise; regions are grouped while a group still fits a square; each square's centre keeps 45 px from
// the edges, covers its group with a margin, and lies 90 px (on some axis) from every other one.
class DifferenceFinder {
public:
    static constexpr int kTrace = 24;
    static constexpr int kNoisePeak = 36;
    // A group's box may be this wide or tall: the 80 px square less a margin for the spread of JPEG
    // ringing around a changed edge.
    static constexpr int kMaxSpan = 74;
    static constexpr int kHalfSquare = levelcheck::LevelChecker::kHalfSquare;
    static constexpr int kEdgeMargin = levelcheck::LevelChecker::kEdgeMargin;
    static constexpr int kSpacing = levelcheck::LevelChecker::kSpacing;
    static constexpr int kMaxDifferences = 8;

    static FindResult find(const assetgen::Image& top, const assetgen::Image& bottom);
};

} // namespace levelmaker
