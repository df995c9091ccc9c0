#pragma once

#include "Image.hpp"
#include "Rng.hpp"
#include "Scene.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace assetgen {

enum class ChangeKind { Missing, Added, Recoloured, Resized, Mirrored, Swapped };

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
    Theme theme = Theme::Meadow;
    std::vector<Change> changes;
    Image top;
    Image bottom;
};

// Plans and draws one picture pair: builds the scene of the picture's theme, chooses `count` changes that
// each stay inside their own square, renders both pictures and keeps only changes that are proven strong
// in their square and invisible outside it.
class PicturePlanner {
public:
    static constexpr int kHalfSquare = 40;
    static constexpr int kEdgeMargin = 45;
    static constexpr int kSpacing = 90;

    PicturePlanner(std::uint64_t seed, int picId, int count) : m_seed(seed), m_picId(picId), m_count(count) {}

    // Throws std::runtime_error when no layout of the scene holds `count` proven changes.
    PicturePlan plan() const;

    static Theme themeFor(int picId) { return static_cast<Theme>((picId - 1) % kThemeCount); }
    static Image render(const Scene& scene, const std::vector<Change>& changes, bool bottom);

private:
    std::optional<PicturePlan> tryLayout(Rng& rng) const;

    std::uint64_t m_seed;
    int m_picId;
    int m_count;
};

} // namespace assetgen
