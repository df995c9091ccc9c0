// assetgen-sound --out <asset root> [--seed N] [--only <file>]: renders the game's music and effects and
// writes them as MP3 files to <asset root>/music/.

#include "Mastering.hpp"
#include "Mp3Writer.hpp"
#include "SoundCatalogue.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace assetgen::sound;

struct Options {
    std::filesystem::path out;
    std::uint64_t seed{1};
    // Empty for every file, else the one file to make.
    std::string only;
};

// Reads option and value pairs, and returns false for an unknown option, a missing value, a seed
// that is no number or too large, or no output folder.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so a last word with nothing after it is refused before its
        // name is looked at. In "--out a --seed" the loop reaches --seed at i = 3 with argc = 4
        // and stops here.
        if (i + 1 >= argc) {
            return false;
        }
        if (arg == "--out") {
            options.out = argv[++i];
        } else if (arg == "--seed") {
            try {
                options.seed = std::stoull(argv[++i]);
            } catch (const std::exception&) {
                return false;
            }
        } else if (arg == "--only") {
            options.only = argv[++i];
        } else {
            return false;
        }
    }
    return !options.out.empty();
}

} // namespace

int main(int argc, char** argv) {
    // Help is looked for ahead of parsing, so it works without --out, which parse would refuse.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: assetgen-sound --out <asset root> [--seed N] [--only <file>]\n"
                       "Renders the game's music and effects as MP3 files into <asset root>/music.\n",
                       stdout);
            return 0;
        }
    }
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: assetgen-sound --out <asset root> [--seed N] [--only <file>]\n");
        return 2;
    }
    const SoundCatalogue catalogue(options.seed);
    std::vector<SoundCatalogue::Entry> entries;
    for (const auto& entry : catalogue.entries()) {
        if (options.only.empty() || options.only == entry.file) {
            entries.push_back(entry);
        }
    }
    // The catalogue is never empty, so this happens just when --only matched no file name.
    if (entries.empty()) {
        std::fprintf(stderr, "assetgen-sound: no sound named %s\n", options.only.c_str());
        return 2;
    }
    const std::filesystem::path folder = options.out / "music";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "assetgen-sound: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }

    const Mp3Writer writer({});
    // Taking an index and advancing the counter is one atomic step, so no two workers get the same
    // entry. With 11 entries and 4 workers, 0 to 10 are handed out once each and the workers stop
    // on drawing 11 to 14.
    std::atomic<std::size_t> nextEntry{0};
    std::atomic<bool> failed{false};
    std::mutex outputLock;
    // The two music tracks come first in the catalogue and take longest, so with workers pulling
    // from the front they start at once and the effects fill in around them.
    auto work = [&] {
        for (std::size_t i = nextEntry++; i < entries.size(); i = nextEntry++) {
            const auto& entry = entries[i];
            // An exception leaving a thread's function would end the whole program, so it is
            // caught here; the worker reports it and goes on with the next entry.
            try {
                const StereoBuffer buffer = SoundCatalogue::produce(entry);
                writer.write(buffer, folder / entry.file);
                // Taken after rendering and writing, so workers wait for each other just to print
                // whole lines.
                const std::lock_guard lock(outputLock);
                // The floor of 1e-9 keeps a silent buffer from taking the logarithm of zero; it
                // prints as -180 dBFS.
                std::printf("%-18s %7.3f s  peak %.2f dBFS  loudness %.2f dB\n", entry.file.c_str(),
                            buffer.seconds(), 20.0 * std::log10(std::max(Mastering::peak(buffer), 1e-9f)),
                            Mastering::loudnessDb(buffer));
            } catch (const std::exception& e) {
                const std::lock_guard lock(outputLock);
                std::fprintf(stderr, "assetgen-sound: %s: %s\n", entry.file.c_str(), e.what());
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one
    // worker.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    {
        // Each thread gets a copy of the lambda, but its captures are references, so all share one
        // counter. The jthreads join when this block closes, which must come before failed is read
        // and before the captured locals go away.
        std::vector<std::jthread> pool;
        for (unsigned w = 0; w < workers; ++w) {
            pool.emplace_back(work);
        }
    }
    return failed ? 1 : 0;
}
