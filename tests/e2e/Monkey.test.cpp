// Random play on the real executable: taps anywhere and on whatever button is on screen, taps on
// differences, swipes, back keys, rewarded videos closed at any moment and host answers flipped,
// episode after episode on one store. After every step the game must still run, no sanitizer may
// have spoken, and what it shows and stores must make sense.
//
// The CTest form plays ten virtual minutes. scripts/monkey plays longer with the environment:
//   SPOTDIFF_MONKEY_SECONDS  virtual seconds to play (default 600)
//   SPOTDIFF_MONKEY_SEED     seed of the monkey and of the game's draws (default 1)
//   SPOTDIFF_MONKEY_BIN      the game to play (default: this build's spotdiff)
//   SPOTDIFF_MONKEY_ASSETS   its asset root (default: this build's)
//   SPOTDIFF_MONKEY_TRACE    when set, every command sent is echoed to standard error

#include "GameSession.hpp"
#include "LevelPlay.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::GameSession;
using e2e::TempDir;
using e2e::level::Point;
namespace lv = e2e::level;

// A variable that is set but empty counts as unset, so an empty SPOTDIFF_MONKEY_TRACE leaves
// tracing off.
std::string env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// A place to tap: its centre in the window and its slash-separated path in the node tree. The flag
// exitOk marks the dialog's ok item, which act picks rarely because it ends the game.
struct Clickable {
    Point at;
    std::string what;
    bool exitOk = false;
};

// What one dump shows, reduced to what the monkey and the checks need.
struct Screen {
    float w = 0.f, h = 0.f;
    // Keyed by the names of the main scene's direct children. A layer placed anywhere else is
    // present with the value false.
    std::map<std::string, bool> centred; // layer name -> root at the window centre
    int dialogs = 0;                      // exit dialogs on the main scene
    std::vector<Clickable> buttons;      // shown buttons and menu items inside the window
    // Difference positions in the level table are relative to the picture's centre, so act adds
    // them, scaled, to these points.
    Point topBox, bottomBox; // world centres of the picture boxes of the play screen in the window
    Point boxScale{1.f, 1.f};
    int picture = 0; // picture id shown on the play screen in the window, 0 if none
    bool relay = false;
    std::string overScore, overBest; // texts of the over panel
};

// A fully transparent node counts as hidden. The test looks at this node alone; collect extends it
// to the subtree by not descending.
bool effectivelyVisible(const rapidjson::Value& n) {
    return n["visible"].GetBool() && n["opacity"].GetInt() > 0;
}

// Walks the tree depth first and appends to out. Whether another node covers a button is not
// examined, so a tap aimed at one may land on something above it.
void collect(const rapidjson::Value& n, const Screen& s, std::vector<Clickable>& out, const std::string& path) {
    if (!effectivelyVisible(n)) {
        return;
    }
    const std::string kind = n["kind"].GetString();
    const std::string name = n["name"].GetString();
    const std::string here = path + "/" + (name.empty() ? kind : name);
    if (kind == "button" || kind == "menuitem") {
        const auto& w = n["world"];
        const float cx = w[0].GetFloat() + w[2].GetFloat() / 2;
        const float cy = w[1].GetFloat() + w[3].GetFloat() / 2;
        // Size and centre are both tested, so collapsed buttons and those on layers outside the
        // window are left out. This reads s.w and s.h, which must be set before the walk.
        if (w[2].GetFloat() > 1 && w[3].GetFloat() > 1 && cx > 0 && cx < s.w && cy > 0 && cy < s.h) {
            bool ok = false;
            if (kind == "menuitem" && n.HasMember("children") && !n["children"].Empty()) {
                const auto& first = n["children"][0];
                ok = first.HasMember("image") && std::string(first["image"].GetString()) == "ok.png";
            }
            out.push_back({{cx, cy}, here, ok});
        }
    }
    if (n.HasMember("children")) {
        for (const auto& c : n["children"].GetArray()) {
            collect(c, s, out, here);
        }
    }
}

