// Fuzzes the reading of the saves: the first byte picks what the rest is.
//   0: rows of the SQLite store (key, type, value of any SQLite type, text that need not be UTF-8):
//      the store reads them, the game starts on them and plays to the menu, and the frame's merge
//      with the file (coins, the ranking) runs on whatever they held.
//   1: the page's one entry, as localStorage holds it: read, written and read again, it must give
//      the same values.
// Any bytes must give a game that runs, never a crash.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "games/registry.hpp"
#include "games/start.hpp"
#include "web/browser_entry.hpp"

namespace {

const games::Content& content() {
    static games::Content c = games::loadContent(games::defaultContentDir());
    return c;
}

// The next piece of the input: a length byte, then that many bytes.
std::string piece(const uint8_t*& p, const uint8_t* end) {
    if (p == end) return {};
    std::size_t n = std::min<std::size_t>(*p++, std::size_t(end - p));
    std::string s(reinterpret_cast<const char*>(p), n);
    p += n;
    return s;
}

void rows(const uint8_t* p, const uint8_t* end) {
    static const std::string file = "/tmp/bg-fuzz-saves-" + std::to_string(::getpid()) + ".sqlite";
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(file + ext);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &st, nullptr);
    static const char* keys[] = {"Moedas", "Mudo", "NomeRank0", "ScoreRank0", "NomeRank4", "ScoreRank4",
                                 "Crossword1", "WordSearch", "Level 0 Palavra 1", "NivelComplete2"};
    static const char* types[] = {"int", "float", "string", "blob"};
    for (int n = 0; p < end && n < 32; ++n) {
        const uint8_t pick = *p++;
        const std::string key = pick & 0x80 ? piece(p, end) : keys[pick % 10];
        const char* type = types[(pick >> 4) % 4];
        const int kind = p < end ? *p++ % 5 : 0;
        const std::string v = piece(p, end);
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, type, -1, SQLITE_STATIC);
        switch (kind) {
        case 0: sqlite3_bind_int64(st, 3, v.size() >= 8 ? *reinterpret_cast<const int64_t*>(v.data()) : std::atoll(v.c_str())); break;
        case 1: sqlite3_bind_double(st, 3, v.size() >= 8 ? *reinterpret_cast<const double*>(v.data()) : std::atof(v.c_str())); break;
        case 2: sqlite3_bind_text(st, 3, v.data(), int(v.size()), SQLITE_TRANSIENT); break;
        case 3: sqlite3_bind_blob(st, 3, v.data(), int(v.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(st, 3); break;
        }
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    eng::Log quiet;
    quiet.setEcho(false);
    eng::Engine engine;
    engine.log().setEcho(false);
    games::start(engine, content(), {.seed = 1, .echo = false, .prefs = eng::openSqlitePrefs(file, quiet)});
    for (int i = 0; i < 320; ++i) engine.frame();   // the start-up, then the menu with its ranking holder
    engine.loadNow("Quiz");
    for (int i = 0; i < 3; ++i) engine.frame();
}

void entry(const uint8_t* p, const uint8_t* end) {
    const std::string text(reinterpret_cast<const char*>(p), std::size_t(end - p));
    web::SavedEntry e, again;
    std::vector<std::string> problems;
    if (!web::decodeEntry(text, e, problems)) return;
    problems.clear();
    if (!web::decodeEntry(web::encodeEntry(e), again, problems) || !problems.empty() || again.values != e.values)
        std::abort();   // what is written must read back as it was
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] % 2 == 0) rows(data + 1, data + size);
    else entry(data + 1, data + size);
    return 0;
}
