#pragma once

namespace spotdiff::data {

// The current level and the two tool counts of this process, each mirrored into the user data the
// moment it changes. The level is at most 60 after any setLevel (above 60 wraps to 1); there is no
// lower bound on anything.
class GameData {
public:
    // The live spotdiff::Services' game data; aborts when none is live.
    static GameData* getInstance();

    // Runs init(), which reads the stored values and writes them straight back (so a first run
    // stores 3, 3 and level 1).
    GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    bool init();

    int getLevel() const { return m_level; }
    int getToolTime() const { return m_toolTime; }
    int getToolTip() const { return m_toolTip; }

    void setLevel(int level);
    void setToolTime(int n);
    void setToolTip(int n);
    // Add `delta` (saturating at the 32-bit range), store, then throw EVENT_GAME_TOOL_CHANGE.
    void toolTimeChange(int delta);
    void toolTipChange(int delta);

    static constexpr int kLastLevel = 60;

private:
    int m_toolTime = 0;
    int m_toolTip = 0;
    int m_level = 1;
};

} // namespace spotdiff::data
