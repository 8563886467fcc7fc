#pragma once
// The real game's saves file as the tests that run the game as a program see it: seeded with rows
// before a run, read back row by row after it, and a folder of the shipped content (with the test
// quiz bank, whose right answers read "Certa") for the runs to play on.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/harness.hpp"

namespace test {

// Makes `file` a fresh store holding `rows` ("('Moedas', 'int', 42), ..."; empty: no row), its
// journal files gone.
inline void seedStore(const std::string& file, const std::string& rows) {
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(file + ext);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string sql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";
    if (!rows.empty()) sql += "INSERT INTO prefs VALUES " + rows;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Every row of a store file, key -> value as text.
inline std::map<std::string, std::string> storedRows(const std::string& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A folder of its own (removed with it) holding the content the game plays and its saves file.
struct GameDir {
    std::filesystem::path dir;
    std::filesystem::path content;
    explicit GameDir(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / ("bg-" + name + "-" + std::to_string(::getpid()))),
          content(dir / "content") {
        namespace fs = std::filesystem;
        fs::remove_all(dir);
        fs::create_directories(content);
        for (auto& e : fs::directory_iterator(shippedContent()))
            if (e.path().extension() == ".json") fs::copy_file(e.path(), content / e.path().filename());
        fs::copy_file(fixture("quiz/quiz.json"), content / "quiz.json", fs::copy_options::overwrite_existing);
    }
    ~GameDir() { std::filesystem::remove_all(dir); }
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;
    std::string store() const { return (dir / "saves.sqlite").string(); }
    // The command line of a headless run on this folder, driven by its standard input.
    std::vector<std::string> args() const {
        return {"--headless", "--seed", "7", "--prefs", store(), "--content", content.string(), "--script", "-"};
    }
};

}  // namespace test
