// Costs of the frame path that are ours: the preference store (against a raw SQLite write in the
// same run) and loading and checking all content (against parsing the same files, nothing more).
//
// A store frame is the sets of one frame and its commit. As in the game, the WAL checkpoint is kept
// off the frame path: the game checkpoints on scene changes (Prefs::idle()), here every 500 frames,
// untimed. Each frame benchmark reports the median, 99th percentile and worst frame; the raw SQLite
// reference is measured the same way, and once more with SQLite's automatic checkpoint left on,
// which is what a frame would pay without that care.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "frame_stats.hpp"
#include "games/registry.hpp"

namespace {

// Frames of each store benchmark, and how often the checkpoint runs between them.
constexpr int kFrames = 20000;
constexpr int kCheckpointEvery = 500;

std::string tempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("bg-bench-") + std::to_string(::getpid()) + name)).string();
}

void cleanup(const std::string& f) {
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(f + ext);
}

void BM_PrefsUnchangedSet(benchmark::State& st) {
    eng::Log log;
    log.setEcho(false);
    std::string f = tempFile("unchanged.sqlite");
    auto p = eng::openSqlitePrefs(f, log);
    p->set("Moedas", int32_t(100));
    p->commit();
    for (auto _ : st) {
        p->set("Moedas", int32_t(100));
        benchmark::DoNotOptimize(p->dirty());
    }
    p.reset();
    cleanup(f);
}
BENCHMARK(BM_PrefsUnchangedSet);

void BM_PrefsFrameWithChangedKeys(benchmark::State& st) {
    eng::Log log;
    log.setEcho(false);
    std::string f = tempFile("frame.sqlite");
    auto p = eng::openSqlitePrefs(f, log);
    int keys = int(st.range(0));
    std::vector<std::string> names;
    for (int k = 0; k < keys; ++k) names.push_back("k" + std::to_string(k));
    bench::FrameTimes times("frame", kFrames);
    int v = 0;
    for (auto _ : st) {
        ++v;
        auto t0 = bench::Clock::now();
        for (const std::string& k : names) p->set(k, int32_t(v));
        p->commit();
        long long ns = bench::nsSince(t0, bench::Clock::now());
        times.add(ns);
        st.SetIterationTime(double(ns) / 1e9);
        if (v % kCheckpointEvery == 0) p->idle();   // a scene change: off the frame path, untimed
    }
    times.report(st);
    p.reset();
    cleanup(f);
}
BENCHMARK(BM_PrefsFrameWithChangedKeys)->Arg(1)->Arg(10)->Iterations(kFrames)->UseManualTime();

// One key, insert-or-replace in its own transaction, bound parameters, prepared once; WAL with
// synchronous=NORMAL like the store. `autoCheckpoint`: SQLite's own checkpoint every 1000 pages
// (its default) instead of one every kCheckpointEvery frames off the timed path.
void rawSqlite(benchmark::State& st, bool autoCheckpoint) {
    std::string f = tempFile(autoCheckpoint ? "raw-auto.sqlite" : "raw.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    if (!autoCheckpoint) sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE t (key TEXT PRIMARY KEY, type TEXT, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES (?1, 'int', ?2)", -1, &s, nullptr);
    bench::FrameTimes times("frame", kFrames);
    int v = 0;
    for (auto _ : st) {
        ++v;
        auto t0 = bench::Clock::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, "Moedas", -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 2, v);
        sqlite3_step(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        long long ns = bench::nsSince(t0, bench::Clock::now());
        times.add(ns);
        st.SetIterationTime(double(ns) / 1e9);
        if (!autoCheckpoint && v % kCheckpointEvery == 0)
            sqlite3_exec(db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    }
    times.report(st);
    sqlite3_finalize(s);
    sqlite3_close(db);
    cleanup(f);
}

void BM_RawSqliteInsertOrReplace(benchmark::State& st) { rawSqlite(st, false); }
BENCHMARK(BM_RawSqliteInsertOrReplace)->Iterations(kFrames)->UseManualTime();
void BM_RawSqliteAutoCheckpoint(benchmark::State& st) { rawSqlite(st, true); }
BENCHMARK(BM_RawSqliteAutoCheckpoint)->Iterations(kFrames)->UseManualTime();

void BM_LoadAndCheckAllContent(benchmark::State& st) {
    std::string dir = games::defaultContentDir();
    for (auto _ : st) {
        games::Content c = games::loadContent(dir);
        benchmark::DoNotOptimize(c.errors().size());
    }
}
BENCHMARK(BM_LoadAndCheckAllContent)->Unit(benchmark::kMillisecond);

// The reference: reading and parsing the same six files, without records or checks.
void BM_ParseContentFilesOnly(benchmark::State& st) {
    std::string dir = games::defaultContentDir();
    const char* files[] = {"quiz.json", "crossword.json", "wordsearch.json", "wordsearch_grids.json", "verses.json",
                           "columns.json"};
    for (auto _ : st) {
        std::size_t n = 0;
        for (const char* name : files) {
            std::ifstream in(dir + "/" + name);
            std::stringstream text;
            text << in.rdbuf();
            nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
            n += j.size();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ParseContentFilesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
