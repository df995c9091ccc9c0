// Memory over ten minutes (virtual clock) of relay play in the real game, against the bare floor of
// holding the one pair on screen: the heap growth of two of its JPEGs decoded by SDL_image and kept.
// A scripted player reads each pair's differences from the level table and taps them on the top
// picture, one every 0.3 s, makes a wrong touch on every fourth pair and passes every sixth after
// one find. Two runs of ten minutes each:
//   one_run   a single relay run that never runs out of time (the clock keeps topping up);
//   new_runs  the player stops after 45 s of each run, lets the time run out and presses "again" on
//             the over panel, so a new run (and its enter) starts about every 2 minutes.
// Every frame runs the main loop; one frame in six is drawn with the software renderer (every pair
// stays up for well over six frames, so every pair is drawn and uploaded as in real play).
// Reported per run: peak heap growth (mallinfo2, sampled each frame) and its ratio to the floor, peak
// RSS growth (VmHWM after resetting it), the whole-process peak heap against the bytes that must be
// alive (two pictures and the atlas, as RGBA: relay_memory_NAME_live), and the growth per pair seen after
// warm-up (least-squares slope of heap against pairs seen, from the 20th pair on).
#include "GameBench.hpp"

#include "core/GameManager.hpp"
#include "core/GameMode.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/HomeLayerController.hpp"
#include "screens/OverLayerController.hpp"
#include "screens/RelayLayerController.hpp"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using gamebench::Director;
using gamebench::Game;
using stage::Vec2;

constexpr int kMinutes = 10;
constexpr int kDrawEvery = 6;
constexpr int kTapFrames = 18;    // 0.3 s between taps
constexpr int kSwitchFrames = 70; // the next pair comes 1 s after the last find or a pass
constexpr int kWarmUpPairs = 20;

std::unique_ptr<Game> g_game;
std::size_t g_floorBytes = 0;
// Two pictures and the UI atlas as RGBA: what showing a pair needs alive.
std::size_t g_liveBytes = 0;

spotdiff::screens::RelayLayerController& relay() {
    return *g_game->mainScene()->screen<spotdiff::screens::RelayLayerController>();
}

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

struct Result {
    std::size_t baseHeap = 0;
    std::size_t peakHeap = 0;
    std::size_t baseRss = 0;
    std::size_t peakRss = 0;
    bool rssPeakReset = false;
    int pairs = 0;
    int runs = 0;
    std::size_t maxTextures = 0;
    std::set<int> distinct;
    std::vector<std::pair<double, double>> samples; // (pairs seen, heap)
    // Heap when a picture id shows for the first time in the scenario, against how many ids have.
    std::vector<std::pair<double, double>> firstSightings;
};

class Player {
public:
    explicit Player(bool newRuns) : m_newRuns(newRuns) {}

    // One frame of play: taps as the script says, then the frame.
    void frame(Result& r) {
        step(r);
        Director::getInstance().setRenderer(m_frame % kDrawEvery == 0 ? &g_game->software() : nullptr);
        g_game->frame();
        ++m_frame;
        r.peakHeap = std::max(r.peakHeap, gamebench::heapInUse());
    }

private:
    void step(Result& r) {
        auto* over = g_game->mainScene()->screen<spotdiff::screens::OverLayerController>();
        if (over->isShown()) {
            if (m_wait-- <= 0) {
                Game::tapNode(over->getLayer()->getChildByName("btn_again"));
                beginRun(r);
            }
            return;
        }
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        if (m_newRuns && m_frame - m_runStart > 45 * 60) {
            m_wait = 30; // idle until time-up, then half a second on the over panel
            return;
        }
        if (m_positions.empty() && m_next == 0) {
            newPair(r);
        }
        spotdiff::play::LevelSprite* top =
            gamebench::pictureIn(relay().getLayer()->getChildByName("box_top"));
        if (!top) {
            return;
        }
        if (m_wrong) {
            m_wrong = false;
            Game::tap(top->convertToWorldSpaceAR(missOf(m_positions)));
            m_wait = kTapFrames;
            return;
        }
        if (m_pass && m_next == 1) {
            auto* model = relay().getLayer()->getChildByName("model_relay");
            Game::tapNode(model ? model->getChildByName("btn_pass") : nullptr);
            endPair();
            return;
        }
        if (m_next < m_positions.size()) {
            Game::tap(top->convertToWorldSpaceAR(m_positions[m_next++]));
            m_wait = kTapFrames;
            if (m_next == m_positions.size()) {
                endPair();
            }
        }
    }

    void newPair(Result& r) {
        ++m_pair;
        m_positions = gamebench::tablePositions(relay().getPicId());
        m_next = 0;
        m_wrong = m_pair % 4 == 0;
        m_pass = m_pair % 6 == 0;
        ++r.pairs;
        if (r.distinct.insert(relay().getPicId()).second) {
            r.firstSightings.emplace_back(r.distinct.size(), static_cast<double>(gamebench::heapInUse()));
        }
        r.maxTextures = std::max(r.maxTextures, stage::render::TextureCache::getInstance().getTextureCount());
        r.samples.emplace_back(r.pairs, static_cast<double>(gamebench::heapInUse()));
        if (m_positions.empty()) {
            endPair();
        }
    }

    void endPair() {
        m_positions.clear();
        m_next = 0;
        m_wait = kSwitchFrames;
    }

public:
    // The home menu's challenge button (and, later, the over panel's again button) has just run.
    void beginRun(Result& r) {
        ++r.runs;
        m_runStart = m_frame;
        m_positions.clear();
        m_next = 0;
        m_wait = 2 * 60 + 10; // the 3-2-1-GO count-down
    }

