#pragma once

#include "DifferenceMeasure.hpp"

#include <string>
#include <vector>

namespace levelcheck {

// The measured differences of one level.
struct LevelDifficulty {
    int level = 0;
    int picId = 0;
    std::vector<Difference> differences;
    double clutter = 0.0; // DifferenceMeasure::clutter of the top picture

    // Mean difficulty of the level's differences (0 when it has none).
    double difficulty() const;
};

// The per-level difficulty table printed by levelcheck, and the trend over the levels.
class DifficultyTable {
public:
    // Column names, then one line per level: level, picture, number of differences, mean changed pixels
    // and mean dE76 (normal vision), the kinds (shape/lightness/hue), the smallest visibility margin with
    // its vision, clutter in percent and the difficulty.
    static std::string header();
    static std::string row(const LevelDifficulty& level);
    // One difference: its kind, difficulty, and changed pixels / mean dE76 under every vision.
    static std::string difference(const Difference& d);
    // Spearman rank correlation between level number and difficulty, in [-1, 1]; 0 for fewer than two.
    static double rankCorrelation(const std::vector<LevelDifficulty>& levels);
    // Mean difficulty of the levels numbered first..last (0 when none is).
    static double meanDifficulty(const std::vector<LevelDifficulty>& levels, int first, int last);
};

} // namespace levelcheck
