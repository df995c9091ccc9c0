#pragma once

#include "ChangeOptions.hpp"
#include "DifferenceFinder.hpp"
#include "Edit.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace levelmaker::changes {

// One fair edit the maker may choose: made, judged and clearly visible to every viewer.
struct Candidate {
    Edit edit;
    TouchArea area;        // as the difference finder sizes and places it
    double difficulty = 0; // the checker's, on the unencoded pictures
    std::size_t order = 0; // draw order, breaking ties
    double salience = 0;   // the segment's, over the picture's mean
};

// The checker's difficulty band of a level of difficulty: low <= difficulty < high. The bands meet but
// do not overlap, so the three levels of one photo are apart wherever its candidates allow.
struct Band {
    double low = 0;
    double high = 0;

    bool holds(double difficulty) const { return difficulty >= low && difficulty < high; }
    // How far the difficulty lies outside the band; 0 inside.
    double distance(double difficulty) const;
    // "under 1.5", "1.5 to 2.5", "2.5 and over".
    std::string words() const;
};

// Picks a level's changes among the candidates: first those in the level's band, then, when the band
// holds too few that fit, the nearest outside it (towards the neighbouring band). Among those alike it
// prefers changes far from the ones already chosen and in another quarter of the picture, of another
// kind than them, and salient ones for easy levels, inconspicuous ones for hard. Touch areas (with the
// checker's gap) and edit areas never overlap.
class ChangeChoice {
public:
    static Band band(Difficulty level);

    // Adds to `chosen` (indices into `candidates`) candidates not marked in `used` until it holds
    // `count` or no more fit, and marks the ones it holds in `used`.
    static void choose(const std::vector<Candidate>& candidates, std::vector<bool>& used,
                       std::vector<std::size_t>& chosen, std::size_t count, Difficulty level);
    // What was done when the level's band held too few of the chosen changes, with the counts and which
    // way the level plays; empty when the band gave them all.
    static std::string bandNote(const std::vector<Candidate>& candidates,
                                const std::vector<std::size_t>& chosen, Difficulty level);
};

} // namespace levelmaker::changes
