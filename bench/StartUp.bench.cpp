// Start-up of the real game, from the start-up hook to the first frame of the main scene (launching,
// the loading scene's first frame, its forty ticks passed in two virtual-clock steps, the one-time
// initialisation that builds every screen, the first main-scene frame drawn by the software
// renderer), against the floor of a plain program doing the same file work: the pictures start-up
// really decodes (found by watching the decoder during a real start-up in the same process) decoded
// on as many threads as the game decodes on (libpng's simplified API and TurboJPEG, into RGBA), while
// the main thread opens a SQLite store and makes the start-up's writes to it (the first one syncs a
// fresh journal to disk, as the game's does) and reads and parses every layout file (RapidJSON), the
// atlas property list (pugixml) and the level table (RapidJSON). Interleaved with the start-ups in
// the same run; the detail also gives the floor without the store. Also prints the
// first, cold start-up of the process, to the first home-screen frame, from the start-up hook and
// from the process's own start time.
#include "GameBench.hpp"

#include "engine/render/ImageDecoder.hpp"

#include <benchmark/benchmark.h>
#include <png.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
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

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Passes decoding on to the installed decoder and keeps the bytes of every file it was given.
class WatchingDecoder final : public stage::render::ImageDecoder {
public:
    explicit WatchingDecoder(std::shared_ptr<const stage::render::ImageDecoder> inner)
        : m_inner(std::move(inner)) {}
    std::optional<stage::render::DecodedImage> decode(std::span<const std::uint8_t> bytes,
                                                      std::string& error) const override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.emplace_back(bytes.begin(), bytes.end());
        }
        return m_inner->decode(bytes, error);
    }
    void endThread() const override { m_inner->endThread(); }
    std::vector<std::vector<std::uint8_t>> seen() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    std::shared_ptr<const stage::render::ImageDecoder> m_inner;
    mutable std::mutex m_mutex;
    mutable std::vector<std::vector<std::uint8_t>> m_seen;
};

// The files of the asset root that a start-up reads: every layout, the atlas, the table, and the
// pictures whose bytes the decoder was given.
Files filesOfStartUp(const std::string& root, const std::vector<std::vector<std::uint8_t>>& decoded) {
    Files files;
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
        } else if (ext == ".png" || ext == ".jpg") {
            const std::string text = slurp(path);
            const bool wasDecoded = std::any_of(decoded.begin(), decoded.end(), [&](const auto& bytes) {
                return bytes.size() == text.size() &&
                       std::equal(bytes.begin(), bytes.end(), text.begin(),
                                  [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
            });
            if (wasDecoded) {
                files.images.push_back(path);
            }
        }
    }
    return files;
}

// The game's decoding threads: as the texture cache starts them.
unsigned decodeThreads() {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    return std::min(4u, cores - 1);
}

void decodeAlone(const std::string& path) {
    const std::string bytes = slurp(path);
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) {
        tjhandle tj = tjInitDecompress();
        int w = 0, h = 0, sub = 0, space = 0;
        auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        tjDecompressHeader3(tj, data, static_cast<unsigned long>(bytes.size()), &w, &h, &sub, &space);
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        tjDecompress2(tj, data, static_cast<unsigned long>(bytes.size()), rgba.data(), w, w * 4, h, TJPF_RGBA,
                      0);
        benchmark::DoNotOptimize(rgba.data());
        tjDestroy(tj);
        return;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
    benchmark::DoNotOptimize(rgba.data());
}

// The start-up's store work, plainly: a SQLite file opened as the game opens its store (WAL journal,
// synchronous NORMAL), the in-game flag set and, later, cleared. A start-up's first change of the store
// starts a fresh journal, which SQLite syncs to disk with its folder, as the game's does. Closed
// (checkpointed, as the game closes its store) after each floor run, outside the timing.
class PlainStore {
public:
    explicit PlainStore(std::string path) : m_path(std::move(path)) {}
    PlainStore(const PlainStore&) = delete;
    PlainStore& operator=(const PlainStore&) = delete;
    ~PlainStore() { close(); }

