/*
 * Deals the pictures out to the levels, chooses the table slots each level uses and writes the
 * result as a JSON array. The constructor fixes picture, count and slots from the seed alone;
 * positions stay empty until setCentres supplies them per picture. writeTable therefore belongs
 * after those calls, since a slot without a position is written as empty.
 */
#include "LevelPlan.hpp"
#include "Rng.hpp"
#include "Scene.hpp"
#include "rules/LevelTable.hpp"

#include <algorithm>
#include <fstream>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>
#include <stdexcept>

namespace assetgen {

// Integer division makes steps: levels 1 to 13 get 4, level 14 gets 4 + 52 / 50 = 5, and from
// level 51 on it is 8.
int LevelPlan::differencesFor(int level) {
    return std::min(8, 4 + (level - 1) * 4 / 50);
}

LevelPlan::LevelPlan(std::uint64_t seed) {
    // Stream 0 stays apart from the picture planner's streams, which are derived from picture ids
    // starting at 1.
    Rng rng(Rng::derive(seed, 0));
    std::vector<int> pics;
    for (int i = 1; i <= kLevelCount; ++i) {
        pics.push_back(i);
    }
    rng.shuffle(pics);
    for (int level = 1; level <= kLevelCount; ++level) {
        LevelRecord r;
        r.level = level;
        r.picId = pics[static_cast<std::size_t>(level - 1)];
        r.count = differencesFor(level);
        std::vector<int> slots = {0, 1, 2, 3, 4, 5, 6, 7};
        // About a third of the levels leave gaps between used slots, as the table format allows.
        if (r.count < kSlotCount && rng.chance(0.35)) {
            rng.shuffle(slots);
        }
        // Unshuffled, the first count slots are used; shuffled, the same number lies scattered.
        for (int i = 0; i < r.count; ++i) {
            r.usedSlots[static_cast<std::size_t>(slots[static_cast<std::size_t>(i)])] = true;
        }
        // Records are stored in level order, so level n sits at index n - 1; level() and
        // setCentres() rely on this.
        m_levels.push_back(r);
    }
}

const LevelRecord& LevelPlan::forPicture(int picId) const {
    const auto it =
        std::find_if(m_levels.begin(), m_levels.end(), [picId](const auto& r) { return r.picId == picId; });
    if (it == m_levels.end()) {
        throw std::runtime_error("no level shows picture " + std::to_string(picId));
    }
    return *it;
}

void LevelPlan::setCentres(int picId, const std::vector<std::pair<int, int>>& centres) {
    auto& r = m_levels[static_cast<std::size_t>(forPicture(picId).level - 1)];
    std::size_t next = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        // Surplus centres are ignored, and used slots beyond the last centre keep no position.
        if (r.usedSlots[static_cast<std::size_t>(s)] && next < centres.size()) {
            const auto [px, py] = centres[next++];
            // Moves the origin to the picture centre and flips y: a point 10 pixels right of and
            // 20 above the centre becomes (10, 20).
            r.slots[static_cast<std::size_t>(s)] = std::pair{px - kPictureWidth / 2, kPictureHeight / 2 - py};
        }
    }
}

void LevelPlan::writeTable(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        throw std::runtime_error("cannot open " + path + " for writing");
    }
    rapidjson::OStreamWrapper stream(out);
    rapidjson::PrettyWriter<rapidjson::OStreamWrapper> writer(stream);
    writer.SetIndent(' ', 2);
    writer.StartArray();
    for (const auto& r : m_levels) {
        writer.StartObject();
        writer.Key("level");
        writer.Int(r.level);
        writer.Key("pic_id");
        writer.Int(r.picId);
        for (int s = 0; s < kSlotCount; ++s) {
            // An empty slot is marked in both coordinates.
            constexpr int kEmpty = spotdiff::rules::LevelTable::kEmptyPair;
            const auto& pos = r.slots[static_cast<std::size_t>(s)];
            const std::string n = std::to_string(s + 1);
            writer.Key(("pos" + n + "_x").c_str());
            writer.Int(pos ? pos->first : kEmpty);
            writer.Key(("pos" + n + "_y").c_str());
            writer.Int(pos ? pos->second : kEmpty);
        }
        writer.EndObject();
    }
    writer.EndArray();
    out << '\n';
    // Flushing before the check catches write errors that the stream's destructor would swallow.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace assetgen
