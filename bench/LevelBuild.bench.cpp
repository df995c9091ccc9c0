// Building a level in the real game: the level-mode screen's enter for level N (unused textures
// dropped, the level record found, the star bar made, both pictures loaded through the texture cache,
// stored progress read), cycling through all sixty levels so every build decodes its pictures afresh,
// against the bare floor of decoding the same level's two JPEGs alone with SDL_image (IMG_Load_RW
// into surfaces, then freed).
#include "GameBench.hpp"

#include "core/GameMode.hpp"
#include "data/GameData.hpp"
#include "game/GameLayerController.hpp"
#include "menus/HomeLayerController.hpp"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

namespace {

using gamebench::Game;

std::unique_ptr<Game> g_game;

int levelOf(std::size_t i) {
    return static_cast<int>(i % 60) + 1;
}

void BM_BuildLevel(benchmark::State& state) {
    auto* game = g_game->mainScene()->getGameLayer();
    g_game->mainScene()->getHomeLayer()->exit();
    std::size_t i = 0;
    for (auto _ : state) {
        spotdiff::data::GameData::getInstance()->setLevel(levelOf(i++));
        game->setGameType(spotdiff::core::GameMode::LEVEL);
        game->enter();
    }
    state.counters["textures_cached"] =
        static_cast<double>(stage::render::TextureCache::getInstance().getTextureCount());
}

void BM_DecodeLevelJpegsAlone(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int level = 1; level <= 60; ++level) {
        int picId = level;
        for (const auto& record : spotdiff::data::LevelData::getInstance()->getLevelData()) {
            if (record->m_level == level) {
                picId = record->m_picId;
                break;
            }
        }
        const std::string base = g_game->assets() + "/pic/1-" + std::to_string(picId);
        files.emplace_back(base + ".jpg", base + "a.jpg");
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [top, bottom] = files[i++ % files.size()];
        SDL_Surface* a = IMG_Load_RW(SDL_RWFromFile(top.c_str(), "rb"), 1);
        SDL_Surface* b = IMG_Load_RW(SDL_RWFromFile(bottom.c_str(), "rb"), 1);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_DecodeLevelJpegsAlone)->Unit(benchmark::kMillisecond)->Iterations(240);

} // namespace

int main(int argc, char** argv) {
    const std::string assets = gamebench::assetRoot(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_game = std::make_unique<Game>(assets);
    if (!g_game->launch()) {
        std::fprintf(stderr, "the game did not reach its main scene\n");
        return 1;
    }
    gamebench::RatioReporter reporter({{"build_level", "BM_BuildLevel", "BM_DecodeLevelJpegsAlone"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_game.reset();
    return 0;
}