// Takes the number after the "1-" prefix and stops at the first non-digit: "1-12.jpg" gives 12. No
// picture or another prefix gives 0, which act takes as nothing to aim at.
int pictureOf(const rapidjson::Value* box) {
    const rapidjson::Value* p = lv::pictureIn(box);
    if (!p) {
        return 0;
    }
    const std::string image = (*p)["image"].GetString();
    return image.rfind("1-", 0) == 0 ? std::atoi(image.c_str() + 2) : 0;
}

// Copies what it needs out of the dump, so the result stays valid after the JSON document is gone.
Screen read(const rapidjson::Value& root) {
    Screen s;
    s.w = root["world"][2].GetFloat();
    s.h = root["world"][3].GetFloat();
    const rapidjson::Value& main = root["children"][0];
    for (const auto& layer : main["children"].GetArray()) {
        const std::string name = layer["name"].GetString();
        if (layer["z"].GetInt() == 300) {
            ++s.dialogs;
        }
        if (!name.empty()) {
            // The comparison is exact: in a window 750 wide the root must stand at x 375, and a
            // layer even slightly off counts as not shown.
            s.centred[name] = layer["pos"][0].GetFloat() == s.w / 2 && layer["pos"][1].GetFloat() == s.h / 2;
        }
    }
    collect(main, s, s.buttons, "");
    for (const char* play : {"GameLayer", "GameLayer2"}) {
        // Indexing adds a missing layer as false, so an absent play screen is skipped like one
        // that is off centre. Should both be centred, the values of GameLayer2 win, and problems
        // reports the pair.
        if (!s.centred[play]) {
            continue;
        }
        const rapidjson::Value* box = e2e::dumpPath(&root, std::string(play) + "/box_top");
        const rapidjson::Value* bottom = e2e::dumpPath(&root, std::string(play) + "/box_bottom");
        if (box && bottom) {
            const auto [x, y] = e2e::worldCentre(*box);
            s.topBox = {x, y};
            const auto [bx, by] = e2e::worldCentre(*bottom);
            s.bottomBox = {bx, by};
            s.boxScale = {(*box)["scale"][0].GetFloat(), (*box)["scale"][1].GetFloat()};
            s.picture = pictureOf(box);
            s.relay = std::string(play) == "GameLayer2";
        }
    }
    // These texts are read wherever the over panel stands; problems compares them only while it is
    // centred.
    if (const auto* score = e2e::dumpPath(&root, "OverLayer/score")) {
        s.overScore = (*score)["text"].GetString();
    }
    if (const auto* best = e2e::dumpPath(&root, "OverLayer/best_score")) {
        s.overBest = (*best)["text"].GetString();
    }
    return s;
}

// An absent key and a value that is not an integer both give the fallback, so a value of the wrong
// type is not reported as such.
int storedInt(const rapidjson::Value& user, const std::string& key, int fallback) {
    if (!user.HasMember(key.c_str())) {
        return fallback;
    }
    const auto& v = user[key.c_str()];
    return v.IsInt() ? v.GetInt() : fallback;
}

// Counts the non-empty items of a list joined by bars: "12||40|" gives 2. An absent or non-text
// value gives 0, which agrees with a level that has no stars.
std::size_t listLength(const rapidjson::Value& user, const std::string& key) {
    if (!user.HasMember(key.c_str()) || !user[key.c_str()].IsString()) {
        return 0;
    }
    const std::string text = user[key.c_str()].GetString();
    std::size_t n = 0;
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, '|')) {
        n += item.empty() ? 0 : 1;
    }
    return n;
}

