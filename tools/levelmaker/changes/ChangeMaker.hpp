#pragma once

#include "ChangeOptions.hpp"
#include "ChangeTally.hpp"
#include "Edit.hpp"
#include "Image.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace levelmaker::changes {

// One difference the maker made and proved.
struct MadeChange {
    EditKind kind = EditKind::Remove;
    int centreX = 0; // its touch area's centre, picture pixels from the top-left
    int centreY = 0;
    int width = 80; // and size, as the difference finder placed it
    int height = 80;
    double difficulty = 0.0; // the checker's difficulty of the difference (normal vision, JPEG-coded)
};

struct ChangeResult {
    assetgen::Image changed;         // the photo with the changes; the photo's pixels outside them
    std::vector<MadeChange> changes; // top to bottom, then left to right, as the finder lists them
    ChangeTally tally;               // what was found and tried, and why edits were dropped
    // Why there are fewer changes than asked, or changes outside the asked level's band, and what was
    // done; empty otherwise.
    std::string note;
    std::string refusal; // why the photo gives no fair level; empty when it does

    bool ok() const { return refusal.empty(); }
    double difficulty() const; // mean over the changes
};

// Makes the changed picture of a photo already fitted to the level size: segments the photo
// (Segmenter), tries the edits that suit each segment (EditMaker), drops those its own measures
// find poorly made (EditJudge) and those the level checker would not find clearly visible under
// normal vision and the three simulated colour-vision deficiencies, with headroom for the JPEG
// coding; then picks the asked number in the asked level's band of the checker's difficulty, widening
// towards the neighbouring band with a note when the band holds too few (ChangeChoice), spread over the
// picture with their touch areas apart and mixed in kind, and proves the whole pair
// with the difference finder and the level checker on the JPEG-coded pictures, replacing any
// change that fails. Fewer changes than asked, down to ChangeOptions::kMinDifferences, come
// with a note; fewer than that is a refusal whose reason counts what was found and tried and why it
// was dropped (ChangeTally). The same photo, options and seed give the same picture, whatever the
// library's thread count; the library's thread and optimisation settings are restored after.
class ChangeMaker {
public:
    // Every vision's visibility margin must reach this before the JPEG coding.
    static constexpr double kHeadroom = 1.15;
    // On busy ground the margin must reach kHeadroom x (1 + kBusyHeadroom x (clutter - kPlainClutter)),
    // clutter being the share of the touch area's pixels on a lightness edge in the photo (0..1): 1.15
    // on plain ground, 1.84 where a fifth more of the pixels are edges (moss, pebbles, foliage).
    static constexpr double kPlainClutter = 0.1;
    static constexpr double kBusyHeadroom = 3.0;

    static ChangeResult make(const assetgen::Image& photo, const ChangeOptions& options, std::uint64_t seed);
    // A photo's own seed: from the run's seed and the photo's name, so that adding photos to a
    // folder does not change the others' levels.
    static std::uint64_t photoSeed(std::uint64_t runSeed, const std::string& name);
};

} // namespace levelmaker::changes
