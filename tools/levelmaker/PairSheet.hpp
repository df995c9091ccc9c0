#pragma once

#include "DifferenceFinder.hpp"
#include "Image.hpp"

#include <string>

namespace levelmaker {

// What the maker made of one pair, as a person reviews it.
struct PairVerdict {
    std::string name;         // the pair's name
    std::string originalFile; // the original's file name, for the heading
    assetgen::Image original; // both fitted to the level's picture size
    assetgen::Image changed;
    FindResult found;
    int level = 0; // the level it became (when made)
    bool made = false;
};

// A review sheet of one pair: the original and the changed picture side by side, each difference's
// touch area numbered on both (green when every vision finds it, orange when a simulated colour
// deficiency does not), changes put back dashed grey and refused ones red, and below them one line per
// difference with its margin under each vision (1.00 is the bar) and one per problem.
class PairSheet {
public:
    static assetgen::Image render(const PairVerdict& verdict);
    // Writes render() as a PNG; throws std::runtime_error naming the path when it cannot.
    static void write(const std::string& path, const PairVerdict& verdict);
};

} // namespace levelmaker
