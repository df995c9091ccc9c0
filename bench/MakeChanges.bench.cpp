// The level maker on a 12-megapixel photo: `levelmaker --make-changes` (read and fit the photo, segment
// it, make and judge the edits, prove the pair, write the pack) against the maker's authored-pair path on
// the same photo with a changed copy beside it (read and fit both, align, find the changes, write the
// pack). Both make a fresh pack of one level, without review sheets; each iteration times one of each,
// so load on the machine falls on both alike. The ratio is the sum of made over the sum of authored.
#include "RatioReporter.hpp"

#include "JpegWriter.hpp"
#include "LevelMaker.hpp"
#include "PictureFile.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

fs::path g_dir;
double g_ratio = 0;
std::string g_detail;

// A 4000 x 3000 photo made from a generated scene of many separate objects (a level's top picture, scaled
// up), and the same photo with five discs repainted, as an author's changed copy.
void writePhotos(const std::string& assets) {
    const assetgen::Image scene = levelmaker::PictureFile::load(assets + "/pic/1-29.jpg");
    assetgen::Image photo = levelmaker::PictureFile::fit(scene, kPhotoWidth, kPhotoHeight);
    const assetgen::JpegWriter writer(92);
    fs::create_directories(g_dir / "made");
    fs::create_directories(g_dir / "authored");
    writer.write((g_dir / "made" / "photo.jpg").string(), photo);
    writer.write((g_dir / "authored" / "photo.jpg").string(), photo);
    for (int k = 0; k < 5; ++k) {
        const int cx = 600 + k * 700;
        const int cy = 700 + (k % 2) * 1400;
        for (int y = cy - 120; y <= cy + 120; ++y) {
            for (int x = cx - 120; x <= cx + 120; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 120 * 120) {
                    photo.pixels[static_cast<std::size_t>(y) * kPhotoWidth + x] = 0xFF2050E0u;
                }
            }
        }
    }
    writer.write((g_dir / "authored" / "photo-changed.jpg").string(), photo);
}

double secondsOf(const std::string& folder, const std::string& pack, const levelmaker::MakeOptions& options) {
    fs::remove_all(g_dir / pack);
    const auto start = std::chrono::steady_clock::now();
    const auto report =
        levelmaker::LevelMaker::make((g_dir / folder).string(), (g_dir / pack).string(), options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (report.levels != 1) {
        std::fprintf(stderr, "bench_MakeChanges: the %s photo made no level\n", folder.c_str());
        for (const auto& refusal : report.refusals) {
            std::fprintf(stderr, "  refused %s\n", refusal.c_str());
        }
        std::abort();
    }
    return seconds;
}

void BM_MakeChanges(benchmark::State& state) {
    levelmaker::MakeOptions authored;
    authored.title = "bench";
    authored.reviewSheets = false;
    levelmaker::MakeOptions made = authored;
    made.makeChanges = levelmaker::changes::ChangeOptions{};
    made.makeChanges->seed = 7;
    double madeSum = 0;
    double authoredSum = 0;
    int n = 0;
    for (auto _ : state) {
        const double m = secondsOf("made", "made-pack", made);
        const double a = secondsOf("authored", "authored-pack", authored);
        madeSum += m;
        authoredSum += a;
        ++n;
        state.SetIterationTime(m);
    }
    g_ratio = authoredSum > 0 ? madeSum / authoredSum : 0;
    char detail[160];
    std::snprintf(detail, sizeof detail,
                  "%.2f s a made level against %.2f s an authored pair (%d x %d photo)", madeSum / n,
                  authoredSum / n, kPhotoWidth, kPhotoHeight);
    g_detail = detail;
}

BENCHMARK(BM_MakeChanges)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The asset root: --assets PATH, else <exe>/../assets.
std::string assetRoot(int& argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--assets") {
            std::string root = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j) {
                argv[j] = argv[j + 2];
            }
            argc -= 2;
            return root;
        }
    }
    return (fs::path(argv[0]).parent_path().parent_path() / "assets").string();
}

} // namespace

int main(int argc, char** argv) {
    const std::string assets = assetRoot(argc, argv);
    g_dir = fs::temp_directory_path() / ("spotdiff-bench-makechanges-" + std::to_string(::getpid()));
    writePhotos(assets);
    benchmark::Initialize(&argc, argv);
    gamebench::RatioReporter reporter({});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio make_changes: %.3f\nmake_changes: %s\n", g_ratio, g_detail.c_str());
    benchmark::Shutdown();
    fs::remove_all(g_dir);
    return 0;
}