    long frameCount() const { return m_frame; }

private:
    bool m_newRuns;
    long m_frame = 0;
    long m_runStart = 0;
    int m_wait = 0;
    int m_pair = 0;
    std::vector<Vec2> m_positions;
    std::size_t m_next = 0;
    bool m_wrong = false;
    bool m_pass = false;
};

// Least-squares slope of heap bytes against the sample's x, from x = `from` on.
double slope(const std::vector<std::pair<double, double>>& samples, double from) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : samples) {
        if (x < from) {
            continue;
        }
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return n > 1 && d != 0 ? (n * sxy - sx * sy) / d : 0;
}

void playRelay(benchmark::State& state, bool newRuns, const char* name) {
    for (auto _ : state) {
        Result r;
        Player player(newRuns);
        // The home menu's challenge button.
        auto* main = g_game->mainScene();
        main->screen<spotdiff::screens::GameLayerController>()->exit();
        spotdiff::core::GameManager::getInstance()->start();
        relay().setGameType(spotdiff::core::GameMode::RELAY);
        relay().playReadyGoEffect();
        relay().enter();
        main->screen<spotdiff::screens::HomeLayerController>()->exit();
        g_game->frame();
        r.baseHeap = gamebench::heapInUse();
        r.peakHeap = r.baseHeap;
        r.rssPeakReset = gamebench::resetPeakRss();
        r.baseRss = gamebench::statusBytes("VmRSS");
        player.beginRun(r);
        while (player.frameCount() < kMinutes * 60 * 60) {
            player.frame(r);
        }
        r.peakRss = gamebench::statusBytes(r.rssPeakReset ? "VmHWM" : "VmRSS");
        Director::getInstance().setRenderer(&g_game->software());

        const double growth = static_cast<double>(r.peakHeap - r.baseHeap);
        const double perPair = slope(r.samples, kWarmUpPairs);
        const double perPicture = slope(r.firstSightings, 2);
        state.counters["peak_heap_MB"] = growth / 1e6;
        state.counters["floor_MB"] = static_cast<double>(g_floorBytes) / 1e6;
        state.counters["peak_rss_MB"] = static_cast<double>(r.peakRss - std::min(r.peakRss, r.baseRss)) / 1e6;
        state.counters["KB_per_pair"] = perPair / 1e3;
        state.counters["MB_per_new_picture"] = perPicture / 1e6;
        state.counters["pairs"] = r.pairs;
        state.counters["distinct"] = static_cast<double>(r.distinct.size());
        state.counters["runs"] = r.runs;
        state.counters["textures_max"] = static_cast<double>(r.maxTextures);
        std::printf("ratio relay_memory_%s: %.2f\n", name, growth / static_cast<double>(g_floorBytes));
        std::printf("ratio relay_memory_%s_live: %.2f\n", name,
                    static_cast<double>(r.peakHeap) /
                        static_cast<double>(std::max<std::size_t>(g_liveBytes, 1)));
        std::printf(
            "relay_memory_%s_live: peak heap %.1f MB, peak RSS %.1f MB (whole process) against %.1f MB "
            "that must be alive (two pictures and the atlas)\n",
            name, static_cast<double>(r.peakHeap) / 1e6, static_cast<double>(r.peakRss) / 1e6,
            static_cast<double>(g_liveBytes) / 1e6);
        std::printf("relay_memory_%s: peak heap +%.1f MB, peak RSS +%.1f MB%s, %d pairs (%zu distinct) in %d "
                    "run(s), %.1f KB per pair seen after %d pairs, %.2f MB per picture id seen for the first "
                    "time, at "
                    "most %zu cached textures\n",
                    name, growth / 1e6, static_cast<double>(r.peakRss - std::min(r.peakRss, r.baseRss)) / 1e6,
                    r.rssPeakReset ? "" : " (VmHWM could not be reset: RSS at the end)", r.pairs,
                    r.distinct.size(), r.runs, perPair / 1e3, kWarmUpPairs, perPicture / 1e6, r.maxTextures);
        std::fflush(stdout);
        // Back home: the next scenario starts from the same place.
        spotdiff::core::GameManager::getInstance()->backHome();
        g_game->frames(2);
    }
}

void BM_RelayMemoryOneRun(benchmark::State& state) {
    playRelay(state, false, "one_run");
}
void BM_RelayMemoryNewRuns(benchmark::State& state) {
    playRelay(state, true, "new_runs");
}

BENCHMARK(BM_RelayMemoryOneRun)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RelayMemoryNewRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

// Heap bytes that holding one pair's two decoded JPEGs takes.
std::size_t pairFloor(const std::string& assets) {
    const std::size_t before = gamebench::heapInUse();
    SDL_Surface* a = IMG_Load_RW(SDL_RWFromFile((assets + "/pic/1-1.jpg").c_str(), "rb"), 1);
    SDL_Surface* b = IMG_Load_RW(SDL_RWFromFile((assets + "/pic/1-1a.jpg").c_str(), "rb"), 1);
    const std::size_t after = gamebench::heapInUse();
    for (const SDL_Surface* picture : {a, b}) {
        if (picture) {
            g_liveBytes += static_cast<std::size_t>(picture->w) * static_cast<std::size_t>(picture->h) * 4u;
        }
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return after > before ? after - before : 1;
}

} // namespace

int main(int argc, char** argv) {
    g_game = gamebench::launchedGame(argc, argv);
    g_floorBytes = pairFloor(g_game->assets());
    if (const auto atlas = stage::render::TextureCache::getInstance().getTextureForKey("all_image.png")) {
        g_liveBytes +=
            static_cast<std::size_t>(atlas->width()) * static_cast<std::size_t>(atlas->height()) * 4u;
    }
    gamebench::runBenchmarks([] {});
    g_game.reset();
    return 0;
}
