/*
 * Reads and writes the player's saved values through one user-default store, each accessor pairing
 * a fixed key with the store's integer or boolean call. Star numbers and finished flags are kept
 * per level, under keys built at the time of the call. Setters store what they are given without a
 * range check, so limits are the caller's concern. The one compound operation reuses the plain
 * setters inside a batch.
 */
#include "data/UserData.hpp"

#include "engine/io/UserDefault.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

namespace spotdiff::data {

namespace {

stage::io::UserDefault& store() {
    return stage::io::UserDefault::getInstance();
}

// The level number in decimal after the key's prefix, as "%d" writes it.
std::string levelKey(const char* prefix, int level) {
    // The prefix must bring its own trailing underscore: "user_data_level_stars_" with level 12
    // gives "user_data_level_stars_12".
    return prefix + std::to_string(level);
}

} // namespace

void UserData::setLevel(int level) {
    store().setIntegerForKey("user_data_level", level);
}
int UserData::getLevel() {
    return store().getIntegerForKey("user_data_level", 1);
}

void UserData::setToolTime(int n) {
    store().setIntegerForKey("user_data_tool_time", n);
}
int UserData::getToolTime() {
    return store().getIntegerForKey("user_data_tool_time", 3);
}

void UserData::setToolTip(int n) {
    store().setIntegerForKey("user_data_tool_tip", n);
}
int UserData::getToolTip() {
    return store().getIntegerForKey("user_data_tool_tip", 3);
}

// Setter and getter must spell the same prefix; if they differed, reads would miss the stored
// number and give the default.
void UserData::setStarNum(int level, int n) {
    store().setIntegerForKey(levelKey("user_data_level_stars_", level), n);
}
int UserData::getStarNum(int level) {
    return store().getIntegerForKey(levelKey("user_data_level_stars_", level), 0);
}

void UserData::setLevelFinished(int level, bool finished) {
    store().setBoolForKey(levelKey("user_data_level_finish_", level), finished);
}
bool UserData::getLevelFinished(int level) {
    return store().getBoolForKey(levelKey("user_data_level_finish_", level), false);
}

void UserData::setBestScore(int score) {
    store().setIntegerForKey("user_data_best_score", score);
}
int UserData::getBestScore() {
    return store().getIntegerForKey("user_data_best_score", 0);
}

void UserData::setSoundSwitch(bool on) {
    store().setBoolForKey("user_data_sound_switch", on);
}
bool UserData::getSoundSwitch() {
    return store().getBoolForKey("user_data_sound_switch", true);
}

void UserData::setVideoType(int type) {
    store().setIntegerForKey("user_data_video_type", type);
}
int UserData::getVideoType() {
    return store().getIntegerForKey("user_data_video_type", 0);
}

void UserData::setInGame(bool inGame) {
    store().setBoolForKey("user_data_game_ingame", inGame);
}
bool UserData::isInGame() {
    return store().getBoolForKey("user_data_game_ingame", false);
}

void UserData::setFirstFlag(bool first) {
    store().setBoolForKey("user_data_game_firstflag", first);
}
bool UserData::isFirstFlag() {
    return store().getBoolForKey("user_data_game_firstflag", true);
}

void UserData::setFirstNetWork(bool first) {
    store().setBoolForKey("user_data_first_network", first);
}

void UserData::setCanShowPingJia(bool can) {
    store().setBoolForKey("user_data_game_CANPINGJIA", can);
}

void UserData::setGameCount(int count) {
    store().setIntegerForKey("user_data_game_count", count);
}
int UserData::getGameCount() {
    return store().getIntegerForKey("user_data_game_count", 0);
}

void UserData::recordLaunch() {
    // Must be a named local declared before the first write: it lives until the function returns
    // and so spans both setters, while an unnamed temporary would end before them.
    stage::io::UserDefault::Batch batch;
    setCanShowPingJia(true);
    // Counted in 64 bits: a stored maximum must not overflow on its way to the cap.
    const std::int64_t count = std::int64_t{getGameCount()} + 1;
    // A stored 2 becomes 3, and a stored 3 is raised to 4 and cut back to 3. The template argument
    // is spelled out because count and the literal 3 differ in type, and the narrowing loses
    // nothing once the value is capped.
    setGameCount(static_cast<int>(std::min<std::int64_t>(count, 3)));
}

} // namespace spotdiff::data
