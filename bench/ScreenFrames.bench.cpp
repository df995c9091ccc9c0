// The cost of a frame of the game's own level screen and relay screen with their effects running,
// update plus software draw through the director, at five phone and tablet frame sizes, against the
// floor of a plain SDL program showing the same picture. The game is started headless for real; a
// cycle of frames starts with the taps that set the effects off (level: a find, so a star burst and a
// flying star; relay: a new run's 3-2-1-GO count-down, a find and a wrong touch, so a star burst, a
// growing star and two floating time images). The taps run outside the timing, and every frame is
// sent to the renderer even where it shows what the last one showed (the software renderer then
// draws only the parts that changed, which may be none). The floor (PlainSdlScreen) draws the same
// cycle, recorded from the same game with a null renderer, each visible pixel once, from pictures
// scaled once to the size they are shown at. Game cycles and floor cycles alternate in the same
// process; the ratio is the median over cycles. The detail line gives each size's 99th percentile, its
// worst game frame (cycle 0 starts right after the frame size changed) and the first frame after the
// frame size changed. BM_FirstLevelFrame times that first frame over many frame size changes
// (printed as "first_level_frame_WxH: ..."), since one frame a run says more about the machine's
// load than about the code.
#include "GameBench.hpp"

#include "core/GameManager.hpp"
#include "core/GameMode.hpp"
#include "data/GameData.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/HomeLayerController.hpp"
#include "screens/RelayLayerController.hpp"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using gamebench::Game;
using spotdiff::core::GameMode;
using spotdiff::play::LevelSprite;
using stage::Vec2;

constexpr int kLevel = 1;
// Frames per cycle: the level's burst and flight end within 2 s, the relay's count-down takes 2 s.
constexpr int kLevelCycle = 120;
constexpr int kRelayCycle = 150;
// Phones from small to tall, and a tablet.
constexpr stage::Size kSizes[] = {{640, 1136}, {750, 1334}, {1080, 2400}, {1170, 2532}, {1536, 2048}};

std::unique_ptr<Game> g_game;

spotdiff::screens::GameLayerController& level() {
    return *g_game->mainScene()->screen<spotdiff::screens::GameLayerController>();
}
spotdiff::screens::RelayLayerController& relay() {
    return *g_game->mainScene()->screen<spotdiff::screens::RelayLayerController>();
}

// Level selection's start button for level kLevel, played again from scratch once all but one of
// its differences are found (so the result panel never opens).
void levelEnter(GameMode mode) {
    spotdiff::data::GameData::getInstance()->setLevel(kLevel);
    g_game->mainScene()->screen<spotdiff::screens::HomeLayerController>()->exit();
    g_game->mainScene()->screen<spotdiff::screens::RelayLayerController>()->exit();
    level().setGameType(mode);
    level().enter();
    spotdiff::core::GameManager::getInstance()->start();
}

void levelFind() {
    if (level().getRemaining().size() <= 1) {
        levelEnter(GameMode::REPLAY);
    }
    if (const auto at = level().windowPointOf(level().getRemaining().front(), LevelSprite::Location::TOP)) {
        Game::tap(*at);
    }
}

// A picture point at least 100 pixels from every difference of the pair shown.
Vec2 missOf(const std::vector<Vec2>& positions) {
    for (float y = 240.f; y >= -240.f; y -= 40.f) {
        for (float x = -260.f; x <= 260.f; x += 40.f) {
            bool clear = true;
            for (const Vec2& p : positions) {
                clear = clear && std::hypot(p.x - x, p.y - y) > 100.f;
            }
            if (clear) {
                return {x, y};
            }
        }
    }
    return {0.f, 0.f};
}

// The home menu's challenge button, then a find and a wrong touch on the new pair. As in the game,
// the run's first pair starts decoding while the button shows, a moment before the tap.
void relayRun() {
    relay().decodeRunAhead();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    level().exit();
    spotdiff::core::GameManager::getInstance()->start();
    relay().setGameType(GameMode::RELAY);
    relay().playReadyGoEffect();
    relay().enter();
    g_game->mainScene()->screen<spotdiff::screens::HomeLayerController>()->exit();
    LevelSprite* top = gamebench::pictureIn(relay().getLayer()->getChildByName("box_top"));
    const std::vector<Vec2> positions = gamebench::tablePositions(relay().getPicId());
    if (!top || positions.empty()) {
        return;
    }
    Game::tap(top->convertToWorldSpaceAR(positions.front()));
    Game::tap(top->convertToWorldSpaceAR(missOf(positions)));
}

