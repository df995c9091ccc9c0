#pragma once

namespace spotdiff::data {

// The game's persistent values, one getter and one setter per key, straight through to the user-default
// store: nothing is cached, every getter reads and every setter writes at once. Getters give the default
// below when the key is absent. "%d" in a key is the level number.
//
//   key                           type     default  operations
//   user_data_level               integer  1        setLevel / getLevel
//   user_data_tool_time           integer  3        setToolTime / getToolTime
//   user_data_tool_tip            integer  3        setToolTip / getToolTip
//   user_data_level_stars_%d      integer  0        setStarNum / getStarNum
//   user_data_level_finish_%d     boolean  false    setLevelFinished / getLevelFinished
//   user_data_best_score          integer  0        setBestScore / getBestScore
//   user_data_sound_switch        boolean  true     setSoundSwitch / getSoundSwitch
//   user_data_video_type          integer  0        setVideoType / getVideoType
//   user_data_game_ingame         boolean  false    setInGame / isInGame
//   user_data_game_firstflag      boolean  true     setFirstFlag / isFirstFlag
//   user_data_first_network       boolean  -        setFirstNetWork
//   user_data_game_CANPINGJIA     boolean  -        setCanShowPingJia
//   user_data_game_count          integer  0        setGameCount / getGameCount
class UserData {
public:
    static void setLevel(int level);
    static int getLevel();
    static void setToolTime(int n);
    static int getToolTime();
    static void setToolTip(int n);
    static int getToolTip();
    static void setStarNum(int level, int n);
    static int getStarNum(int level);
    static void setLevelFinished(int level, bool finished);
    static bool getLevelFinished(int level);
    static void setBestScore(int score);
    static int getBestScore();
    static void setSoundSwitch(bool on);
    static bool getSoundSwitch();
    // Purpose of the next rewarded video: 1 the video panel, 2 the relay's add-time offer.
    static void setVideoType(int type);
    static int getVideoType();
    static void setInGame(bool inGame);
    static bool isInGame();
    static void setFirstFlag(bool first);
    static bool isFirstFlag();
    static void setFirstNetWork(bool first);
    static void setCanShowPingJia(bool can);
    static void setGameCount(int count);
    static int getGameCount();

    // The start-up writes the loading scene makes right after setInGame(true): store
    // user_data_game_CANPINGJIA = true, then raise the start count by one, capped at 3 (1, 2, 3, 3, ...).
    // Both happen in one batch, so a kill leaves either both or neither.
    static void recordLaunch();

    UserData() = delete;
};

} // namespace spotdiff::data