    void open() {
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE IF NOT EXISTS user_default(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
             "value)");
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO user_default(key, type, value) VALUES('in_game', 'boolean', ?1) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &m_put, nullptr);
        if (!m_put) {
            std::fprintf(stderr, "the floor's store %s: %s\n", m_path.c_str(),
                         m_db ? sqlite3_errmsg(m_db) : "cannot be opened");
            std::exit(2);
        }
    }
    void setInGame(bool on) {
        sqlite3_bind_int(m_put, 1, on ? 1 : 0);
        if (sqlite3_step(m_put) != SQLITE_DONE) {
            std::fprintf(stderr, "the floor's store %s: %s\n", m_path.c_str(), sqlite3_errmsg(m_db));
            std::exit(2);
        }
        sqlite3_reset(m_put);
    }
    void close() {
        sqlite3_finalize(m_put);
        m_put = nullptr;
        if (m_db) {
            sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }

private:
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_put = nullptr;
};
std::unique_ptr<PlainStore> g_store;

// The start-up's files alone: the pictures on the game's number of threads, the rest on this one;
// `withStore` adds the store's work as a start-up does it (on the main thread, the flag set before
// the files are parsed, cleared after).
void filesAlone(bool withStore) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::min<std::size_t>(decodeThreads(), g_files.images.size()); ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < g_files.images.size(); i = next++) {
                decodeAlone(g_files.images[i]);
            }
        });
    }
    if (withStore) {
        g_store->open();
        g_store->setInGame(true);
    }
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
    if (withStore) {
        g_store->setInGame(false);
    }
    for (std::thread& w : workers) {
        w.join();
    }
}

struct Sums {
    double game = 0;
    double floor = 0;     // the files and the store
    double filesOnly = 0; // the files alone, twice an iteration
    int runs = 0;
};
Sums g_sums;

// One iteration: a start-up (timed), its tear-down (not), the files alone (timed), the floor with the
// store (timed), the floor's store closed (not), the files alone again (timed), so load on the
// machine falls on all alike. Each first write to a store (the game's, the floor's) then comes the
// same time after a store was closed (its journal checkpointed and synced) with the same reading in
// between, so a disk that others write to is in the same state for both. The ratio is the sum of
// start-ups over the sum of floors.
void BM_StartUp(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    for (auto _ : state) {
        auto t = Clock::now();
        if (!g_game->launch()) {
            state.SkipWithError("no main scene");
            break;
        }
        const double game = since(t);
        g_game->tearDown();
        t = Clock::now();
        filesAlone(false);
        g_sums.filesOnly += since(t);
        t = Clock::now();
        filesAlone(true);
        g_sums.floor += since(t);
        g_store->close();
        t = Clock::now();
        filesAlone(false);
        g_sums.filesOnly += since(t);
        g_sums.game += game;
        ++g_sums.runs;
        state.SetIterationTime(game);
    }
    const int n = std::max(1, g_sums.runs);
    state.counters["game_ms"] = g_sums.game / n * 1e3;
    state.counters["floor_ms"] = g_sums.floor / n * 1e3;
    state.counters["files_ms"] = g_sums.filesOnly / (2 * n) * 1e3;
    state.counters["layouts"] = static_cast<double>(g_files.layouts.size());
    state.counters["pictures"] = static_cast<double>(g_files.images.size());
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
    g_game->tearDown();
    // A second start-up, watched: the pictures it decodes are the floor's.
    auto watching = std::make_unique<WatchingDecoder>(stage::render::ImageDecoder::currentShared());
    const WatchingDecoder* watched = watching.get();
    stage::render::ImageDecoder::setCurrent(std::move(watching));
    if (!g_game->launch()) {
        std::fprintf(stderr, "the game did not reach its main scene\n");
        return 1;
    }
    g_files = filesOfStartUp(assets, watched->seen());
    g_store = std::make_unique<PlainStore>(g_game->scratchDir() + "/floor.sqlite");
    g_game->tearDown();

    benchmark::Initialize(&argc, argv);
    gamebench::RatioReporter reporter({});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int n = std::max(1, g_sums.runs);
    const double files = g_sums.filesOnly / 2;
    std::printf(
        "ratio start_up: %.3f\nstart_up: %.1f ms against %.1f ms for the files and the store alone (%zu "
        "pictures on %u threads); against the files alone %.3f (%.1f ms)\n",
        g_sums.floor > 0 ? g_sums.game / g_sums.floor : 0, g_sums.game / n * 1e3, g_sums.floor / n * 1e3,
        g_files.images.size(), decodeThreads(), files > 0 ? g_sums.game / files : 0, files / n * 1e3);
    std::printf("cold start-up: %.1f ms from the start-up hook, %.0f ms from process start (clock-tick "
                "resolution)\n",
                coldLaunch * 1e3, sinceProcess * 1e3);
    benchmark::Shutdown();
    g_store.reset();
    g_game.reset();
    return 0;
}