// One benchmark iteration is one cycle of the game's frames and then the same cycle replayed bare,
// each timed on its own, so load on the machine falls on both alike. The ratio is the median of the
// cycles' ratios; the iteration time reported is the game's cycle.
struct Totals {
    std::vector<double> ratios;
    double engine = 0;
    double bare = 0;
    std::size_t frames = 0;
};
std::map<std::string, double> g_ratios;
std::map<std::string, std::string> g_details;
std::map<std::string, std::string> g_firstFrames;

void runPaired(benchmark::State& state, const char* name, int cycle, void (*trigger)(),
               const gamebench::PlainSdlScreen::Recording& recording) {
    using Clock = std::chrono::steady_clock;
    gamebench::PlainSdlScreen replay(recording);
    Totals t;
    double worst = 0;
    // Where the worst frame was: its cycle (0 is the first after the frame size changed) and frame.
    int worstCycle = 0;
    int worstFrame = 0;
    // The first frame after the frame size changed.
    double first = 0;
    std::vector<double> frameTimes;
    for (auto _ : state) {
        trigger();
        const auto e0 = Clock::now();
        for (int i = 0; i < cycle; ++i) {
            const auto f0 = Clock::now();
            g_game->frame();
            const double took = std::chrono::duration<double>(Clock::now() - f0).count();
            frameTimes.push_back(took);
            if (i == 0 && t.ratios.empty()) {
                first = took;
            }
            if (took > worst) {
                worst = took;
                worstCycle = static_cast<int>(t.ratios.size());
                worstFrame = i;
            }
            if (std::getenv("SPOTDIFF_BENCH_SLOW") && took > 0.008) {
                std::fprintf(stderr, "%s: frame %d of a cycle took %.1f ms\n", name, i, took * 1e3);
            }
        }
        const auto e1 = Clock::now();
        for (int i = 0; i < cycle; ++i) {
            replay.draw(static_cast<std::size_t>(i));
            benchmark::DoNotOptimize(replay.surface()->pixels);
        }
        const auto b1 = Clock::now();
        // SPOTDIFF_BENCH_SHOTS=DIR writes the last frame of the first cycle, the game's and the floor's.
        if (const char* dir = std::getenv("SPOTDIFF_BENCH_SHOTS"); dir && t.ratios.empty()) {
            g_game->software().writePng(stage::format("%s/%s.game.png", dir, name));
            IMG_SavePNG(replay.surface(), stage::format("%s/%s.floor.png", dir, name).c_str());
        }
        const double engine = std::chrono::duration<double>(e1 - e0).count();
        const double bare = std::chrono::duration<double>(b1 - e1).count();
        state.SetIterationTime(engine);
        t.engine += engine;
        t.bare += bare;
        t.frames += static_cast<std::size_t>(cycle);
        t.ratios.push_back(engine / bare);
    }
    std::sort(t.ratios.begin(), t.ratios.end());
    std::sort(frameTimes.begin(), frameTimes.end());
    const double p99 = frameTimes.empty() ? 0 : frameTimes[frameTimes.size() * 99 / 100];
    const double median = t.ratios.empty() ? 0 : t.ratios[t.ratios.size() / 2];
    state.counters["game_us_per_frame"] = t.frames ? t.engine / static_cast<double>(t.frames) * 1e6 : 0;
    state.counters["bare_us_per_frame"] = t.frames ? t.bare / static_cast<double>(t.frames) * 1e6 : 0;
    state.counters["ratio"] = median;
    state.counters["draws"] = replay.meanDraws();
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["p99_ms"] = p99 * 1e3;
    state.counters["first_ms"] = first * 1e3;
    state.counters["draw_calls"] = static_cast<double>(g_game->software().batcher().getDrawCallCount());
    g_ratios[name] = median;
    g_details[name] = stage::format(
        "%.0f us a frame (p99 %.2f ms, worst %.1f ms: frame %d of cycle %d; first after the frame "
        "size change %.1f ms) against %.0f us for the plain SDL program; %.0f floor draws, %zu draw "
        "calls",
        t.frames ? t.engine / static_cast<double>(t.frames) * 1e6 : 0, p99 * 1e3, worst * 1e3, worstFrame,
        worstCycle, first * 1e3, t.frames ? t.bare / static_cast<double>(t.frames) * 1e6 : 0,
        replay.meanDraws(), g_game->software().batcher().getDrawCallCount());
}

