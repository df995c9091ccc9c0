#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace levelmaker {

// The level maker's safe writing of a pack. The new pack is made in a staging folder beside the target
// and swapped in only on commit(), so a run that makes no level, fails or is interrupted leaves the
// target as it was. The target must be missing, an empty folder or an earlier pack of the maker: a
// pack.json with a "title" text and a "levels" list of numbered levels. Of an earlier pack only the
// files its own pack.json lists (pack.json, level/LevelPos.json, pic/1-<n>.jpg and pic/1-<n>a.jpg of
// each level n) are removed; anything else in the folder stays. The earlier pack's id is kept. An earlier
// pack whose level/ or pic/ is a link is refused: its files would lie outside it.
class PackWriter {
public:
    // A pack id: 16 lowercase hexadecimal digits.
    static constexpr std::size_t kIdLength = 16;

    PackWriter() = default;
    PackWriter(const PackWriter&) = delete;
    PackWriter& operator=(const PackWriter&) = delete;
    // Drops the staging folder unless committed.
    ~PackWriter();

    // Checks the target and makes the staging folder with level/ and pic/. False with the reason.
    bool begin(const std::filesystem::path& target, std::string& why);
    // Where the new pack is made.
    const std::filesystem::path& staging() const { return m_staging; }
    // The earlier pack's id, or a new random one.
    const std::string& packId() const { return m_id; }
    // Replaces the earlier pack's listed files by the staged pack, pack.json last, so the target holds
    // a pack.json at every moment. False with the reason (the staging folder is then dropped; the
    // earlier pack.json stays, so the target can be made again).
    bool commit(std::string& why);
    // Drops the staging folder; the target is not touched.
    void abandon();

    static bool isPackId(const std::string& text);

private:
    std::filesystem::path m_target;
    std::filesystem::path m_staging;
    std::string m_id;
    // The earlier pack's files, relative to the target.
    std::vector<std::filesystem::path> m_earlier;
    bool m_committed = false;
};

} // namespace levelmaker
