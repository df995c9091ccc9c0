#pragma once

#include "Image.hpp"
#include "LevelChecker.hpp"
#include "Rng.hpp"
#include "Scene.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace assetgen {

// Missing, Added, Swapped and Resized change an object's form, Mirrored flips it, Recoloured gives it
// another colour or a lighter or darker shade, Part changes one part of it (KindInfo::part).
enum class ChangeKind { Missing, Added, Recoloured, Resized, Mirrored, Swapped, Part };

// One difference: an object as it stands in the top and in the bottom picture. The centre of its
// 80 x 80 square is (cx, cy) in picture pixels, y down.
struct Change {
    std::size_t item = 0;
    ChangeKind kind = ChangeKind::Missing;
    Item top;
    Item bottom;
    bool inTop = true;
    bool inBottom = true;
    int cx = 0;
    int cy = 0;
};

struct PicturePlan {
    int picId = 0;
    int level = 0;
    Theme theme = Theme::Meadow;
    std::vector<Change> changes;
    Image top;
    Image bottom;
};

// Plans and draws one picture pair: builds the scene of the picture's theme, chooses `count` changes that
// each stay inside their own square, renders both pictures and keeps only changes that are proven strong
// in their square, clearly visible to every vision the level checker simulates, and invisible outside
// their square. The level number sets the difficulty: early levels take large, high-contrast changes of
// whole objects in sparse scenes; later ones smaller and subtler changes (parts, shades, small objects,
// mirror images) in busier scenes.
class PicturePlanner {
public:
    // The built-in levels keep the default touch area; the placement rules are the checker's.
    static constexpr int kHalfSquare = levelcheck::LevelChecker::kHalfSquare;
    static constexpr int kEdgeMargin = levelcheck::LevelChecker::kEdgeMargin;
    static constexpr int kSpacing = levelcheck::LevelChecker::kSpacing;
    // Headroom over the at-a-glance margin, measured on the JPEG-coded pictures, in case another build of
    // the JPEG library codes them a little differently.
    static constexpr double kVisibilityHeadroom = 1.1 * levelcheck::DifferenceMeasure::kAtAGlance;

    PicturePlanner(std::uint64_t seed, int picId, int count, int level)
        : m_seed(seed), m_picId(picId), m_count(count), m_level(level) {}

    // Throws std::runtime_error when no layout of the scene holds `count` proven changes.
    PicturePlan plan() const;

    static Theme themeFor(int picId) { return static_cast<Theme>((picId - 1) % kThemeCount); }
    // Which of its theme's layouts a picture takes: the four pictures of a theme take one each.
    static int layoutFor(int picId) { return (picId - 1) / kThemeCount; }
    // 0 for the first level, 1 for the last.
    static double stageFor(int level);
    static Image render(const Scene& scene, const std::vector<Change>& changes, bool bottom);

private:
    std::optional<PicturePlan> tryLayout(Rng& rng, bool keepCurve) const;

    std::uint64_t m_seed;
    int m_picId;
    int m_count;
    int m_level;
};

} // namespace assetgen
