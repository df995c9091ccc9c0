#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace levelmaker::changes {

// How hard the made differences are to spot, by the checker's difficulty of each one: easy levels
// take large, salient objects; hard ones small or low-contrast changes.
enum class Difficulty { Easy, Medium, Hard };

const char* difficultyName(Difficulty difficulty);
// "easy", "medium" or "hard"; nothing for any other text.
std::optional<Difficulty> parseDifficulty(const std::string& text);

// What the maker is asked for when it makes the changed picture of a photo itself.
struct ChangeOptions {
    static constexpr int kDefaultDifferences = 5;
    // A level made from one photo has at least this many differences, or the photo is refused.
    static constexpr int kMinDifferences = 3;
    static constexpr int kMaxDifferences = 8;

    int differences = kDefaultDifferences; // kMinDifferences..kMaxDifferences
    Difficulty difficulty = Difficulty::Medium;
    std::uint64_t seed = 0; // the run's seed; each photo's own stream is derived from it and its name
};

} // namespace levelmaker::changes