// Everything wrong with a screen and a store, one line each.
std::vector<std::string> problems(const Screen& s, const rapidjson::Value& user) {
    std::vector<std::string> out;
    const auto on = [&](const char* name) { return s.centred.count(name) > 0 && s.centred.at(name); };
    int centred = 0;
    std::string which;
    for (const char* screen : {"HomeLayer", "LevelLayer", "GameLayer", "GameLayer2"}) {
        if (on(screen)) {
            ++centred;
            which += std::string(screen) + " ";
        }
    }
    const bool covered = s.dialogs > 0 || on("PauseLayer") || on("OverLayer") || on("VideoLayer");
    // Two main screens at once are wrong even under a panel, while none at all is accepted only
    // when a dialog or panel covers the window.
    if (centred > 1 || (centred == 0 && !covered)) {
        out.push_back("screens in the window: [" + which + "]" + (covered ? " under a panel" : ""));
    }
    if (s.dialogs > 1) {
        out.push_back(std::to_string(s.dialogs) + " exit dialogs");
    }
    // An equal best score is fine. The score text must be present, since an empty one would be
    // read as 0.
    if (on("OverLayer") && !s.overScore.empty() &&
        std::atoi(s.overBest.c_str()) < std::atoi(s.overScore.c_str())) {
        out.push_back("over panel best " + s.overBest + " below score " + s.overScore);
    }
    for (const auto& [level, record] : lv::table()) {
        const std::string n = std::to_string(level);
        const int stars = storedInt(user, "user_data_level_stars_" + n, 0);
        const std::size_t xs = listLength(user, "user_pos_found_x_" + n);
        const std::size_t ys = listLength(user, "user_pos_found_y_" + n);
        if (stars < 0 || stars > static_cast<int>(record.positions.size())) {
            out.push_back("level " + n + ": " + std::to_string(stars) + " stars of " +
                          std::to_string(record.positions.size()));
        }
        // Each star needs one stored x and one stored y. With 3 stars and lists of 3 and 2 the
        // level is reported. A negative star count turns huge in the cast and so fails here as
        // well as above.
        if (static_cast<std::size_t>(stars) != xs || xs != ys) {
            out.push_back("level " + n + ": " + std::to_string(stars) + " stars, found lists of " +
                          std::to_string(xs) + " and " + std::to_string(ys));
        }
    }
    return out;
}

// Finds positions by picture id, which is what act has to go by in relay play. The returned
// reference stays valid, as both the map and the empty fallback are static.
const std::vector<Point>& differencesOfPicture(int picId) {
    static const std::map<int, std::vector<Point>> byPicture = [] {
        std::map<int, std::vector<Point>> out;
        for (const auto& [level, record] : lv::table()) {
            // The first level to use a picture wins, since emplace leaves an existing entry alone.
            out.emplace(record.picId, record.positions);
        }
        return out;
    }();
    static const std::vector<Point> none;
    const auto it = byPicture.find(picId);
    return it == byPicture.end() ? none : it->second;
}

// Adds up over all episodes. virtualSeconds is the clock that ends them: it sums the durations
// requested in send and is not read back from the game.
struct Tally {
    long events = 0;
    double virtualSeconds = 0;
    int episodes = 0;
    int exitsByOk = 0;
    std::map<std::string, long> kinds;
    std::map<std::string, long> seen; // steps that found each layer in the window
};

// One generator decides the frame, the start options, the game's own seed and every step, so
// adding or removing a single draw changes all the play after it for a given seed. The store is
// shared by the episodes, so progress made in one is there in the next.
class Monkey {
public:
    Monkey(unsigned seed, std::string binary, std::string assets, const TempDir& store)
        : m_rng(seed), m_binary(std::move(binary)), m_assets(std::move(assets)), m_store(store) {}

