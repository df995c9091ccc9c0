#pragma once

namespace spotdiff::data {

// Tells the store how a level's progress kept in memory while saving was paused meets what another
// copy of the game wrote to the file meanwhile: the found-position lists ("user_pos_found_x_%d",
// "user_pos_found_y_%d") become the file's found positions followed by memory's others, each position
// once, and the star number ("user_data_level_stars_%d") the count of that union. Nothing found in
// either copy is lost.
class FindsMerge {
public:
    // Installs the rules in the store; once per process, before the game plays.
    static void install();

    FindsMerge() = delete;
};

} // namespace spotdiff::data
