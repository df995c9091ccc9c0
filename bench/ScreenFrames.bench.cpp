// The cost of a frame of the game's own level screen and relay screen with their effects running,
// update plus software draw through the director, against the bare floor of the same quads drawn
// with SDL alone. The game is started headless for real; a cycle of frames starts with the taps that
// set the effects off (level: a find, so a star burst and a flying star; relay: a new run's 3-2-1-GO
// count-down, a find and a wrong touch, so a star burst, a growing star and two floating time
// images). The taps run outside the timing. The floor replays the quads of one such cycle, recorded
// from the same game with a null renderer, through SDL_RenderGeometry on a software renderer of the
// same size, with the vertices made beforehand.
#include "GameBench.hpp"

#include "core/GameManager.hpp"
#include "core/GameMode.hpp"
#include "data/GameData.hpp"
#include "game/GameLayerController.hpp"
#include "menus/HomeLayerController.hpp"
#include "relay/RelayLayerController.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using gamebench::Game;
using spotdiff::core::GameMode;
using spotdiff::game::LevelSprite;
using stage::Vec2;

constexpr int kLevel = 1;
// Frames per cycle: the level's burst and flight end within 2 s, the relay's count-down takes 2 s.
constexpr int kLevelCycle = 120;
constexpr int kRelayCycle = 150;

std::unique_ptr<Game> g_game;

spotdiff::game::GameLayerController& level() {
    return *g_game->mainScene()->getGameLayer();
}
spotdiff::relay::RelayLayerController& relay() {
    return *g_game->mainScene()->getRelayLayer();
}

// Level selection's start button for level kLevel, played again from scratch once all but one of
// its differences are found (so the result panel never opens).
void levelEnter(GameMode mode) {
    spotdiff::data::GameData::getInstance()->setLevel(kLevel);
    g_game->mainScene()->getHomeLayer()->exit();
    g_game->mainScene()->getRelayLayer()->exit();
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

// The home menu's challenge button, then a find and a wrong touch on the new pair.
void relayRun() {
    level().exit();
    spotdiff::core::GameManager::getInstance()->start();
    relay().setGameType(GameMode::RELAY);
    relay().playReadyGoEffect();
    relay().enter();
    g_game->mainScene()->getHomeLayer()->exit();
    LevelSprite* top = gamebench::pictureIn(relay().getLayer()->getChildByName("box_top"));
    const std::vector<Vec2> positions = gamebench::tablePositions(relay().getPicId());
    if (!top || positions.empty()) {
        return;
    }
    Game::tap(top->convertToWorldSpaceAR(positions.front()));
    Game::tap(top->convertToWorldSpaceAR(missOf(positions)));
}

void runEngine(benchmark::State& state, int cycle, void (*trigger)()) {
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % cycle == 0) {
            state.PauseTiming();
            trigger();
            state.ResumeTiming();
        }
        g_game->frame();
        ++i;
    }
    state.counters["draw_calls"] = static_cast<double>(g_game->software().batcher().getDrawCallCount());
}

void runBare(benchmark::State& state, int cycle, const gamebench::BareReplay::Recording& recording) {
    gamebench::BareReplay replay(recording);
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % cycle == 0) {
            // The same pause as the measured loop's, so both pay for it alike.
            state.PauseTiming();
            state.ResumeTiming();
        }
        replay.draw(i);
        benchmark::DoNotOptimize(replay.surface()->pixels);
        ++i;
    }
    state.counters["quads"] = replay.meanQuads();
    state.counters["draw_calls"] = replay.meanCalls();
}

gamebench::BareReplay::Recording g_levelRecording;
gamebench::BareReplay::Recording g_relayRecording;

void BM_LevelScreen(benchmark::State& state) {
    levelEnter(GameMode::LEVEL);
    runEngine(state, kLevelCycle, levelFind);
}
void BM_LevelScreenBare(benchmark::State& state) {
    if (g_levelRecording.frames.empty()) {
        levelEnter(GameMode::LEVEL);
        g_levelRecording = gamebench::recordFrames(*g_game, kLevelCycle, [](int i) {
            if (i == 0) {
                levelFind();
            }
        });
    }
    runBare(state, kLevelCycle, g_levelRecording);
}
void BM_RelayScreen(benchmark::State& state) {
    runEngine(state, kRelayCycle, relayRun);
}
void BM_RelayScreenBare(benchmark::State& state) {
    if (g_relayRecording.frames.empty()) {
        g_relayRecording = gamebench::recordFrames(*g_game, kRelayCycle, [](int i) {
            if (i == 0) {
                relayRun();
            }
        });
    }
    runBare(state, kRelayCycle, g_relayRecording);
}

// Whole cycles, so every effect stage counts as often in both.
BENCHMARK(BM_LevelScreen)->Unit(benchmark::kMicrosecond)->Iterations(kLevelCycle * 20);
BENCHMARK(BM_LevelScreenBare)->Unit(benchmark::kMicrosecond)->Iterations(kLevelCycle * 20);
BENCHMARK(BM_RelayScreen)->Unit(benchmark::kMicrosecond)->Iterations(kRelayCycle * 16);
BENCHMARK(BM_RelayScreenBare)->Unit(benchmark::kMicrosecond)->Iterations(kRelayCycle * 16);

} // namespace

int main(int argc, char** argv) {
    const std::string assets = gamebench::assetRoot(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_game = std::make_unique<Game>(assets);
    if (!g_game->launch()) {
        std::fprintf(stderr, "the game did not reach its main scene\n");
        return 1;
    }
    gamebench::RatioReporter reporter({{"level_screen_frame", "BM_LevelScreen", "BM_LevelScreenBare"},
                                       {"relay_screen_frame", "BM_RelayScreen", "BM_RelayScreenBare"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_levelRecording = {};
    g_relayRecording = {};
    g_game.reset();
    return 0;
}
