#include "Phrase.hpp"

#include "Noise.hpp"

#include <algorithm>
#include <cstdlib>

namespace assetgen::sound {

namespace {

struct Cell {
    double beat;
    double beats;
};

// Rhythms of one bar in 4/4; the last is the held phrase end.
const std::vector<std::vector<Cell>> kRhythms{
    {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
    {{0, 1.5}, {1.5, 0.5}, {2, 2}},
    {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}},
    {{0, 2}, {2, 1}, {3, 1}},
};
const std::vector<Cell> kPhraseEnd{{0, 1}, {1, 3}};

// The chord tone within [low, high] nearest to `from` on the side `up` (or the nearest at all when
// there is none on that side); `from` itself does not count.
int nextTone(const std::array<int, 3>& triad, int from, bool up, int low, int high) {
    int best = -1;
    int bestFallback = -1;
    for (int p = low; p <= high; ++p) {
        const bool tone = std::any_of(triad.begin(), triad.end(), [p](int t) { return (p - t) % 12 == 0; });
        if (!tone || p == from) {
            continue;
        }
        if ((up ? p > from : p < from) && (best < 0 || std::abs(p - from) < std::abs(best - from))) {
            best = p;
        }
        if (bestFallback < 0 || std::abs(p - from) < std::abs(bestFallback - from)) {
            bestFallback = p;
        }
    }
    return best >= 0 ? best : (bestFallback >= 0 ? bestFallback : from);
}

} // namespace

std::vector<PhraseNote> Phrase::compose(const std::vector<std::array<int, 3>>& triads, int firstBar, int low,
                                        int high, std::uint64_t seed) {
    Noise noise(seed);
    std::vector<PhraseNote> tune;
    int pitch = (low + high) / 2;
    bool up = true;
    for (std::size_t i = 0; i < triads.size(); ++i) {
        const bool end = i % 4 == 3;
        const auto pick = static_cast<std::size_t>(noise.uniform() * static_cast<double>(kRhythms.size()));
        const std::vector<Cell>& rhythm = end ? kPhraseEnd : kRhythms[std::min(pick, kRhythms.size() - 1)];
        for (const Cell& cell : rhythm) {
            if (noise.uniform() < 0.25) {
                up = !up;
            }
            const int next = nextTone(triads[i], pitch, up, low, high);
            // At the range's edge the line turns back.
            if (next >= high - 2) {
                up = false;
            } else if (next <= low + 2) {
                up = true;
            }
            pitch = next;
            tune.push_back({firstBar + static_cast<int>(i), cell.beat, cell.beats, pitch});
        }
    }
    return tune;
}

std::vector<PhraseNote> Phrase::shifted(const std::vector<PhraseNote>& tune, int bars, int semitones) {
    std::vector<PhraseNote> out = tune;
    for (PhraseNote& n : out) {
        n.bar += bars;
        n.pitch += semitones;
    }
    return out;
}

} // namespace assetgen::sound
