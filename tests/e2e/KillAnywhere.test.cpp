// Kill anywhere: the real executable plays level-mode finds on one store and is killed with SIGKILL
// at seeded random moments; every restart must open the store with each level's stars agreeing
// with its found lists, every find the driver showed as completed still there, the home screen
// reached and the level's marks restored.
//
// SPOTDIFF_KILL_TRIALS (default 20) and SPOTDIFF_KILL_SEED choose the run; scripts/killtest runs
// the long form.

#include "GameRun.hpp"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// The game is started with this frame size, and x coordinates from dumps are compared with the
// width directly, so a page or panel at x 750 or beyond counts as off screen.
constexpr int kFrameWidth = 750;
constexpr int kFrameHeight = 1334;
// Table positions are offsets from a picture's centre, measured on a picture of this size. play()
// scales them to the size drawn: at 295 wide the factor is 0.5, so an x of 100 is tapped 50 to the
// right of the centre.
constexpr float kPictureWidth = 590.f;
constexpr float kPictureHeight = 550.f;
constexpr const char* kMark = "pic/image_yes.png";

struct Pos {
    int x = 0;
    int y = 0;
    // The defaulted comparison also brings a defaulted ==, which the std::find calls and the
    // comparisons of whole position lists rely on.
    auto operator<=>(const Pos&) const = default;
};

