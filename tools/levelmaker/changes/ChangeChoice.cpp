#include "ChangeChoice.hpp"

#include "LevelMaker.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace levelmaker::changes {
namespace {

// Difficulty 0 is a large high-contrast object; the clearly-visible bar (with the maker's headroom) lies
// near 3.9. The candidates of real photos spread over about 0..3.8.
constexpr std::array<Band, 3> kBands = {Band{0.0, 1.5}, Band{1.5, 2.5},
                                        Band{2.5, std::numeric_limits<double>::infinity()}};
// A candidate outside the band costs more than any mix of the other costs, so the band is filled first;
// among those outside, the nearest come first.
constexpr double kOutsideCost = 6.0;
constexpr double kBandCost = 20.0;
// Each chosen change of the same kind, and each in the same quarter of the picture.
constexpr double kKindCost = 0.7;
constexpr double kQuarterCost = 0.6;
// Closeness to the nearest chosen change, within kSpreadReach px between the areas' centres, and touch
// areas nearer each other than kWideGap px edge to edge (the checker allows DifferenceFinder::kAreaGap):
// two differences side by side read as one.
constexpr double kSpreadCost = 1.5;
constexpr double kSpreadReach = 240.0;
constexpr double kGapCost = 0.8;
constexpr double kWideGap = 40.0;
// Easy levels lean to objects that stand out (spectral-residual saliency, kSalientAt or more over the
// picture's mean counts as fully salient), hard ones to objects that do not; medium to neither.
constexpr double kSalienceCost = 0.6;
constexpr double kSalientAt = 4.0;

int quarterOf(const TouchArea& a) {
    return (a.cx >= LevelMaker::kWidth / 2 ? 1 : 0) + (a.cy >= LevelMaker::kHeight / 2 ? 2 : 0);
}

// What adding candidate `i` to `chosen` costs, or nothing when its area or edit is not apart from theirs.
std::optional<double> addCost(const std::vector<Candidate>& candidates,
                              const std::vector<std::size_t>& chosen, std::size_t i, Difficulty level) {
    const Candidate& c = candidates[i];
    int sameKind = 0;
    int sameQuarter = 0;
    double nearest = kSpreadReach;
    double gap = kWideGap;
    for (std::size_t j : chosen) {
        const Candidate& o = candidates[j];
        if (c.area.overlaps(o.area) || (c.edit.area & o.edit.area).area() != 0) {
            return std::nullopt;
        }
        sameKind += o.edit.kind == c.edit.kind ? 1 : 0;
        sameQuarter += quarterOf(o.area) == quarterOf(c.area) ? 1 : 0;
        nearest = std::min(nearest, std::hypot(c.area.cx - o.area.cx, c.area.cy - o.area.cy));
        gap = std::min(
            gap, static_cast<double>(std::max(std::abs(c.area.cx - o.area.cx) - (c.area.w + o.area.w) / 2,
                                              std::abs(c.area.cy - o.area.cy) - (c.area.h + o.area.h) / 2)));
    }
    const Band band = ChangeChoice::band(level);
    const double outside = band.distance(c.difficulty);
    const double salient = std::min(c.salience / kSalientAt, 1.0);
    const double lean = level == Difficulty::Easy ? 1.0 - salient : level == Difficulty::Hard ? salient : 0.0;
    return (outside > 0 ? kOutsideCost + kBandCost * outside : 0.0) + kSalienceCost * lean +
           kKindCost * sameKind + kQuarterCost * sameQuarter + kSpreadCost * (1.0 - nearest / kSpreadReach) +
           kGapCost * (1.0 - gap / kWideGap);
}

struct Pick {
    std::vector<std::size_t> chosen;
    double cost = 0;
};

bool taken(const std::vector<bool>& used, const std::vector<std::size_t>& chosen, std::size_t i) {
    return used[i] || std::find(chosen.begin(), chosen.end(), i) != chosen.end();
}

// Adds the cheapest candidate that fits, again and again, until `pick` holds `count`.
void fillGreedily(const std::vector<Candidate>& candidates, const std::vector<bool>& used, Pick& pick,
                  std::size_t count, Difficulty level) {
    while (pick.chosen.size() < count) {
        std::optional<std::size_t> best;
        double bestCost = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (taken(used, pick.chosen, i)) {
                continue;
            }
            const std::optional<double> cost = addCost(candidates, pick.chosen, i, level);
            if (cost && (!best || *cost < bestCost)) {
                best = i;
                bestCost = *cost;
            }
        }
        if (!best) {
            return;
        }
        pick.chosen.push_back(*best);
        pick.cost += bestCost;
    }
}

} // namespace

