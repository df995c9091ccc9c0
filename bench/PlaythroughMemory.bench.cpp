// Memory over a playthrough of all sixty levels in the real game, against the bytes that must be
// alive to show any one of them: its two pictures and the UI atlas, decoded as RGBA. A scripted player
// starts each level from the level list's way in (the level screen's enter), taps every difference of
// the pair on the top picture one every 0.3 s, watches the result panel for two seconds and goes on
// to the next level. Every frame runs the main loop; one in six is drawn with the software renderer,
// so every picture is uploaded and drawn as in real play. Reported: peak heap in use (mallinfo2,
// sampled every frame) and peak RSS (VmHWM), both whole-process, and their ratio to that floor.
#include "GameBench.hpp"

#include "core/GameManager.hpp"
#include "core/GameMode.hpp"
#include "data/GameData.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/HomeLayerController.hpp"
#include "screens/RelayLayerController.hpp"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

using gamebench::Director;
using gamebench::Game;
using spotdiff::play::LevelSprite;

constexpr int kLevels = 60;
constexpr int kDrawEvery = 6;
constexpr int kTapFrames = 18;
constexpr int kResultFrames = 120;

std::unique_ptr<Game> g_game;

struct Peak {
    std::size_t heap = 0;
    long frame = 0;

    void step() {
        Director::getInstance().setRenderer(frame % kDrawEvery == 0 ? &g_game->software() : nullptr);
        g_game->frame();
        ++frame;
        heap = std::max(heap, gamebench::heapInUse());
    }
};

// What showing one level needs alive: two pictures of the levels' size (read from a JPEG header, so
// nothing is decoded for it) and the atlas, as RGBA.
std::size_t liveBytes() {
    const stage::RefPtr<stage::render::Texture> atlas =
        stage::render::TextureCache::getInstance().getTextureForKey("all_image.png");
    std::ifstream in(g_game->assets() + "/pic/1-1.jpg", std::ios::binary);
    const std::vector<unsigned char> jpeg{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    tjDecompressHeader3(tj, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &w, &h, &sub, &space);
    tjDestroy(tj);
    const std::size_t atlasBytes =
        atlas ? static_cast<std::size_t>(atlas->width()) * static_cast<std::size_t>(atlas->height()) * 4u
              : 0u;
    return 2 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u + atlasBytes;
}

void BM_PlaythroughMemory(benchmark::State& state) {
    auto* main = g_game->mainScene();
    auto* level = main->screen<spotdiff::screens::GameLayerController>();
    const std::size_t live = liveBytes();
    for (auto _ : state) {
        const bool rssReset = gamebench::resetPeakRss();
        Peak peak;
        peak.heap = gamebench::heapInUse();
        main->screen<spotdiff::screens::HomeLayerController>()->exit();
        main->screen<spotdiff::screens::RelayLayerController>()->exit();
        for (int n = 1; n <= kLevels; ++n) {
            spotdiff::data::GameData::getInstance()->setLevel(n);
            level->setGameType(spotdiff::core::GameMode::LEVEL);
            level->enter();
            spotdiff::core::GameManager::getInstance()->start();
            while (!level->getRemaining().empty()) {
                const std::size_t before = level->getRemaining().size();
                if (const auto at =
                        level->windowPointOf(level->getRemaining().front(), LevelSprite::Location::TOP)) {
                    Game::tap(*at);
                }
                for (int i = 0; i < kTapFrames; ++i) {
                    peak.step();
                }
                if (level->getRemaining().size() == before) {
                    break; // a difference that does not take a tap: go on rather than loop
                }
            }
            for (int i = 0; i < kResultFrames; ++i) {
                peak.step();
            }
        }
        const std::size_t rss = gamebench::statusBytes(rssReset ? "VmHWM" : "VmRSS");
        Director::getInstance().setRenderer(&g_game->software());
        state.counters["peak_heap_MB"] = static_cast<double>(peak.heap) / 1e6;
        state.counters["peak_rss_MB"] = static_cast<double>(rss) / 1e6;
        state.counters["live_MB"] = static_cast<double>(live) / 1e6;
        std::printf("ratio playthrough_memory: %.2f\n",
                    static_cast<double>(peak.heap) / static_cast<double>(live));
        std::printf("playthrough_memory: peak heap %.1f MB, peak RSS %.1f MB%s, against %.1f MB that must be "
                    "alive (two pictures and the atlas); %d levels, %ld frames\n",
                    static_cast<double>(peak.heap) / 1e6, static_cast<double>(rss) / 1e6,
                    rssReset ? "" : " (VmHWM could not be reset: RSS at the end)",
                    static_cast<double>(live) / 1e6, kLevels, peak.frame);
        std::fflush(stdout);
    }
}

BENCHMARK(BM_PlaythroughMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    g_game = gamebench::launchedGame(argc, argv);
    gamebench::runBenchmarks([] {});
    g_game.reset();
    return 0;
}
