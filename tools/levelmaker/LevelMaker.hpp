#pragma once

#include "DifferenceFinder.hpp"
#include "rules/PictureSize.hpp"

#include <string>
#include <vector>

namespace levelmaker {

// One pair of the input folder: NAME.<ext> and NAME-changed.<ext> (.jpg, .jpeg or .png, any mix).
struct PairFiles {
    std::string name;
    std::string original;   // empty when missing
    std::string changed;    // empty when missing
    bool duplicate = false; // two files give the same original or changed picture
};

struct MakeReport {
    std::vector<std::string> lines;    // one per level written: "level 2 (harbour): 5 differences"
    std::vector<std::string> refusals; // "harbour: <reason>", one per pair left out
    std::vector<std::string> errors;   // faults of the run itself (folders, writing, the final check)
    int levels = 0;

    bool ok() const { return refusals.empty() && errors.empty(); }
};

// Turns a folder of picture pairs into a level pack that the level checker proves: each pair is fitted
// to 590 x 550 (the same uniform scale and centre cut for both pictures), its differences are found and
// placed in touch squares, the pictures are written as pic/1-<n>.jpg (original) and pic/1-<n>a.jpg
// (changed, and the original's pixels outside its touch squares), the level/LevelPos.json table and pack.json
// ({"title", "levels": [{"level", "name", "differences"}]}) beside them. A pair is refused, with its name and
// the reason, when its pictures' sizes or shapes differ by more than kSizeTolerance, when the finder cannot
// place its differences, or when the level checker rejects the written level (a change too faint to see,
// among others). Levels are numbered in name order over the pairs accepted; at most 60.
class LevelMaker {
public:
    static constexpr int kWidth = spotdiff::rules::PictureSize::kWidth;
    static constexpr int kHeight = spotdiff::rules::PictureSize::kHeight;
    static constexpr int kMaxLevels = 60;
    static constexpr double kSizeTolerance = 0.02;
    static constexpr int kJpegQuality = 92;
    static constexpr const char* kChangedSuffix = "-changed";

    // The pairs of `folder`, by name; throws std::runtime_error when it cannot be listed.
    static std::vector<PairFiles> scan(const std::string& folder);

    // Makes the pack in `out`, which must be missing, empty or an earlier pack (whose listed pictures,
    // table and pack.json are replaced, its id kept), through PackWriter: `out` is changed only when at
    // least one level was made and the whole pack passed its check.
    static MakeReport make(const std::string& folder, const std::string& out, const std::string& title);
};

} // namespace levelmaker
