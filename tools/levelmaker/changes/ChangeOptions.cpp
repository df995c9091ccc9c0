/*
 * Turns difficulties into words and back; parsing compares with the words the naming function
 * returns, so the two directions agree.
 */
#include "ChangeOptions.hpp"

namespace levelmaker::changes {

const char* difficultyName(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return "easy";
    case Difficulty::Medium:
        return "medium";
    case Difficulty::Hard:
        return "hard";
    }
    return "?";
}

std::optional<Difficulty> parseDifficulty(const std::string& text) {
    // The match is exact and case-sensitive: "Easy" gives nothing.
    for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        if (text == difficultyName(d)) {
            return d;
        }
    }
    return std::nullopt;
}

} // namespace levelmaker::changes