double Band::distance(double difficulty) const {
    return difficulty < low ? low - difficulty : difficulty >= high ? difficulty - high : 0.0;
}

std::string Band::words() const {
    char text[48];
    if (low <= 0) {
        std::snprintf(text, sizeof text, "under %.1f", high);
    } else if (std::isinf(high)) {
        std::snprintf(text, sizeof text, "%.1f and over", low);
    } else {
        std::snprintf(text, sizeof text, "%.1f to %.1f", low, high);
    }
    return text;
}

Band ChangeChoice::band(Difficulty level) {
    return kBands[static_cast<std::size_t>(level)];
}

// Filling greedily from the cheapest candidate alone would let one crowded corner of good candidates use
// up the picture, so every candidate that fits is tried as the first one added: the pick with the most
// changes wins, then the cheapest.
void ChangeChoice::choose(const std::vector<Candidate>& candidates, std::vector<bool>& used,
                          std::vector<std::size_t>& chosen, std::size_t count, Difficulty level) {
    Pick best{chosen, 0};
    fillGreedily(candidates, used, best, count, level);
    for (std::size_t first = 0; first < candidates.size() && chosen.size() < count; ++first) {
        if (taken(used, chosen, first)) {
            continue;
        }
        const std::optional<double> cost = addCost(candidates, chosen, first, level);
        if (!cost) {
            continue;
        }
        Pick pick{chosen, *cost};
        pick.chosen.push_back(first);
        fillGreedily(candidates, used, pick, count, level);
        if (pick.chosen.size() > best.chosen.size() ||
            (pick.chosen.size() == best.chosen.size() && pick.cost < best.cost - 1e-9)) {
            best = std::move(pick);
        }
    }
    for (std::size_t i : best.chosen) {
        used[i] = true;
    }
    chosen = std::move(best.chosen);
}

std::string ChangeChoice::bandNote(const std::vector<Candidate>& candidates,
                                   const std::vector<std::size_t>& chosen, Difficulty level) {
    const Band band = ChangeChoice::band(level);
    const auto outside = std::count_if(chosen.begin(), chosen.end(),
                                       [&](std::size_t i) { return !band.holds(candidates[i].difficulty); });
    if (outside == 0) {
        return "";
    }
    const auto inBand = std::count_if(candidates.begin(), candidates.end(),
                                      [&](const Candidate& c) { return band.holds(c.difficulty); });
    const std::string name = difficultyName(level);
    const char* pick = level == Difficulty::Easy   ? "easiest"
                       : level == Difficulty::Hard ? "hardest"
                                                   : "nearest the band";
    if (inBand == 0) {
        double sum = 0;
        const std::size_t* nearest = &chosen.front();
        for (const std::size_t& i : chosen) {
            sum += candidates[i].difficulty;
            if (band.distance(candidates[i].difficulty) < band.distance(candidates[*nearest].difficulty)) {
                nearest = &i;
            }
        }
        const bool harder = sum / static_cast<double>(chosen.size()) >= band.high;
        char text[256];
        std::snprintf(
            text, sizeof text,
            "none of the photo's %zu fair changes lies in the %s band (%s; the %s is %.2f): the level "
            "is made of the %s there are and plays %s than %s",
            candidates.size(), name.c_str(), ("difficulty " + band.words()).c_str(),
            level == Difficulty::Medium ? "nearest" : pick, candidates[*nearest].difficulty,
            level == Difficulty::Medium ? "nearest" : pick, harder ? "harder" : "easier", name.c_str());
        return text;
    }
    return "the " + name + " band (difficulty " + band.words() + ") gave " +
           std::to_string(chosen.size() - static_cast<std::size_t>(outside)) + " of the " +
           std::to_string(chosen.size()) + " changes (" + std::to_string(inBand) + " of the photo's " +
           std::to_string(candidates.size()) +
           (inBand == 1 ? " fair changes lies in it); the other "
                        : " fair changes lie in it, not all apart from each other); the other ") +
           std::to_string(outside) + (outside == 1 ? " is the " : " are the ") + pick + " of the rest";
}

} // namespace levelmaker::changes
