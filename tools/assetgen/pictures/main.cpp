// assetgen-pictures: draws the sixty picture pairs and the level table.
//   assetgen-pictures --out <asset root> --seed N [--only A-B] [--threads N] [--review DIR]
// Writes <root>/pic/1-<id>.jpg, <root>/pic/1-<id>a.jpg and, unless --only limits the pictures,
// <root>/level/LevelPos.json. --review also writes a PNG sheet per level for a person to judge
// (ReviewSheet), named level-NN-pic-ID.png.
#include "JpegWriter.hpp"
#include "LevelPlan.hpp"
#include "PicturePlanner.hpp"
#include "ReviewSheet.hpp"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The settings of one run, filled by parse and only read by run. The defaults draw every picture
// from a fixed seed. An empty review means no sheets, threads 0 leaves the number of workers to
// run, and first and last are both inclusive.
struct Options {
    std::string out;
    std::string review;
    std::uint64_t seed = 20261222;
    int first = 1;
    int last = assetgen::kLevelCount;
    unsigned threads = 0;
};

// Accepts text only when stoull consumes all of it: "12" gives 12, while "12x" stops after two
// characters and is refused. Empty or too large input makes stoull throw, which sets used to 0, so
// every failure ends in the one message that names the setting.
std::uint64_t parseNumber(const std::string& text, const char* what) {
    std::size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw std::invalid_argument(std::string("bad ") + what + ": '" + text + "'");
    }
    return value;
}

// Reads the arguments from left to right, so a repeated option keeps its last value. Throws
// std::invalid_argument, which main reports.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop doesn't then read it as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--out") {
            o.out = value();
        } else if (arg == "--seed") {
            o.seed = parseNumber(value(), "seed");
        } else if (arg == "--threads") {
            o.threads = static_cast<unsigned>(parseNumber(value(), "thread count"));
        } else if (arg == "--review") {
            o.review = value();
        } else if (arg == "--only") {
            const std::string range = value();
            const auto dash = range.find('-');
            o.first = static_cast<int>(parseNumber(range.substr(0, dash), "picture range"));
            // "5-12" gives 5 and 12. A lone "7" has no dash, so substr takes the whole text and
            // last becomes 7 too. "5-" fails in parseNumber because the part after the dash is
            // empty.
            o.last = dash == std::string::npos
                         ? o.first
                         : static_cast<int>(parseNumber(range.substr(dash + 1), "picture range"));
            if (o.first < 1 || o.last > assetgen::kLevelCount || o.first > o.last) {
                throw std::invalid_argument("picture range must lie within 1-60: '" + range + "'");
            }
        } else {
            throw std::invalid_argument("unknown argument '" + arg + "'");
        }
    }
    if (o.out.empty()) {
        throw std::invalid_argument("--out is required");
    }
    return o;
}

// Shares the pictures out among worker threads, waits for them all, then either reports a failure
// or writes the table.
void run(const Options& o) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(o.out) / "pic");
    fs::create_directories(fs::path(o.out) / "level");
    if (!o.review.empty()) {
        fs::create_directories(o.review);
    }

    assetgen::LevelPlan levels(o.seed);
    const assetgen::JpegWriter jpeg;
    std::mutex lock;
    std::vector<std::string> errors;
    // Each fetch-and-increment hands an id to exactly one worker, so a slow picture doesn't hold
    // up the others.
    std::atomic<int> next{o.first};
    auto worker = [&]() {
        for (int id = next++; id <= o.last; id = next++) {
            try {
                const auto& record = levels.forPicture(id);
                const auto plan = assetgen::PicturePlanner(o.seed, id, record.count, record.level).plan();
                const std::string base = (fs::path(o.out) / "pic" / ("1-" + std::to_string(id))).string();
                jpeg.write(base + ".jpg", plan.top);
                jpeg.write(base + "a.jpg", plan.bottom);
                if (!o.review.empty()) {
                    assetgen::ReviewSheet::write(
                        (fs::path(o.review) / assetgen::ReviewSheet::fileName(plan)).string(), plan);
                }
                std::vector<std::pair<int, int>> centres;
                for (const auto& c : plan.changes) {
                    centres.emplace_back(c.cx, c.cy);
                }
                // Guards levels and errors, which the workers share. Drawing and file writing stay
                // outside the lock so that they can run in parallel.
                const std::lock_guard guard(lock);
                levels.setCentres(id, centres);
            } catch (const std::exception& e) {
                const std::lock_guard guard(lock);
                errors.push_back(e.what());
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; max still gives one worker.
    const unsigned count = o.threads != 0 ? o.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < count; ++i) {
        pool.emplace_back(worker);
    }
    // The workers use run's locals by reference, so they must finish before run returns or reads
    // errors without the lock.
    for (auto& t : pool) {
        t.join();
    }
    // Only the first stored message is passed on. Throwing here also keeps a table with missing
    // centres from being written.
    if (!errors.empty()) {
        throw std::runtime_error(errors.front());
    }
    if (o.first == 1 && o.last == assetgen::kLevelCount) {
        levels.writeTable((fs::path(o.out) / "level" / "LevelPos.json").string());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Looks for help before parsing, so it works without the required --out.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: assetgen-pictures --out <asset root> --seed N [--only A-B] [--threads N] "
                       "[--review DIR]\n"
                       "Draws the sixty picture pairs into <root>/pic and the level table into <root>/level; "
                       "--review also\n"
                       "writes a review sheet per level into DIR.\n",
                       stdout);
            return 0;
        }
    }
    try {
        run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