std::string show(const std::vector<Pos>& list) {
    std::string s = "[";
    for (const Pos& p : list) {
        // The string is longer than its opening bracket once a position is in it, so only later
        // positions get a space before them: "[10,20 30,40]".
        s += (s.size() > 1 ? " " : "") + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return s + "]";
}

// Level number -> its difference positions, read from the packaged table on our own.
std::map<int, std::vector<Pos>> readLevelTable() {
    std::map<int, std::vector<Pos>> table;
    std::ifstream in(std::string(SPOTDIFF_ASSET_ROOT) + "/level/LevelPos.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    // A file that cannot be read leaves empty text, which is a parse error too. Both give an empty
    // table, which the test catches through tableRead() before it starts the game.
    if (doc.HasParseError() || !doc.IsArray()) {
        return table;
    }
    for (const auto& item : doc.GetArray()) {
        std::vector<Pos>& positions = table[item["level"].GetInt()];
        for (int i = 1; i <= 8; ++i) {
            const std::string key = "pos" + std::to_string(i);
            const int x = item[(key + "_x").c_str()].GetInt();
            // A slot whose x is 1000 is skipped, so a level may have fewer than eight positions.
            // The size of this list is what makes a level count as solved.
            if (x != 1000) {
                positions.push_back({x, item[(key + "_y").c_str()].GetInt()});
            }
        }
    }
    return table;
}

// The game under test, with its stdin and stdout on pipes and stderr in a file.
class GameProcess {
public:
    // Eof comes only when the pipe is closed and no complete line is left in the buffer. Deadline
    // leaves the pipe open, so the caller may go on reading.
    enum class Read { Line, Eof, Deadline };

    GameProcess(const std::vector<std::string>& args, const std::string& stderrPath) {
        int in[2];
        int out[2];
        // Close-on-exec leaves the game only the copies that dup2 makes as its standard streams.
        // Otherwise the game would itself hold the write end of its input and would not see it end
        // when the test closes its side.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        // The pointers refer to the strings in `args`, and the child has its own copy of that
        // memory until execv. Building the array before the fork keeps allocation out of the
        // child.
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (err >= 0) {
                ::dup2(err, 2);
            }
            ::execv(argv[0], argv.data());
            // If the executable cannot be run, the fork has still succeeded and started() is true.
            // The failure shows later as exit status 127, and session() adds this text, the first
            // line of the stderr file, to the problem.
            const char* why = std::strerror(errno);
            (void)!::write(2, why, std::strlen(why));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~GameProcess() {
        // A process already waited for is left alone, because its pid may belong to another
        // process by then. Otherwise it is killed before the wait, which could block for good on a
        // running game.
        if (m_pid > 0 && !m_reaped) {
            kill();
            wait();
        }
        closeFd(m_in);
        closeFd(m_out);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return m_pid > 0; }

    // False once the game stopped reading (it ended or was killed).
    bool send(const std::string& text) {
        // A pipe may take only part of the text, so the loop goes on from what was written. A game
        // that has died gives a write error here only because the test ignores SIGPIPE.
        std::size_t done = 0;
        while (m_in >= 0 && done < text.size()) {
            const ssize_t n = ::write(m_in, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return m_in >= 0;
    }

    Read readLine(std::string& line, Clock::time_point deadline) {
        for (;;) {
            // Buffered lines are handed out before the pipe state and the deadline are looked at,
            // so output that arrived before a kill is not lost. A last line without its newline is
            // never returned, so a half-printed message proves nothing.
            if (const auto nl = m_buffer.find('\n'); nl != std::string::npos) {
                line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return Read::Line;
            }
            if (m_out < 0) {
                return Read::Eof;
            }
            const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
            if (left <= 0) {
                return Read::Deadline;
            }
            pollfd p{m_out, POLLIN, 0};
            // The wait is cut into slices of at most a second. After a kill the deadline is the
            // largest time point, and the milliseconds left until then would not fit the int that
            // poll takes.
            const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
            if (ready <= 0) {
                continue;
            }
            char chunk[65536];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // End of file and a read error are treated alike: the pipe is closed and the next
                // pass answers Eof.
                closeFd(m_out);
                continue;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void kill() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
        }
        // Only the input is closed. The output stays open because the lines printed before the
        // kill are still in the pipe and decide which finds count as completed.
        closeFd(m_in);
    }

    // The wait status; the process is reaped once.
    int wait() {
        // The raw status is kept, so later calls return the same value. It has to be taken apart
        // with WIFEXITED and its companions; it is not an exit code.
        if (m_pid > 0 && !m_reaped) {
            while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
            }
            m_reaped = true;
        }
        return m_status;
    }

private:
    static void closeFd(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_status = 0;
    bool m_reaped = false;
    std::string m_buffer;
};

// One level's progress as the store holds it.
struct Stored {
    // Empty when the key is missing or its value is not an integer; checkStore() then counts it as
    // 0 stars.
    std::optional<int> stars;
    std::vector<std::string> xs;
    std::vector<std::string> ys;
};

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    // An empty text means no entries, not one empty entry. Otherwise each separator ends an entry
    // and the rest is the last one: "12|34" gives two entries, and "12|" gives "12" and an empty
    // one, which wholeNumber() then rejects.
    if (text.empty()) {
        return out;
    }
    std::string token;
    for (char c : text) {
        if (c == '|') {
            out.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    out.push_back(token);
    return out;
}

std::optional<int> wholeNumber(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be a number without a fraction: "12" and "12.0" give 12, while "12.5",
    // "12a" and an empty text give nothing.
    if (text.empty() || *end != '\0' || v != static_cast<double>(static_cast<int>(v))) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

int levelOfKey(const std::string& key, const std::string& prefix) {
    if (key.rfind(prefix, 0) != 0) {
        // 0 stands for "not such a key", which lets checkStore() use the result as a condition.
        // With the stars prefix, "user_data_level_stars_12" gives 12.
        return 0;
    }
    return std::atoi(key.c_str() + prefix.size());
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

struct Counts {
    int trials = 0;
    int killedEarly = 0; // before the find phase: loading, home, level list, level entry
    int killedInFinds = 0;
    // Counts every process that SIGKILL did not end, so one that failed by itself is in here too,
    // next to its entry in the problems.
    int ranToEnd = 0;
    int storeChecks = 0;
    int markChecks = 0;
    int finds = 0;
    int replays = 0;
};

// Plays one process after another on the same store and keeps a model of what the store must hold.
// Each line read goes through follow(), which moves that model, and checkStore() compares it with
// the real store after loading and again at the end of a full run. The model outlives the
// processes; the state of taps and kills belongs to one session.
class KillRun {
public:
    KillRun(std::uint32_t seed, std::string store, std::string scratch)
        : m_rng(seed), m_store(std::move(store)), m_scratch(std::move(scratch)), m_table(readLevelTable()) {}

    // play() draws levels from 1 to 60 and looks them up with at(), so a shorter table must stop
    // the test first.
    bool tableRead() const { return m_table.size() == 60; }
    const Counts& counts() const { return m_counts; }
    const std::vector<std::string>& problems() const { return m_problems; }

    // One process: check what the last one left, play, maybe get killed.
    void session(bool allowKill) {
        ++m_counts.trials;
        m_trialProblems = 0;
        enum class Plan { None, Anywhere, InFinds } plan = Plan::None;
        if (allowKill) {
            const double r = std::uniform_real_distribution<double>(0, 1)(m_rng);
            // One run in ten is left alone, about a third may be killed at any moment and the rest
            // are killed among the finds: 0.05 gives None, 0.3 gives Anywhere and 0.7 gives
            // InFinds.
            plan = r < 0.1 ? Plan::None : r < 0.45 ? Plan::Anywhere : Plan::InFinds;
        }
        const std::string errPath = m_scratch + "/stderr-" + std::to_string(m_counts.trials);
        m_game.emplace(
            std::vector<std::string>{e2e::binary(), "--headless", "--script", "-", "--assets",
                                     SPOTDIFF_ASSET_ROOT, "--data", m_store, "--frame",
                                     std::to_string(kFrameWidth) + "x" + std::to_string(kFrameHeight),
                                     "--seed", std::to_string(m_rng())},
            errPath);
        if (!m_game->started()) {
            problem("cannot start the game");
            return;
        }
        const auto start = Clock::now();
        // Unplanned, the deadline only stops a game that stopped answering.
        m_planned = plan == Plan::Anywhere;
        // A planned kill falls anywhere up to 5% past the average length of a full run, so with an
        // average of 2500 ms it comes within 2625 ms. The excess lets some kills land at the very
        // end, or after it.
        m_deadline = m_planned ? start + randomMs(m_sessionMs * 1.05) : start + std::chrono::seconds(120);
        m_killed = false;
        m_inFinds = false;
        // Taps the last process never judged died with it.
        m_taps.clear();
        // m_confirmed and m_maybe are not reset here: they describe what the last process left,
        // and the first checkStore() of this session needs both.
        m_unconfirmed.reset();
        play(plan == Plan::InFinds);
        std::string line;
        // play() may return early, so the rest of the output is read here. These lines still go
        // through follow(), and a "stars" line printed just before the kill still changes what the
        // next start may find.
        while (readOne(line) != GameProcess::Read::Eof) {
        }
        const int status = m_game->wait();
        // At this point m_killed means that a kill was sent. Without a planned moment, only the
        // two-minute limit can have sent it.
        if (m_killed && !m_planned) {
            problem("the game stopped answering and was killed");
        }
        // From here on the wait status decides. A kill sent to a game that had already ended by
        // itself changes nothing, and such a run counts as having reached its end.
        m_killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (m_killed) {
            (m_inFinds ? m_counts.killedInFinds : m_counts.killedEarly) += 1;
        } else {
            ++m_counts.ranToEnd;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                problem("the game ended with status " + std::to_string(status) +
                        " without being killed: " + firstLine(errPath));
            }
            const double took =
                static_cast<double>(std::chrono::duration_cast<Ms>(Clock::now() - start).count());
            // Only runs that were not killed move the average, since a killed one says nothing
            // about the full length. An average of 2500 and a run of 3500 ms give 3000.
            m_sessionMs = m_sessionMs * 0.5 + took * 0.5;
        }
        if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL) {
            problem("the game died of signal " + std::to_string(WTERMSIG(status)));
        }
        std::ifstream err(errPath);
        for (std::string e; std::getline(err, e);) {
            if (e.find("Sanitizer") != std::string::npos || e.find("runtime error") != std::string::npos) {
                problem("stderr: " + e);
            }
        }
        m_game.reset();
        if (m_trialProblems > 0) {
            std::cout << "trial " << m_counts.trials << " had problems; its stderr is " << errPath << "\n";
        } else {
            std::remove(errPath.c_str());
        }
    }

private:
    std::chrono::milliseconds randomMs(double upTo) {
        return Ms(static_cast<long long>(std::uniform_real_distribution<double>(0, upTo)(m_rng)));
    }

    void problem(const std::string& text) {
        ++m_trialProblems;
        // Problems are collected and printed at once instead of failing on the spot, so the
        // remaining trials still run; the test turns them into failures at the end.
        m_problems.push_back("trial " + std::to_string(m_counts.trials) + ": " + text);
        std::cout << m_problems.back() << std::endl;
    }

    // Reads one line (killing the game when the deadline passes) and follows what it says.
    GameProcess::Read readOne(std::string& line) {
        for (;;) {
            const GameProcess::Read r = m_game->readLine(line, m_deadline);
            if (r == GameProcess::Read::Deadline) {
                m_game->kill();
                m_killed = true;
                // Without this the passed deadline would be reported again on each pass. With it
                // the loop reads on to the end of the output, so callers see only Line or Eof.
                m_deadline = Clock::time_point::max();
                continue;
            }
            if (r == GameProcess::Read::Line) {
                follow(line);
            }
            return r;
        }
    }

    // Reads until a line holding `key` (parsed into `doc`); false at the end of the output.
    bool expect(const char* key, rapidjson::Document& doc) {
        std::string line;
        // Lines skipped on the way have been through follow() already, so waiting for a dump also
        // registers the finds printed before it. `doc` is overwritten by each line; values taken
        // from it must be used before the next call.
        while (readOne(line) == GameProcess::Read::Line) {
            doc.Parse(line.c_str());
            if (!doc.HasParseError() && doc.IsObject() && doc.HasMember(key)) {
                return true;
            }
        }
        return false;
    }

    // Every line moves the model of what the store must hold.
    void follow(const std::string& line) {
        // This stands before the parsing because any further line is proof, whatever it says. If
        // the game dies with the "stars" line as its last, the find stays unconfirmed and only
        // m_maybe knows of it.
        if (m_unconfirmed) {
            // The find's batch committed before anything after its "stars" line was printed.
            m_confirmed[m_level] = *m_unconfirmed;
            m_unconfirmed.reset();
        }
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        if (doc.HasParseError() || !doc.IsObject()) {
            return;
        }
        if (doc.HasMember("error") && doc["error"].IsString()) {
            problem(std::string("driver: ") + doc["error"].GetString());
        }
        if (!doc.HasMember("log") || !doc["log"].IsString()) {
            return;
        }
        const std::string log = doc["log"].GetString();
        if (log.rfind("stars-->", 0) == 0) {
            if (m_taps.empty()) {
                problem("a find nobody tapped: " + log);
                return;
            }
            // The log line carries a count but no position. Taps are judged in the order they were
            // sent, so the oldest one waiting is the one found.
            const Pos q = m_taps.front();
            m_taps.erase(m_taps.begin());
            const std::vector<Pos>& before = m_confirmed[m_level];
            // The number logged is the count before this find: the first find of a level logs
            // "stars-->0", the third "stars-->2".
            if (log != "stars-->" + std::to_string(before.size())) {
                problem(log + " with " + std::to_string(before.size()) + " finds stored in level " +
                        std::to_string(m_level));
            }
            std::vector<Pos> after = before;
            after.push_back(q);
            m_unconfirmed = after;
            // Unlike m_unconfirmed, this stays until the next store check, which accepts the list
            // with or without this find if the kill came before proof of the write.
            m_maybe = after;
            ++m_counts.finds;
        } else if ((log == "点错了" || log == "已经找出该点了") && !m_taps.empty()) {
            // The two messages report a miss and a point found earlier. play() taps only positions
            // that are still open, so neither should come up.
            problem("the tap on level " + std::to_string(m_level) + " position " + show({m_taps.front()}) +
                    " was not a find: " + log);
            // The judged tap leaves the queue even so; otherwise each later find would be credited
            // to the position of the tap before it.
            m_taps.erase(m_taps.begin());
        }
    }

    // The store after a restart against the table and against every completed find.
    void checkStore(const rapidjson::Value& data) {
        ++m_counts.storeChecks;
        std::map<int, Stored> levels;
        for (const auto& m : data.GetObject()) {
            const std::string key = m.name.GetString();
            if (const int l = levelOfKey(key, "user_data_level_stars_")) {
                levels[l].stars = m.value.IsInt() ? std::optional<int>(m.value.GetInt()) : std::nullopt;
                if (!m.value.IsInt()) {
                    problem(key + " is not an integer");
                }
            } else if (const int lx = levelOfKey(key, "user_pos_found_x_")) {
                // A value that is not a string becomes "?", which is no number, so it is reported
                // as a bad position instead of passing for an empty list.
                levels[lx].xs = splitList(m.value.IsString() ? m.value.GetString() : "?");
            } else if (const int ly = levelOfKey(key, "user_pos_found_y_")) {
                levels[ly].ys = splitList(m.value.IsString() ? m.value.GetString() : "?");
            }
        }
        std::map<int, std::vector<Pos>> found;
        for (const auto& [level, s] : levels) {
            const std::string name = "level " + std::to_string(level);
            const auto record = m_table.find(level);
            if (record == m_table.end()) {
                problem(name + " has progress but no table record");
                continue;
            }
            const int stars = s.stars.value_or(0);
            // A find changes three keys, and a write cut in half would show here: 2 stars need two
            // x and two y entries, such as "10|20" and "5|6".
            if (s.xs.size() != s.ys.size() || static_cast<std::size_t>(stars) != s.xs.size()) {
                problem(name + ": " + std::to_string(stars) + " stars with " + std::to_string(s.xs.size()) +
                        " x and " + std::to_string(s.ys.size()) + " y positions");
            }
            std::vector<Pos>& list = found[level];
            for (std::size_t i = 0; i < std::min(s.xs.size(), s.ys.size()); ++i) {
                const auto x = wholeNumber(s.xs[i]);
                const auto y = wholeNumber(s.ys[i]);
                const Pos p{x.value_or(0), y.value_or(0)};
                if (!x || !y ||
                    std::find(record->second.begin(), record->second.end(), p) == record->second.end()) {
                    problem(name + ": stored position " + s.xs[i] + "," + s.ys[i] +
                            " is not one of its positions");
                } else if (std::find(list.begin(), list.end(), p) != list.end()) {
                    problem(name + ": position " + show({p}) + " stored twice");
                }
                // Bad and repeated positions are added as well, so the comparison with the
                // completed finds below sees the list at its stored length.
                list.push_back(p);
            }
        }
        std::set<int> all;
        for (const auto& [l, list] : found) {
            all.insert(l);
        }
        // Levels known only to the model are added, because a level whose keys vanished from the
        // store would otherwise not be looked at. Its stored list is then empty.
        for (const auto& [l, list] : m_confirmed) {
            all.insert(l);
        }
        for (int level : all) {
            const std::vector<Pos>& stored = found[level];
            const std::vector<Pos>& expected = m_confirmed[level];
            // m_level is still the level of the last process when this runs after a restart, since
            // play() picks a new one only later. Only that level can have had a write under way.
            const bool maybe = m_maybe && level == m_level && stored == *m_maybe;
            if (stored != expected && !maybe) {
                problem("level " + std::to_string(level) + " holds " + show(stored) +
                        " where the completed finds were " + show(expected));
            }
            // The model takes over what is really there. That settles which side of an interrupted
            // write the store is on, and keeps one lost find from being reported again in every
            // later trial.
            m_confirmed[level] = stored;
        }
        m_maybe.reset();
    }

    // Marks and lit stars of the level screen against the completed finds.
    void checkLevelScreen(const rapidjson::Value& game, std::size_t finds) {
        ++m_counts.markChecks;
        for (const char* box : {"box_top", "box_bottom"}) {
            const std::size_t marks = countImage(e2e::dumpPath(&game, box), kMark);
            if (marks != finds) {
                problem(std::string(box) + " of level " + std::to_string(m_level) + " shows " +
                        std::to_string(marks) + " marks for " + std::to_string(finds) + " finds");
            }
        }
        // The result panel's subtree is left out, so star pictures in it are not counted as lit
        // stars of the bar.
        const std::size_t lit = countImage(&game, "pic/star.png", "panel_over");
        if (lit != finds) {
            problem("the star bar of level " + std::to_string(m_level) + " lights " + std::to_string(lit) +
                    " stars for " + std::to_string(finds) + " finds");
        }
    }

    static std::size_t countImage(const rapidjson::Value* node, const char* image,
                                  const char* skip = nullptr) {
        if (!node || !node->IsObject()) {
            return 0;
        }
        if (skip && node->HasMember("name") && std::strcmp((*node)["name"].GetString(), skip) == 0) {
            return 0;
        }
        std::size_t n = node->HasMember("image") && (*node)["image"].IsString() &&
                                std::strcmp((*node)["image"].GetString(), image) == 0
                            ? 1
                            : 0;
        if (node->HasMember("children")) {
            for (const auto& child : (*node)["children"].GetArray()) {
                n += countImage(&child, image, skip);
            }
        }
        return n;
    }

    static const rapidjson::Value* levelButton(const rapidjson::Value& node, int level) {
        if (node.HasMember("name") && std::strcmp(node["name"].GetString(), "level") == 0 &&
            node["tag"].GetInt() == level) {
            // Level buttons of other pages can be in the same dump, so the left edge has to lie in
            // the window: a button at x 800 is passed over. The dump must therefore be taken after
            // the pages have stopped moving.
            const float x = node["world"][0].GetFloat();
            if (x >= 0 && x < kFrameWidth) {
                return &node;
            }
        }
        if (node.HasMember("children")) {
            for (const auto& child : node["children"].GetArray()) {
                if (const auto* found = levelButton(child, level)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    static const rapidjson::Value* pictureIn(const rapidjson::Value* box) {
        if (box && box->HasMember("children")) {
            for (const auto& child : (*box)["children"].GetArray()) {
                // Found marks are .png pictures, so the ending tells the level's picture from the
                // marks laid over it.
                if (child.HasMember("image") && child["image"].IsString() &&
                    std::string(child["image"].GetString()).ends_with(".jpg")) {
                    return &child;
                }
            }
        }
        return nullptr;
    }

    static std::string tapAt(float x, float y) {
        std::ostringstream s;
        s << "tap " << x << ' ' << y << '\n';
        return s.str();
    }

    void play(bool killInFinds) {
        rapidjson::Document doc;
        // The store is read before anything is clicked, so it shows what the last process left.
        // The replies come in the order of the commands, and the two waits below must keep that
        // order.
        m_game->send("wait 4.2\nuserdata\ndump HomeLayer\n");
        if (!expect("userdata", doc)) {
            return;
        }
        checkStore(doc["userdata"]);
        if (!expect("dump", doc)) {
            return;
        }
        const auto& home = doc["dump"]["world"];
        if (!doc["dump"]["visible"].GetBool() || home[0].GetFloat() != 0.f || home[1].GetFloat() != 0.f) {
            problem("the home screen is not shown after loading");
        }

        // The level of the last trial most of the time, so its marks are checked after the kill.
        if (m_level == 0 || std::uniform_int_distribution<int>(0, 3)(m_rng) == 0) {
            m_level = std::uniform_int_distribution<int>(1, 60)(m_rng);
        }
        const std::vector<Pos>& positions = m_table.at(m_level);
        // checkStore() has just set m_confirmed to the stored list, so this tells what the game
        // itself will see when it opens the level.
        const bool replay = m_confirmed[m_level].size() == positions.size();
        std::string toList = "click HomeLayer/btn_level\nwait 0.5\n";
        // A page holds eight levels: level 8 needs no step to the right, level 9 one and level 17
        // two.
        for (int page = 0; page < (m_level - 1) / 8; ++page) {
            toList += "click LevelLayer/btn_right\nwait 0.05\n";
        }
        // The page index moves at once; the pages glide into place in 0.3 s.
        m_game->send(toList + "wait 0.4\ndump LevelLayer/Page\n");
        if (!expect("dump", doc)) {
            return;
        }
        const rapidjson::Value* button = levelButton(doc["dump"], m_level);
        if (!button) {
            problem("level " + std::to_string(m_level) + " is not on the shown page");
            // The game would otherwise go on waiting for commands, and session() would read until
            // the two-minute limit.
            m_game->send("quit\n");
            return;
        }
        const auto [bx, by] = e2e::worldCentre(*button);
        // A solved level is played again from scratch: the replay's reset is a write to kill too.
        m_game->send(tapAt(bx, by) + "wait 0.5\nclick finish_panel/bg_go/" +
                     (replay ? "btn_replay" : "btn_start") + "\nwait 0.5\ndump GameLayer\n");
        if (replay) {
            // From here until the dump is answered, a kill may leave the old full list or an empty
            // one, and the next start must accept both.
            m_maybe = std::vector<Pos>{};
            ++m_counts.replays;
        }
        if (!expect("dump", doc)) {
            return;
        }
        if (replay) {
            // The dump is answered after the replay click was handled, so the old finds must be
            // gone now and the screen check below expects no marks.
            m_confirmed[m_level].clear();
            m_maybe.reset();
        }
        const rapidjson::Value& game = doc["dump"];
        checkLevelScreen(game, m_confirmed[m_level].size());
        const rapidjson::Value* pictures[] = {pictureIn(e2e::dumpPath(&game, "box_top")),
                                              pictureIn(e2e::dumpPath(&game, "box_bottom"))};
        if (!pictures[0] || !pictures[1]) {
            problem("level " + std::to_string(m_level) + " shows no pictures");
            m_game->send("quit\n");
            return;
        }

        std::vector<Pos> todo;
        for (const Pos& p : positions) {
            if (std::find(m_confirmed[m_level].begin(), m_confirmed[m_level].end(), p) ==
                m_confirmed[m_level].end()) {
                todo.push_back(p);
            }
        }
        // The finds come in a different order each time, and the store has to keep that order,
        // since lists are compared position by position.
        std::shuffle(todo.begin(), todo.end(), m_rng);
        m_inFinds = true;
        if (killInFinds) {
            m_planned = true;
            // The moment is counted from the first tap, not from the start of the process, so
            // loading time does not matter. Until here such a run has only the two-minute limit.
            m_deadline = Clock::now() + randomMs(m_findsMs);
        }
        const auto findsStart = Clock::now();
        for (const Pos& q : todo) {
            // Either picture may be tapped, as a difference counts on both.
            const rapidjson::Value& pic = *pictures[std::uniform_int_distribution<int>(0, 1)(m_rng)];
            const auto [cx, cy] = e2e::worldCentre(pic);
            const float sx = pic["world"][2].GetFloat() / kPictureWidth;
            const float sy = pic["world"][3].GetFloat() / kPictureHeight;
            // Queued before it is sent, so the position is known when the game's answer is read.
            m_taps.push_back(q);
            std::ostringstream wait;
            wait << "wait " << std::uniform_real_distribution<double>(0.02, 0.4)(m_rng) << '\n';
            if (!m_game->send(tapAt(cx + static_cast<float>(q.x) * sx, cy + static_cast<float>(q.y) * sy) +
                              wait.str())) {
                return;
            }
            // The next find goes out a little later in real time, so kills land between and inside finds.
            const auto next = Clock::now() + randomMs(40);
            std::string line;
            while (Clock::now() < next) {
                const auto saved = m_deadline;
                m_deadline = std::min(saved, next);
                // This calls readLine() and not readOne(), because here a passed deadline usually
                // just means that the next tap is due, and readOne() would kill the game for it.
                const GameProcess::Read r = m_game->readLine(line, m_deadline);
                m_deadline = saved;
                if (r == GameProcess::Read::Line) {
                    follow(line);
                } else if (r == GameProcess::Read::Eof) {
                    return;
                } else if (Clock::now() >= m_deadline) {
                    // The kill's own deadline, put back above, has really passed. The next send()
                    // then fails because the input is closed, and play() returns.
                    m_game->kill();
                    m_killed = true;
                    m_deadline = Clock::time_point::max();
                }
            }
        }
        // The last star grows for 0.5 s and then flies to its slot in the bar at 1000 points a second,
        // up to 1.3 s more from the far corner of the bottom picture, so no one wait fits every
        // level and order: the screen is read every quarter second until the result panel is up,
        // for at most 4 s of game time.
        bool shown = false;
        for (int step = 0; step < 16 && !shown; ++step) {
            m_game->send("wait 0.25\ndump GameLayer\n");
            if (!expect("dump", doc)) {
                return;
            }
            const rapidjson::Value* panel = e2e::dumpPath(&doc["dump"], "panel_over");
            // The panel counts as shown once its left edge is inside the window; a missing panel
            // counts as not shown.
            shown = panel && (*panel)["world"][0].GetFloat() < kFrameWidth;
        }
        m_game->send("userdata\nquit\n");
        // The time includes the wait for the result panel, so later kills can also fall after the
        // last find, while its star is still moving.
        m_findsMs =
            m_findsMs * 0.5 +
            0.5 * static_cast<double>(std::chrono::duration_cast<Ms>(Clock::now() - findsStart).count());
        // The dumps read above were answered after all taps had been handled, so a tap still in
        // the queue got no verdict at all.
        if (!m_taps.empty()) {
            problem(std::to_string(m_taps.size()) + " taps were never judged");
            m_taps.clear();
        }
        checkLevelScreen(doc["dump"], positions.size());
        if (!shown) {
            problem("the result panel of level " + std::to_string(m_level) + " is not shown");
        }
        if (expect("userdata", doc)) {
            checkStore(doc["userdata"]);
        }
    }

    // Plans, levels, orders and delays all draw from this one generator, so adding or moving a
    // draw changes everything after it for a given seed.
    std::mt19937 m_rng;
    std::string m_store;
    std::string m_scratch;
    std::map<int, std::vector<Pos>> m_table;
    std::optional<GameProcess> m_game;
    Clock::time_point m_deadline = Clock::time_point::max();
    bool m_killed = false;
    bool m_planned = false;
    bool m_inFinds = false;
    // Only a first guess, like m_findsMs below; the opening session, which is never killed, pulls
    // both towards the speed of this machine.
    double m_sessionMs = 2500;
    double m_findsMs = 300;

    int m_level = 0;
    std::map<int, std::vector<Pos>> m_confirmed; // what every restart must find stored
    std::optional<std::vector<Pos>> m_maybe;     // the write in flight at the kill, if any
    // The current level's list including a find whose "stars" line was the last line read; the
    // next line moves it to m_confirmed.
    std::optional<std::vector<Pos>> m_unconfirmed;
    std::vector<Pos> m_taps; // sent, not yet judged

    Counts m_counts;
    std::vector<std::string> m_problems;
    int m_trialProblems = 0;
};

unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

TEST(KillAnywhere, EveryCompletedFindSurvivesAKill) {
    // Writing to a game that was just killed would otherwise end the test process itself instead
    // of making send() return false.
    std::signal(SIGPIPE, SIG_IGN);
    const int trials = static_cast<int>(envNumber("SPOTDIFF_KILL_TRIALS", 20));
    const auto seed = static_cast<std::uint32_t>(envNumber("SPOTDIFF_KILL_SEED", 20240611));
    // All sessions share this one store, so each start has to cope with what every kill before it
    // left. The stderr files go to a folder of their own.
    e2e::TempDir store;
    e2e::TempDir scratch;
    KillRun run(seed, store.str(), scratch.str());
    ASSERT_TRUE(run.tableRead());

    // The first session is never killed: it times a whole run for the random delays.
    for (int i = 0; i < trials; ++i) {
        run.session(i > 0);
    }
    // A last clean start checks what the last kill left.
    run.session(false);

    const Counts& c = run.counts();
    std::cout << "kill-anywhere seed " << seed << ": " << trials << " trials, " << c.killedEarly
              << " killed before the finds, " << c.killedInFinds << " killed among the finds, " << c.ranToEnd
              << " ran to the end (with the closing check); " << c.finds << " finds, " << c.replays
              << " replays, " << c.storeChecks << " store checks, " << c.markChecks << " screen checks; "
              << run.problems().size() << " problems\n";
    for (const std::string& p : run.problems()) {
        ADD_FAILURE() << p;
    }
    // A run in which no kill hit the finds would pass without testing anything, so it counts as a
    // failure. The first session is never killed, so at least two trials are needed.
    EXPECT_GT(c.killedInFinds, 0);
    EXPECT_GT(c.finds, 0);
}

} // namespace
