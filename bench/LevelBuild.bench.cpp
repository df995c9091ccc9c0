// Building a level in the real game: the level-mode screen's enter for level N (unused textures
// dropped, the level record found, the star bar made, both pictures loaded through the texture cache,
// stored progress read) and the decoding of both pictures their first draw asks for, cycling through all
// sixty levels so every build decodes its pictures afresh, against the bare floor of the same level's two
// JPEGs read and decoded into RGBA buffers with libjpeg-turbo's TurboJPEG API alone. Each iteration times one
// build and then the floor of the same level, so load on the machine falls on both alike; the ratio is the
// sum of builds over the sum of floors.
#include "GameBench.hpp"

#include "core/GameMode.hpp"
#include "data/GameData.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/HomeLayerController.hpp"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>

namespace {

using gamebench::Game;

std::unique_ptr<Game> g_game;
double g_ratio = 0;
std::string g_detail;

int levelOf(std::size_t i) {
    return static_cast<int>(i % 60) + 1;
}

// Each level's two picture names, below the asset root.
std::vector<std::array<std::string, 2>> levelPictures() {
    std::vector<std::array<std::string, 2>> files;
    for (int level = 1; level <= 60; ++level) {
        int picId = level;
        for (const auto& record : spotdiff::data::LevelData::getInstance()->getLevelData()) {
            if (record->m_level == level) {
                picId = record->m_picId;
                break;
            }
        }
        const std::string base = "pic/1-" + std::to_string(picId);
        files.push_back({base + ".jpg", base + "a.jpg"});
    }
    return files;
}

// Reads a JPEG and decodes it into RGBA the way a plain TurboJPEG program would.
std::vector<unsigned char> decodeAlone(tjhandle tj, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    int w = 0, h = 0, sub = 0, space = 0;
    tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h, &sub, &space);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), rgba.data(), w, w * 4, h,
                  TJPF_RGBA, 0);
    return rgba;
}

void BM_BuildLevel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto* game = g_game->mainScene()->screen<spotdiff::screens::GameLayerController>();
    g_game->mainScene()->screen<spotdiff::screens::HomeLayerController>()->exit();
    const auto pictureNames = levelPictures();
    const std::string root = g_game->assets() + "/";
    tjhandle tj = tjInitDecompress();
    double built = 0, alone = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const int level = levelOf(i++);
        const auto t0 = Clock::now();
        spotdiff::data::GameData::getInstance()->setLevel(level);
        game->setGameType(spotdiff::core::GameMode::LEVEL);
        game->enter();
        // The pictures are decoded when first drawn: the build includes that, as play does.
        auto& cache = stage::render::TextureCache::getInstance();
        for (const std::string& name : pictureNames[static_cast<std::size_t>(level - 1)]) {
            const auto texture = cache.getTextureForKey(name);
            benchmark::DoNotOptimize(texture && texture->hasPixels());
        }
        const auto t1 = Clock::now();
        const auto& [top, bottom] = pictureNames[static_cast<std::size_t>(level - 1)];
        auto a = decodeAlone(tj, root + top);
        auto b = decodeAlone(tj, root + bottom);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        const auto t2 = Clock::now();
        built += std::chrono::duration<double>(t1 - t0).count();
        alone += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    tjDestroy(tj);
    const double n = static_cast<double>(i);
    state.counters["build_ms"] = built / n * 1e3;
    state.counters["turbojpeg_ms"] = alone / n * 1e3;
    state.counters["textures_cached"] =
        static_cast<double>(stage::render::TextureCache::getInstance().getTextureCount());
    g_ratio = alone > 0 ? built / alone : 0;
    g_detail = stage::format("%.2f ms a build against %.2f ms for TurboJPEG alone", built / n * 1e3,
                             alone / n * 1e3);
}

BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(480);

} // namespace

int main(int argc, char** argv) {
    g_game = gamebench::launchedGame(argc, argv);
    gamebench::runBenchmarks(
        [] { std::printf("ratio build_level: %.3f\nbuild_level: %s\n", g_ratio, g_detail.c_str()); });
    g_game.reset();
    return 0;
}
