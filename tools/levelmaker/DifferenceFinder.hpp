#pragma once

#include "ChangeTracer.hpp"
#include "DifferenceMeasure.hpp"
#include "Image.hpp"
#include "LevelChecker.hpp"

#include <functional>
#include <string>
#include <vector>

namespace levelmaker {

// A difference's touch area: centre and size in picture pixels (origin top-left, y down); it covers
// columns cx - w/2 .. cx + w/2 - 1 and the rows likewise.
struct TouchArea {
    int cx = 0;
    int cy = 0;
    int w = 80;
    int h = 80;

    // Whether the two areas overlap or come closer than DifferenceFinder::kAreaGap.
    bool overlaps(const TouchArea& o) const;
};

// What became of one change the tracer found (or one island of a hand-drawn marks file).
enum class ChangeFate {
    Difference, // part of difference `difference`
    Faint,      // too slight to find: the original's pixels were put back
    TooLarge,   // larger than a touch area may be: put back as well; `problem` says how far to shrink it
    Surplus,    // more than a level holds: among the least visible, put back as well
    Refused,    // cannot be placed; see `problem`
};

struct ChangeRecord {
    Box box;
    ChangeFate fate = ChangeFate::Difference;
    int difference = -1; // index into FindResult::differences when fate is Difference
    double margin = 0.0; // how far above what players find (normal vision), 1 is the bar
    std::string problem; // for Refused, and the advice for Faint
    std::string note;    // for Difference: a part left out (at the picture's edge)
};

// Where a change's touch area may go: its size (the change with DifferenceFinder::kPad to spare on
// each side, at least the 80 x 80 square, even) and the centres that hold the change with that room
// and keep the area DifferenceFinder::kAreaMargin inside the picture: fromX..toX and fromY..toY,
// empty (from > to) on an axis where none does.
struct AreaPlacement {
    TouchArea area; // centred on the change as far as the range allows
    int fromX = 0, toX = 0, fromY = 0, toY = 0;

    bool holds() const { return fromX <= toX && fromY <= toY; }
};

struct FoundDifference {
    TouchArea area;
    Box box;                  // the changed pixels it covers
    std::vector<int> changes; // indices into FindResult::changes
    // Over its touch area, on the pictures as the level stores them: the original and confine()'s
    // changed picture, both JPEG-coded at kJpegQuality, so the level checker measures the same.
    levelcheck::Difference measure;
};

struct FindResult {
    std::vector<FoundDifference> differences; // top to bottom, then left to right
    std::vector<ChangeRecord> changes;        // every change found, in the tracer's order
    std::vector<std::string> problems;        // why the pair cannot make a level, one line each
    int faintSpots = 0;
    std::vector<FaintChange> faint; // too faint to count, outside every touch area: put back

    bool ok() const { return problems.empty() && !differences.empty(); }
};

struct FindOptions {
    // Whether a difference may have a touch area larger than the 80 x 80 square (up to a third of the
    // picture on each axis).
    bool sizedAreas = false;
    // Words for a place of the fitted picture in the author's terms ("at (812, 340) of harbour.jpg").
    std::function<std::string(const Box&)> where = [](const Box& b) {
        return "at (" + std::to_string(b.centreX()) + ", " + std::to_string(b.centreY()) + ")";
    };
    // A length of the fitted picture in the author's pixels.
    std::function<int(int)> photoLength = [](int px) { return px; };
};

// Turns the changes between two fitted pictures into a level's differences by the rules the level
// checker proves for a pack: each difference's touch area covers its whole change with kPad px to
// spare and stays kAreaMargin px inside the picture; areas keep kAreaGap px apart (nearby areas
// are moved apart where their changes leave room, else the two changes become one difference when
// that still fits); a change too faint to find (DifferenceMeasure, normal vision, on the pictures as
// the level stores them) or too large for a touch area is put back, and the rest still make the level
// (a pair left with nothing gets the too-large lines as its problems). Of more than kMaxDifferences
// the most visible are kept and the rest put back (Surplus); marked by hand, more is a problem.
class DifferenceFinder {
public:
    static constexpr int kWidth = levelcheck::LevelChecker::kWidth;
    static constexpr int kHeight = levelcheck::LevelChecker::kHeight;
    static constexpr int kSquare = 2 * levelcheck::LevelChecker::kHalfSquare;
    // Room left around a change inside its area, for the spread of JPEG ringing around a changed edge.
    static constexpr int kPad = 3;
    static constexpr int kAreaMargin = levelcheck::LevelChecker::kAreaMargin;
    static constexpr int kAreaGap = levelcheck::LevelChecker::kAreaGap;
    static constexpr int kMaxDifferences = 8;
    static constexpr int kMaxAreaWidth = kWidth / 3 / 2 * 2;
    static constexpr int kMaxAreaHeight = kHeight / 3 / 2 * 2;
    static constexpr int kJpegQuality = 92;

    // How much stronger (in %, rounded up to 5) a faint change must be to count: by its measured margin
    // when it has one, else for the tracer to count it.
    static int percentToCount(const FaintChange& faint);
    // The touch area the finder would give a change of `box` (before any moving apart); whether its
    // size is allowed is the caller's question (kSquare, or kMaxAreaWidth x kMaxAreaHeight when sized).
    static AreaPlacement placement(const Box& box);
    // Changes found by tracing the pictures.
    static FindResult find(const assetgen::Image& top, const assetgen::Image& bottom,
                           const FindOptions& options);
    // Changes given by hand (boxes of picture pixels); none is put back: a faint one is a problem.
    static FindResult fromBoxes(const assetgen::Image& top, const assetgen::Image& bottom,
                                const std::vector<Box>& boxes, const FindOptions& options);
    // The changed picture as a level shows it: its own pixels inside the touch areas, the original's
    // everywhere else, so noise and put-back changes outside the areas cannot make it unfair.
    static assetgen::Image confine(const assetgen::Image& original, const assetgen::Image& changed,
                                   const std::vector<FoundDifference>& differences);
};

} // namespace levelmaker
