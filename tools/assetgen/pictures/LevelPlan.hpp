#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

constexpr int kLevelCount = 60;
constexpr int kSlotCount = 8;

// One row of the level table. Positions are from the picture centre, x right, y up.
struct LevelRecord {
    int level = 0;
    int picId = 0;
    int count = 0;
    std::array<bool, kSlotCount> usedSlots{};
    std::array<std::optional<std::pair<int, int>>, kSlotCount> slots;
};

// Which picture each level shows, how many differences it has (rising from 4 to 8) and which of the
// eight table slots hold them. Every picture id is used by exactly one level.
class LevelPlan {
public:
    explicit LevelPlan(std::uint64_t seed);

    const LevelRecord& level(int level) const { return m_levels[static_cast<std::size_t>(level - 1)]; }
    const LevelRecord& forPicture(int picId) const;
    // Fills the level's used slots, in slot order, with the centres (picture pixels, y down).
    void setCentres(int picId, const std::vector<std::pair<int, int>>& centres);
    // Writes LevelPos.json; throws std::runtime_error on failure.
    void writeTable(const std::string& path) const;

    static int differencesFor(int level);

private:
    std::vector<LevelRecord> m_levels;
};

} // namespace assetgen
