// Building a level in the real game and showing it: the level-mode screen's enter for level N (unused
// textures dropped, the level record found, the star bar made, both pictures loaded through the
// texture cache, stored progress read) and its first frame drawn by the software renderer (the
// pictures decoded, uploaded and drawn with the rest of the screen), cycling through all sixty levels so
// every build decodes its pictures afresh. The floor is what a plain program needs for the same: the
// level's two JPEGs read and decoded with TurboJPEG on two threads at once, straight into the output's
// byte order, uploaded as SDL textures and drawn with the rest of the same screen (PlainSdlScreen, from
// a recorded frame of the level screen without its pictures). Each iteration times one build and then
// the floor of the same level, so load on the machine falls on both alike; the ratio is the sum of
// builds over the sum of floors.
#include "GameBench.hpp"

#include "core/GameMode.hpp"
#include "data/GameData.hpp"
#include "game/GameLayerController.hpp"
#include "menus/HomeLayerController.hpp"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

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

// Reads a JPEG and decodes it the way a plain TurboJPEG program would, into B, G, R, A bytes (the
// software surface's layout, so the upload is a straight copy).
struct Decoded {
    int w = 0;
    int h = 0;
    std::vector<unsigned char> pixels;
};
Decoded decodeAlone(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    tjhandle tj = tjInitDecompress();
    Decoded d;
    int sub = 0, space = 0;
    tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), &d.w, &d.h, &sub, &space);
    d.pixels.resize(static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h) * 4);
    tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), d.pixels.data(), d.w, d.w * 4,
                  d.h, TJPF_BGRA, 0);
    tjDestroy(tj);
    return d;
}

// The floor of one build: both pictures decoded on two threads, uploaded, and the screen drawn with them.
void buildAlone(SDL_Renderer* sdl, gamebench::PlainSdlScreen& rest, const std::string& top,
                const std::string& bottom, const std::array<SDL_Rect, 2>& at) {
    Decoded second;
    std::thread worker([&] { second = decodeAlone(bottom); });
    Decoded first = decodeAlone(top);
    worker.join();
    rest.draw(0);
    SDL_Renderer* r = rest.renderer();
    std::size_t i = 0;
    for (const Decoded* d : {&first, &second}) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, d->w, d->h);
        SDL_UpdateTexture(t, nullptr, d->pixels.data(), d->w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, t, nullptr, &at[i++]);
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
    }
    (void)sdl;
}

void BM_BuildLevel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto* game = g_game->mainScene()->getGameLayer();
    g_game->mainScene()->getHomeLayer()->exit();
    const auto pictureNames = levelPictures();
    const std::string root = g_game->assets() + "/";
    // The level screen as the floor draws it around the pictures: one frame, without them; and where
    // the pictures go, in output pixels.
    spotdiff::data::GameData::getInstance()->setLevel(1);
    game->setGameType(spotdiff::core::GameMode::LEVEL);
    game->enter();
    auto recording = gamebench::recordFrames(*g_game, 1, [](int) {});
    std::array<SDL_Rect, 2> at{};
    std::size_t found = 0;
    auto& quads = recording.frames[0];
    for (auto it = quads.begin(); it != quads.end();) {
        if (it->textureName.find("pic/1-") == std::string::npos) {
            ++it;
            continue;
        }
        if (found < 2) {
            const stage::Rect box =
                it->quad.transform.applyRect({0, 0, it->quad.size.width, it->quad.size.height});
            const stage::Vec2 o = recording.viewport.origin;
            const float k = recording.viewport.size.width / recording.design.width;
            at[found++] = {static_cast<int>(std::lround(o.x + box.minX() * k)),
                           static_cast<int>(std::lround(o.y + (recording.design.height - box.maxY()) * k)),
                           static_cast<int>(std::lround(box.size.width * k)),
                           static_cast<int>(std::lround(box.size.height * k))};
        }
        it = quads.erase(it);
    }
    gamebench::PlainSdlScreen rest(recording);
    double built = 0, alone = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const int level = levelOf(i++);
        const auto t0 = Clock::now();
        spotdiff::data::GameData::getInstance()->setLevel(level);
        game->setGameType(spotdiff::core::GameMode::LEVEL);
        game->enter();
        g_game->frame();
        const auto t1 = Clock::now();
        const auto& [top, bottom] = pictureNames[static_cast<std::size_t>(level - 1)];
        buildAlone(nullptr, rest, root + top, root + bottom, at);
        const auto t2 = Clock::now();
        built += std::chrono::duration<double>(t1 - t0).count();
        alone += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(i);
    state.counters["build_ms"] = built / n * 1e3;
    state.counters["floor_ms"] = alone / n * 1e3;
    state.counters["textures_cached"] =
        static_cast<double>(stage::render::TextureCache::getInstance().getTextureCount());
    g_ratio = alone > 0 ? built / alone : 0;
    g_detail = stage::format("%.2f ms a build and its first frame against %.2f ms for two TurboJPEG threads, "
                             "the uploads and the same frame drawn plainly",
                             built / n * 1e3, alone / n * 1e3);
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
