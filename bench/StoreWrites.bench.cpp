// The three store writes of one find (the level's star number and its two found-position lists, in one
// batch) through UserData and DataCenter, against the same three upserts made on a bare SQLite
// connection with the same settings. Prints the ratio of the two.
#include "RatioReporter.hpp"
#include "data/DataCenter.hpp"
#include "data/UserData.hpp"
#include "engine/Engine.hpp"
#include "engine/io/UserDefault.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

using spotdiff::data::DataCenter;
using spotdiff::data::UserData;
using spotdiff::data::ValueVector;

// The folder is made on the first call and kept in a function-local static, so both benchmarks and
// the clean-up in main get the same path. mkdtemp rewrites the six X characters in place, which is
// why the pattern is a mutable string.
std::filesystem::path& benchDir() {
    static std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "spotdiff-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return dir;
}

const ValueVector kXs = {-120.f, 35.f, 200.f, -8.f, 0.f};
const ValueVector kYs = {88.f, -140.f, 12.f, 230.f, -61.f};

void BM_FindThroughStore(benchmark::State& state) {
    // An engine has to be live before the store is used, and a second live one aborts. Being
    // local, this one is gone before the function is entered again.
    const stage::Engine engine;
    stage::io::UserDefault::setStoreDirectory((benchDir() / "store").string());
    DataCenter lists;
    DataCenter* dc = &lists;
    int stars = 0;
    for (auto _ : state) {
        // Declared inside the loop so that the batch ends with each iteration and its end is timed
        // too.
        stage::io::UserDefault::Batch batch;
        // Runs 1, 2, ... 7, 0, 1, so the number differs from the one written just before; the two
        // lists stay the same.
        UserData::setStarNum(12, ++stars % 8);
        dc->setValueVectorForKey(kXs, "user_pos_found_x_12");
        dc->setValueVectorForKey(kYs, "user_pos_found_y_12");
    }
}

// The file outlives a call, so a repeated run finds the table and its rows already there; IF NOT
// EXISTS and ON CONFLICT let it carry on.
void BM_BareUpserts(benchmark::State& state) {
    const std::string path = (benchDir() / "bare.sqlite").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS user_default(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO user_default(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &put, nullptr);
    // Encoded once, ahead of the loop, so the timed part holds only the binding and SQLite's own
    // work.
    const std::string xs = DataCenter::encode(kXs);
    const std::string ys = DataCenter::encode(kYs);
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so the text must stay alive
    // until the step is done.
    auto upsertText = [&](const char* key, const std::string& text) {
        sqlite3_bind_text(put, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(put, 2, "text", -1, SQLITE_STATIC);
        sqlite3_bind_text(put, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(put);
        sqlite3_reset(put);
    };
    int stars = 0;
    for (auto _ : state) {
        // One transaction around the three upserts means one commit per iteration instead of
        // three.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(put, 1, "user_data_level_stars_12", -1, SQLITE_STATIC);
        sqlite3_bind_text(put, 2, "integer", -1, SQLITE_STATIC);
        sqlite3_bind_int(put, 3, ++stars % 8);
        sqlite3_step(put);
        sqlite3_reset(put);
        upsertText("user_pos_found_x_12", xs);
        upsertText("user_pos_found_y_12", ys);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(put);
    sqlite3_close(db);
}

BENCHMARK(BM_FindThroughStore);
BENCHMARK(BM_BareUpserts);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    gamebench::RatioReporter reporter({{"StoreWrites", "BM_FindThroughStore", "BM_BareUpserts"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // With an error code, a failed removal neither throws nor changes the exit status.
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    return 0;
}
