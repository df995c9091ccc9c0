#pragma once

#include <map>
#include <string>

namespace levelmaker::changes {

// What the maker found and tried on one photo, and why it dropped what it dropped: the counts behind a
// note or a refusal, so the one who gave the photo learns what to give instead.
struct ChangeTally {
    int segments = 0; // object-like segments found
    int tried = 0;    // edits made and judged
    int fair = 0;     // edits found fair and clearly visible: the candidates
    int places = 0;   // most fair edits whose touch areas lie apart from each other
    int unproven = 0; // chosen edits the proof of the whole pair failed (merged or faded in the JPEG)
    std::map<std::string, int> dropped; // per reason, edits dropped for it

    void drop(const std::string& reason) { ++dropped[reason]; }
    // "43 object-like segments, 86 edits tried, 9 fair at 2 places apart; 1 failed the proof of the
    // whole pair ...; dropped as it leaves a seam along its border (40), is too faint to find under
    // tritanopia (30), ...": the three commonest reasons, most first. Reasons read after "it".
    std::string summary() const;
    // Which photos work better, from what went wrong with this one.
    std::string advice() const;
};

} // namespace levelmaker::changes