    // Plays until `seconds` of virtual time have passed; an empty string, or the first problem with
    // the steps that led to it.
    std::string play(double seconds, Tally& tally) {
        while (tally.virtualSeconds < seconds) {
            std::string problem = episode(seconds, tally);
            if (!problem.empty()) {
                return problem + "\nlast steps:\n" + history();
            }
        }
        return {};
    }

private:
    // One run of the game, from start to exit. Each round reads screen and store, checks them,
    // then makes one step; an empty string means the run ended properly.
    std::string episode(double seconds, Tally& tally) {
        ++tally.episodes;
        static const char* frames[] = {"750x1334", "768x1024", "1000x1500", "720x1280"};
        // Three episodes in four use the first frame size; each of the others comes up once in
        // twelve.
        const std::string frame = frames[pick(4) == 0 ? 1 + pick(3) : 0];
        const std::vector<std::string> args = {
            "--data", m_store.str(), "--assets", m_assets, "--frame", frame,
            "--video", chance(0.5) ? "on" : "off", "--selfad", chance(0.5) ? "on" : "off",
            "--seed", std::to_string(m_rng())};
        std::string argText;
        for (const auto& a : args) {
            argText += a + " ";
        }
        note("# episode " + std::to_string(tally.episodes) + ": " + argText);
        GameSession game(m_binary, args, (m_store.path() / "stderr").string());
        if (!game.started()) {
            return "cannot start " + m_binary;
        }
        // The same wait that kToLevels makes before its first click. The checks below expect a
        // main screen to be in place.
        send(game, "wait 4.2", tally, 4.2);
        // Each episode runs a while, then quits or ends through the exit dialog.
        const double until = std::min(seconds, tally.virtualSeconds + 60 + pick(600));
        while (tally.virtualSeconds < until) {
            auto dump = game.ask("dump", "dump");
            auto user = game.ask("userdata", "userdata");
            // A missing answer is taken as the end of the process. It is finished first, so that
            // the exit status and the text written while exiting are there to examine.
            if (!dump || !user || !dump->HasMember("dump") || !user->HasMember("userdata")) {
                game.finish();
                const std::string err = sanitizerReport(game.stderrText());
                if (!err.empty()) {
                    return "sanitizer report:\n" + err;
                }
                // The last screen is the one seen before the final step. If it showed the dialog
                // and that step was a touch, the touch may have hit ok, so exit status 0 is
                // accepted; an exit after any other step is a problem.
                if (game.exitStatus() == 0 && m_lastWasTap && m_lastScreen.dialogs > 0) {
                    ++tally.exitsByOk;
                    note("# exit 0 through the dialog");
                    return {};
                }
                return "the game ended with status " + std::to_string(game.exitStatus()) + "\n" +
                       tail(game.stderrText());
            }
            // Checked after each step, because undefined behaviour reports can be printed while
            // the program keeps running.
            if (const std::string err = sanitizerReport(game.stderrText()); !err.empty()) {
                return "sanitizer report:\n" + err;
            }
            m_lastScreen = read((*dump)["dump"]);
            for (const auto& [name, centred] : m_lastScreen.centred) {
                tally.seen[name] += centred ? 1 : 0;
            }
            tally.seen["exit dialog"] += m_lastScreen.dialogs;
            const auto found = problems(m_lastScreen, (*user)["userdata"]);
            if (!found.empty()) {
                std::string text;
                for (const auto& f : found) {
                    text += f + "\n";
                }
                return text;
            }
            act(game, (*user)["userdata"], tally);
        }
        game.send("quit");
        const int status = game.finish();
        // Leaks are reported only as the process exits, so the error text is searched once more
        // after finish.
        if (const std::string err = sanitizerReport(game.stderrText()); !err.empty()) {
            return "sanitizer report at quit:\n" + err;
        }
        // A requested quit may end with 0 or 1, whereas an end in the middle of an episode passes
        // only with 0.
        if (status != 0 && status != 1) {
            return "quit ended with status " + std::to_string(status) + "\n" + tail(game.stderrText());
        }
        return {};
    }

