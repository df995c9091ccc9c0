// Start-up of the real game, from the start-up hook to the first frame of the main scene (launching,
// the loading scene's first frame, its forty ticks passed in two virtual-clock steps, the one-time
// initialisation that builds every screen, the first main-scene frame drawn by the software
// renderer), against the bare floor of reading and parsing the same files alone, single-threaded,
// interleaved with the start-ups in the same run: every layout file
// (RapidJSON), the atlas property list (pugixml), the level table (RapidJSON) and every picture the
// start-up left in the texture cache, decoded by SDL_image into a surface. The picture list is taken
// from a real start-up in the same process. Also prints the first, cold start-up of the process, to
// the first home-screen frame, from the start-up hook and from the process's own start time.
#include "GameBench.hpp"

#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using gamebench::Game;

std::unique_ptr<Game> g_game;

struct Files {
    std::vector<std::string> layouts;
    std::string plist;
    std::string table;
    std::vector<std::string> images;
};
Files g_files;
double g_ratio = 0;
std::string g_detail;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The files of the asset root that a start-up reads: every layout, the atlas, the table, and the
// pictures now in the texture cache.
Files filesOfStartUp(const std::string& root) {
    Files files;
    auto& cache = stage::render::TextureCache::getInstance();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string path = entry.path().string();
        const std::string ext = entry.path().extension().string();
        if (ext == ".csb") {
            files.layouts.push_back(path);
        } else if (entry.path().filename() == "all_image.plist") {
            files.plist = path;
        } else if (entry.path().filename() == "LevelPos.json") {
            files.table = path;
        } else if ((ext == ".png" || ext == ".jpg") && cache.getTextureForKey(path)) {
            files.images.push_back(path);
        }
    }
    return files;
}

// Reads and parses the start-up's files alone, single-threaded, each once.
void filesAlone() {
    for (const std::string& path : g_files.layouts) {
        const std::string text = slurp(path);
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    {
        const std::string text = slurp(g_files.plist);
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    {
        const std::string text = slurp(g_files.table);
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsArray());
    }
    for (const std::string& path : g_files.images) {
        SDL_Surface* surface = IMG_Load_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
}

// One iteration: a start-up (timed), its tear-down (not), then the floor (timed), so load on the
// machine falls on both alike. The ratio is the sum of start-ups over the sum of floors.
void BM_StartUp(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double game = 0, alone = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!g_game->launch()) {
            state.SkipWithError("no main scene");
            break;
        }
        const auto t1 = Clock::now();
        g_game->tearDown();
        const auto t2 = Clock::now();
        filesAlone();
        const auto t3 = Clock::now();
        game += std::chrono::duration<double>(t1 - t0).count();
        alone += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++n;
    }
    state.counters["game_ms"] = n ? game / n * 1e3 : 0;
    state.counters["floor_ms"] = n ? alone / n * 1e3 : 0;
    state.counters["layouts"] = static_cast<double>(g_files.layouts.size());
    state.counters["pictures"] = static_cast<double>(g_files.images.size());
    g_ratio = alone > 0 ? game / alone : 0;
    g_detail = stage::format("%.1f ms against %.1f ms for the files alone", n ? game / n * 1e3 : 0,
                             n ? alone / n * 1e3 : 0);
}

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

// Seconds since this process started, from its start time in /proc/self/stat (clock ticks since boot).
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name (which is in parentheses and may hold spaces).
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i == 22) {
            start = std::stoull(field);
        }
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 -
           static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv) {
    const std::string assets = gamebench::assetRoot(argc, argv);
    g_game = std::make_unique<Game>(assets);
    const auto coldStart = std::chrono::steady_clock::now();
    if (!g_game->launch()) {
        std::fprintf(stderr, "the game did not reach its main scene\n");
        return 1;
    }
    const double coldLaunch =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - coldStart).count();
    const double sinceProcess = secondsSinceProcessStart();
    g_files = filesOfStartUp(assets);
    g_game->tearDown();

    benchmark::Initialize(&argc, argv);
    gamebench::RatioReporter reporter({});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio start_up: %.3f\nstart_up: %s\n", g_ratio, g_detail.c_str());
    std::printf("cold start-up: %.1f ms from the start-up hook, %.0f ms from process start (clock-tick "
                "resolution)\n",
                coldLaunch * 1e3, sinceProcess * 1e3);
    benchmark::Shutdown();
    g_game.reset();
    return 0;
}
