/*
 * Condenses measured levels into text rows and summary numbers. A level's difficulty is the mean
 * over its differences, and the row, the range mean and the rank correlation all build on that
 * value. The correlation replaces level numbers and difficulties by their ranks, then correlates
 * the ranks. Empty input gives 0 instead of a division by zero.
 */
#include "DifficultyTable.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace levelcheck {
namespace {

// Ranks from 1, ties sharing the mean of their ranks.
std::vector<double> ranks(const std::vector<double>& values) {
    // Sorts indices rather than values, so ranks can be written back in input order. For {5, 3, 5}
    // the order is 1, 0, 2; the two fives fill positions 1 and 2 and each get (1 + 2) / 2 + 1 =
    // 2.5, giving {2.5, 1, 2.5}.
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return values[a] < values[b]; });
    std::vector<double> out(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) {
            ++j;
        }
        for (std::size_t k = i; k <= j; ++k) {
            out[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
        }
        i = j + 1;
    }
    return out;
}

// Needs two non-empty lists of equal length. If either list is constant the correlation is
// undefined, and 0 is returned.
double pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
    const double my = std::accumulate(y.begin(), y.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

} // namespace

double LevelDifficulty::difficulty() const {
    if (differences.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const auto& d : differences) {
        sum += d.difficulty;
    }
    return sum / static_cast<double>(differences.size());
}

std::string DifficultyTable::header() {
    return "level  pic  n  pixels    dE  shape/light/hue  weakest margin        clutter  difficulty";
}

std::string DifficultyTable::row(const LevelDifficulty& level) {
    double pixels = 0.0;
    double deltaE = 0.0;
    int kinds[3] = {0, 0, 0};
    // Starts above any expected margin so that the first difference replaces it; an empty level
    // prints 0 instead.
    double margin = 1e9;
    Vision weakest = Vision::Normal;
    for (const auto& d : level.differences) {
        const auto& normal = d.under(Vision::Normal);
        pixels += normal.changedPixels;
        deltaE += normal.meanDeltaE;
        // The enumeration order Shape, Lightness, Hue matches the header's shape/light/hue column.
        ++kinds[static_cast<int>(d.kind)];
        const Vision v = d.weakest();
        if (d.margin(v) < margin) {
            margin = d.margin(v);
            weakest = v;
        }
    }
    // The dE column is a mean of means, not weighted by pixels: 100 pixels at dE 40 and 300 at dE
    // 20 show as 30.
    const double n = std::max<std::size_t>(1, level.differences.size());
    char line[160];
    // The field widths line up with header(), so change the two together.
    std::snprintf(line, sizeof line, "%5d %4d %2zu %7.0f %5.1f  %5d/%d/%d        %5.2f %-14s %6.1f%% %9.2f",
                  level.level, level.picId, level.differences.size(), pixels / n, deltaE / n, kinds[0],
                  kinds[1], kinds[2], level.differences.empty() ? 0.0 : margin, visionName(weakest),
                  100 * level.clutter, level.difficulty());
    return line;
}

std::string DifficultyTable::difference(const Difference& d) {
    char line[200];
    int used = std::snprintf(line, sizeof line, "%-9s %5.2f", kindName(d.kind), d.difficulty);
    for (Vision v : kVisions) {
        // `used` is the length so far, so each piece starts on the previous terminator.
        used += std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), "  %s %d/%.1f",
                              visionName(v), d.under(v).changedPixels, d.under(v).meanDeltaE);
    }
    return line;
}

double DifficultyTable::rankCorrelation(const std::vector<LevelDifficulty>& levels) {
    if (levels.size() < 2) {
        return 0.0;
    }
    std::vector<double> number;
    std::vector<double> difficulty;
    for (const auto& l : levels) {
        number.push_back(l.level);
        difficulty.push_back(l.difficulty());
    }
    // Using ranks, only the order counts: difficulties 0.5, 0.9 and 2.0 for levels 1, 2 and 3 give
    // 1, and the reverse order gives -1.
    return pearson(ranks(number), ranks(difficulty));
}

double DifficultyTable::meanDifficulty(const std::vector<LevelDifficulty>& levels, int first, int last) {
    double sum = 0.0;
    int n = 0;
    for (const auto& l : levels) {
        // Both ends are included, and levels are picked by number, not by position in the list.
        if (l.level >= first && l.level <= last) {
            sum += l.difficulty();
            ++n;
        }
    }
    return n > 0 ? sum / n : 0.0;
}

} // namespace levelcheck