    // Makes one step. Cancelling the dialog and sitting out the relay clock are tried first, then
    // the roll picks a kind. When the chosen kind finds no target, kind stays empty and the second
    // ladder decides: a roll of 12 with no buttons on screen becomes a tap at a random place.
    void act(GameSession& game, const rapidjson::Value& user, Tally& tally) {
        const Screen& s = m_lastScreen;
        // Cleared first, so that only a step that touches the screen can explain an exit through
        // the dialog.
        m_lastWasTap = false;
        const int roll = pick(100);
        std::string kind;
        if (s.dialogs > 0 && chance(0.3)) {
            // Most players cancel the exit dialog soon.
            for (const auto& b : s.buttons) {
                // A node's kind appears in its path only when it has no name, so this finds
                // unnamed menu items. If none qualifies, the roll below takes over.
                if (b.what.find("menuitem") != std::string::npos && !b.exitOk) {
                    kind = "cancel";
                    m_lastWasTap = true;
                    send(game, tap(b.at), tally, 2.0 / 60);
                    break;
                }
            }
        } else if (s.relay && chance(0.06)) {
            // Let a relay clock run down to its end now and then.
            kind = "relay wait";
            const double w = 20 + pick(80);
            send(game, "wait " + std::to_string(w), tally, w);
        }
        // A special step has already been sent, so both ladders are passed over and only the
        // settling wait can follow.
        if (!kind.empty()) {
        } else if (roll < 30 && !s.buttons.empty()) {
            // A button on screen; the dialog's ok only now and then, since it ends the episode.
            std::vector<const Clickable*> choices;
            for (const auto& b : s.buttons) {
                // The ok item first has to pass a one in twenty draw to become a candidate. Beside
                // four other buttons it is then chosen in about one of a hundred button steps.
                if (!b.exitOk || chance(0.05)) {
                    choices.push_back(&b);
                }
            }
            if (!choices.empty()) {
                const Clickable& b = *choices[pick(static_cast<int>(choices.size()))];
                kind = "button";
                m_lastWasTap = true;
                // The path goes ahead of the tap as a line of its own, so the history shows which
                // button was meant and not just coordinates.
                send(game, "# " + b.what + "\n" + tap(b.at), tally, 2.0 / 60);
            }
        } else if (roll < 50 && s.picture != 0) {
            // A difference of the pair on screen, on either picture, or just beside it.
            std::vector<Point> diffs;
            if (s.relay) {
                diffs = differencesOfPicture(s.picture);
            } else if (const int level = storedInt(user, "user_data_level", 0); lv::table().count(level)) {
                diffs = lv::record(level).positions;
            }
            if (!diffs.empty()) {
                const Point d = diffs[pick(static_cast<int>(diffs.size()))];
                // In three of ten cases x moves by -45 to 44 table units, which gives near misses
                // as well as hits.
                const float jitter = chance(0.3) ? static_cast<float>(pick(90) - 45) : 0.f;
                const Point box = chance(0.3) ? s.bottomBox : s.topBox;
                // The jitter is added before scaling: with the box at x 375, a difference at -100,
                // jitter 20 and scale 0.8, the tap lands at 375 - 64 = 311.
                Point p{box.x + (d.x + jitter) * s.boxScale.x, box.y + d.y * s.boxScale.y};
                kind = "difference";
                m_lastWasTap = true;
                send(game, tap(p), tally, 2.0 / 60);
            }
        }
        if (kind.empty()) {
            // Rolls below 50 arrive here too when their own branch had nothing to hit, so taps are
            // more frequent than the band from 50 to 69 suggests.
            if (roll < 70) {
                kind = "tap";
                m_lastWasTap = true;
                send(game, tap({static_cast<float>(pick(static_cast<int>(s.w))),
                                static_cast<float>(pick(static_cast<int>(s.h)))}),
                     tally, 2.0 / 60);
            } else if (roll < 78) {
                kind = "swipe";
                Point p{static_cast<float>(pick(static_cast<int>(s.w))), static_cast<float>(pick(static_cast<int>(s.h)))};
                std::string script = "down " + coords(p) + "\n";
                const int moves = 1 + pick(8);
                // Up to 60 units sideways but only 20 up or down per move, so swipes are mostly
                // horizontal. Positions are not clamped, and a long swipe may leave the window.
                const float dx = static_cast<float>(pick(121) - 60);
                const float dy = static_cast<float>(pick(41) - 20);
                for (int i = 0; i < moves; ++i) {
                    p = {p.x + dx, p.y + dy};
                    script += "move " + coords(p) + "\n";
                }
                script += "up " + coords(p);
                // A swipe counts as a touch, because its release may also press a button.
                m_lastWasTap = true;
                send(game, script, tally, (moves + 2) / 60.0);
            } else if (roll < 82) {
                kind = "back";
                send(game, "key back", tally, 1.0 / 60);
            } else if (roll < 86) {
                kind = "video closed";
                // Sent whether or not a video is showing, so the game also gets this event when it
                // does not expect it.
                send(game, "video closed", tally, 1.0 / 60);
            } else if (roll < 89) {
                kind = "host";
                // Changes an answer the episode was started with. No virtual time is charged for
                // it.
                send(game, std::string(chance(0.6) ? "host video " : "host selfad ") + (chance(0.5) ? "on" : "off"),
                     tally, 0);
            } else if (roll < 98) {
                kind = "wait";
                const double w = 0.1 * (1 + pick(30));
                send(game, "wait " + std::to_string(w), tally, w);
            } else {
                kind = "long wait";
                const double w = 5 + pick(70);
                send(game, "wait " + std::to_string(w), tally, w);
            }
        }
        // Let the step settle a little, sometimes not at all.
        if (chance(0.6)) {
            // From 0 to 0.45 seconds. Along with the steps that skip it, this lets the next action
            // arrive in the middle of an animation.
            const double w = 0.05 * pick(10);
            send(game, "wait " + std::to_string(w), tally, w);
        }
        ++tally.events;
        ++tally.kinds[kind];
    }

