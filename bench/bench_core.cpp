// Costs of the frame path that are ours: the preference store (against a raw SQLite write in the
// same run) and loading and checking all content.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "games/registry.hpp"

namespace {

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
    int v = 0;
    int keys = int(st.range(0));
    int frames = 0;
    for (auto _ : st) {
        ++v;
        for (int k = 0; k < keys; ++k) p->set("k" + std::to_string(k), int32_t(v));
        p->commit();
        // The game checkpoints off the frame path (on scene changes); do the same, untimed.
        if (++frames % 500 == 0) {
            st.PauseTiming();
            p->idle();
            st.ResumeTiming();
        }
    }
    p.reset();
    cleanup(f);
}
BENCHMARK(BM_PrefsFrameWithChangedKeys)->Arg(1)->Arg(10);

void BM_RawSqliteInsertOrReplace(benchmark::State& st) {
    std::string f = tempFile("raw.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE t (key TEXT PRIMARY KEY, type TEXT, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES ('Moedas', 'int', ?1)", -1, &s, nullptr);
    int v = 0, frames = 0;
    for (auto _ : st) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_reset(s);
        sqlite3_bind_int(s, 1, ++v);
        sqlite3_step(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (++frames % 500 == 0) {
            st.PauseTiming();
            sqlite3_exec(db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
            st.ResumeTiming();
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    cleanup(f);
}
BENCHMARK(BM_RawSqliteInsertOrReplace);

void BM_LoadAndCheckAllContent(benchmark::State& st) {
    std::string dir = games::defaultContentDir();
    for (auto _ : st) {
        games::Content c = games::loadContent(dir);
        benchmark::DoNotOptimize(c.errors().size());
    }
}
BENCHMARK(BM_LoadAndCheckAllContent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
