#pragma once

#include "ChangeOptions.hpp"
#include "DifferenceFinder.hpp"
#include "rules/PictureSize.hpp"

#include <optional>
#include <string>
#include <vector>

namespace levelmaker {

// One pair of the input folder: NAME.<ext> and NAME-changed.<ext> (.jpg, .jpeg or .png, any mix).
struct PairFiles {
    std::string name;
    std::string original;   // empty when missing
    std::string changed;    // empty when missing
    std::string marks;      // NAME-marks.png, the author's own marks of the differences; empty when none
    bool duplicate = false; // two files give the same original or changed picture
    std::string suggestion; // for a lone original: how to rename its misnamed partner ("rename A to B")
};

struct MakeOptions {
    std::string title;
    // Refuse a pair whose differences a simulated colour deficiency cannot find, instead of warning.
    bool colourBlindSafe = false;
    // Write a review sheet of every pair into <pack>/review/NAME.png.
    bool reviewSheets = true;
    // When set, a photo without a changed picture gets one from changes::ChangeMaker (its seed derived
    // from makeChanges->seed and the photo's name) and becomes a level through the same fit, finder,
    // checker and review sheet as an authored pair; when not, such a photo is refused.
    std::optional<changes::ChangeOptions> makeChanges;
};

struct MakeReport {
    std::vector<std::string> lines;    // one per level written: "level 2 (harbour): 5 differences"
    std::vector<std::string> refusals; // "harbour: <reason>", one per problem of each pair left out
    std::vector<std::string> changes;  // "harbour: change 2 at (812, 340) ...: difference 3", every change
    std::vector<std::string> warnings; // levels made with a weakness: few differences, colour vision
    std::vector<std::string> notices;  // files skipped, naming slips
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
    // The quality the finder judges the pictures at, so the checker sees what the finder saw.
    static constexpr int kJpegQuality = DifferenceFinder::kJpegQuality;
    static constexpr const char* kChangedSuffix = "-changed";
    static constexpr const char* kMarksSuffix = "-marks";
    // A level with fewer differences is made, with a warning.
    static constexpr int kFewDifferences = 3;

    // The pairs of `folder`, by name; throws std::runtime_error when it cannot be listed.
    static std::vector<PairFiles> scan(const std::string& folder);
    // As above, naming in `skipped` every file that is not a picture the maker reads.
    static std::vector<PairFiles> scan(const std::string& folder, std::vector<std::string>& skipped);

    // Makes the pack in `out`, which must be missing, empty or an earlier pack (whose listed pictures,
    // table and pack.json are replaced, its id kept), through PackWriter: `out` is changed only when at
    // least one level was made and the whole pack passed its check.
    static MakeReport make(const std::string& folder, const std::string& out, const std::string& title);
    static MakeReport make(const std::string& folder, const std::string& out, const MakeOptions& options);
};

} // namespace levelmaker