    // The command is noted before it is sent, so one that brings the game down is still in the
    // history. The seconds are the caller's figure and have to match what the command takes, or
    // the time limits drift.
    void send(GameSession& game, const std::string& command, Tally& tally, double seconds) {
        note(command);
        game.send(command);
        tally.virtualSeconds += seconds;
    }

    static std::string coords(Point p) {
        std::ostringstream s;
        s << p.x << " " << p.y;
        return s.str();
    }
    static std::string tap(Point p) { return "tap " + coords(p); }

    static std::string sanitizerReport(const std::string& err) {
        // Markers are tried in list order, so the excerpt starts at the first kind that matches,
        // not at the earliest report in the text. It includes up to 200 characters of context
        // before the marker.
        for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                   "UndefinedBehaviorSanitizer", "SUMMARY: "}) {
            if (const auto at = err.find(marker); at != std::string::npos) {
                return err.substr(at >= 200 ? at - 200 : 0, 6000);
            }
        }
        return {};
    }
    static std::string tail(const std::string& text) {
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }

    void note(const std::string& line) {
        if (m_trace) {
            std::cerr << line << "\n";
        }
        m_history.push_back(line);
        // Keeps the last 60 entries, enough to show what led to a problem without holding hours of
        // play. A script of several lines is one entry.
        if (m_history.size() > 60) {
            m_history.pop_front();
        }
    }
    std::string history() const {
        std::string out;
        for (const auto& h : m_history) {
            out += h + "\n";
        }
        return out;
    }

    // Gives 0 to n - 1. For n of 0 or less it returns 0 without drawing, which avoids a division
    // by zero but is no valid index into an empty list, so callers test for that first.
    int pick(int n) { return n <= 0 ? 0 : static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }

    std::mt19937 m_rng;
    std::string m_binary;
    std::string m_assets;
    // Held by reference, so the folder has to outlive the monkey; the test declares it first for
    // that reason.
    const TempDir& m_store;
    Screen m_lastScreen;
    bool m_lastWasTap = false;
    std::deque<std::string> m_history;
    bool m_trace = !env("SPOTDIFF_MONKEY_TRACE", "").empty();
};

TEST(Monkey, RandomPlayStaysSane) {
    // Text that is not a number makes the conversion throw, which fails the test before any play.
    const double seconds = std::stod(env("SPOTDIFF_MONKEY_SECONDS", "600"));
    const unsigned seed = static_cast<unsigned>(std::stoul(env("SPOTDIFF_MONKEY_SEED", "1")));
    TempDir store;
    Monkey monkey(seed, env("SPOTDIFF_MONKEY_BIN", e2e::binary()), env("SPOTDIFF_MONKEY_ASSETS", SPOTDIFF_ASSET_ROOT),
                  store);
    Tally tally;
    const std::string problem = monkey.play(seconds, tally);
    std::ostringstream summary;
    summary << "monkey seed " << seed << ": " << tally.events << " events, " << tally.virtualSeconds / 3600
            << " virtual hours, " << tally.episodes << " episodes, " << tally.exitsByOk << " ended by the exit dialog;";
    for (const auto& [kind, n] : tally.kinds) {
        summary << " " << kind << " " << n;
    }
    summary << "; steps on screen:";
    for (const auto& [name, n] : tally.seen) {
        summary << " " << name << " " << n;
    }
    // Printed before the expectation and filled through the reference passed to play, so a failed
    // run also shows its seed and how far it got.
    std::cout << summary.str() << std::endl;
    RecordProperty("summary", summary.str());
    EXPECT_TRUE(problem.empty()) << problem;
}

} // namespace