std::string sized(const char* name, stage::Size frame) {
    return stage::format("%s_%dx%d", name, static_cast<int>(frame.width), static_cast<int>(frame.height));
}

void levelScreen(benchmark::State& state, stage::Size frame) {
    g_game->setFrame(frame);
    levelEnter(GameMode::LEVEL);
    const auto recording = gamebench::recordFrames(*g_game, kLevelCycle, [](int i) {
        if (i == 0) {
            levelFind();
        }
    });
    runPaired(state, sized("level_screen_frame", frame).c_str(), kLevelCycle, levelFind, recording);
}
void relayScreen(benchmark::State& state, stage::Size frame) {
    g_game->setFrame(frame);
    const auto recording = gamebench::recordFrames(*g_game, kRelayCycle, [](int i) {
        if (i == 0) {
            relayRun();
        }
    });
    runPaired(state, sized("relay_screen_frame", frame).c_str(), kRelayCycle, relayRun, recording);
}

// The first level frame after the frame size changes from the start-up size to `frame`, timed
// kFrameChanges times: each change back to the start-up size is followed by more frames than scaled
// copies are kept unused, so every first frame at `frame` makes its copies anew, as the first one
// after a rotation or a window resize does. One timing per change is too few to tell a machine's
// load from a change of code; the detail gives the median, the 90th percentile and the worst.
constexpr int kFrameChanges = 24;
// Page faults the process took so far that needed no disk (a page of memory mapped in at its first touch).
long minorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
void firstFrames(benchmark::State& state, stage::Size frame) {
    const stage::Size start = gamebench::kFrame;
    levelEnter(GameMode::LEVEL);
    std::vector<double> firsts;
    std::vector<long> faults;
    for (auto _ : state) {
        for (int i = 0; i < kFrameChanges; ++i) {
            g_game->setFrame(start);
            g_game->frames(100);
            g_game->setFrame(frame);
            const long faults0 = minorFaults();
            const auto f0 = std::chrono::steady_clock::now();
            g_game->frame();
            firsts.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count());
            faults.push_back(minorFaults() - faults0);
            g_game->frames(5);
        }
        state.SetIterationTime(firsts.back());
    }
    g_game->setFrame(start);
    // The first change makes its copies in memory the process never touched before (the later
    // ones mostly in memory freed by the copies of the change before).
    const double first = firsts.front();
    std::sort(firsts.begin() + 1, firsts.end());
    const std::size_t later = firsts.size() - 1;
    g_firstFrames[sized("first_level_frame", frame)] = stage::format(
        "%.1f ms at the first change, then median %.1f ms, p90 %.1f ms, worst %.1f ms over %zu more; "
        "page faults in the frame %ld at the first change, at most %ld in the others",
        first * 1e3, firsts[1 + later / 2] * 1e3, firsts[1 + later * 9 / 10] * 1e3, firsts.back() * 1e3,
        later, faults.front(), *std::max_element(faults.begin() + 1, faults.end()));
}

} // namespace

int main(int argc, char** argv) {
    g_game = gamebench::launchedGame(argc, argv);
    g_game->setDrawEveryFrame(true);
    for (const stage::Size frame : kSizes) {
        benchmark::RegisterBenchmark(sized("BM_LevelScreen", frame).c_str(), levelScreen, frame)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(8);
        benchmark::RegisterBenchmark(sized("BM_RelayScreen", frame).c_str(), relayScreen, frame)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(6);
    }
    for (const stage::Size frame : {stage::Size{1170, 2532}, stage::Size{1536, 2048}}) {
        benchmark::RegisterBenchmark(sized("BM_FirstLevelFrame", frame).c_str(), firstFrames, frame)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    gamebench::runBenchmarks([] {
        for (const auto& [name, detail] : g_firstFrames) {
            std::printf("%s: %s\n", name.c_str(), detail.c_str());
        }
        for (const auto& [name, ratio] : g_ratios) {
            std::printf("ratio %s: %.3f\n%s: %s\n", name.c_str(), ratio, name.c_str(),
                        g_details[name].c_str());
        }
    });
    g_game.reset();
    return 0;
}
