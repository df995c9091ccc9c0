#pragma once

#include <map>
#include <string>

namespace levelmaker::changes {

// What the maker found and tried on one photo, and why it dropped what it dropped: the counts behind a
// note or a refusal, so the one who gave the photo learns what to give instead.
struct ChangeTally {
    int segments = 0;                   // object-like segments found
    int tried = 0;                      // edits made and judged
    int fair = 0;                       // edits found fair and clearly visible: the candidates
    std::map<std::string, int> dropped; // per reason, edits dropped for it

    void drop(const std::string& reason) { ++dropped[reason]; }
    // "43 object-like segments, 86 edits tried, 5 fair; dropped as it leaves a seam along its border
    // (40), is too faint to find under tritanopia (30), ...": the three commonest reasons, most first.
    // Reasons read after "it": "leaves a seam along its border", "is too faint to find".
    std::string summary() const;
    // Which photos work better, from what went wrong with this one.
    std::string advice() const;
};

} // namespace levelmaker::changes
