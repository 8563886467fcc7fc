// The preference store: types, caching, per-frame commits and damaged or unwritable files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.hpp"
#include "engine/prefs.hpp"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("bg-prefs-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    std::string file(const char* n) const { return (path / n).string(); }
};

int rowCount(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

TEST(Prefs, EveryTypeSurvivesAReopenAndAWrongTypeReadsAsMissing) {
    TempDir d;
    eng::Log log;
    log.setEcho(false);
    {
        auto p = eng::openSqlitePrefs(d.file("s.sqlite"), log);
        p->set("Moedas", int32_t(1234));
        p->set("ScoreRank0", 2500.5f);
        p->set("NomeRank0", std::string("JOÃO \"o\" 'x'; DROP TABLE prefs;--"));
        p->set("gone", int32_t(1));
        p->commit();
        p->remove("gone");
        p->commit();
    }
    auto p = eng::openSqlitePrefs(d.file("s.sqlite"), log);
    EXPECT_EQ(p->getInt("Moedas"), 1234);
    EXPECT_EQ(p->getFloat("ScoreRank0"), 2500.5f);
    EXPECT_EQ(p->getString("NomeRank0"), "JOÃO \"o\" 'x'; DROP TABLE prefs;--");
    EXPECT_FALSE(p->has("gone"));
    EXPECT_EQ(p->getInt("NomeRank0"), 0);
    EXPECT_EQ(p->getString("Moedas"), "");
    EXPECT_EQ(p->getInt("missing"), 0);
}

TEST(Prefs, AnUnchangedSetWritesNothingAndAFrameCommitsOnce) {
    eng::MemoryPrefs p;
    p.set("Moedas", int32_t(5));
    EXPECT_EQ(p.dirty(), 1u);
    p.commit();
    p.set("Moedas", int32_t(5));
    EXPECT_EQ(p.dirty(), 0u);
    p.set("Moedas", 5.f);  // another type is a change
    EXPECT_EQ(p.dirty(), 1u);
}

TEST(Prefs, ADamagedFileIsMovedAsideAndAFreshStoreStarted) {
    for (const char* kind : {"random", "truncated"}) {
        TempDir d;
        eng::Log log;
        log.setEcho(false);
        std::string f = d.file("s.sqlite");
        if (std::string(kind) == "random") {
            std::ofstream(f, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
        } else {
            {
                auto p = eng::openSqlitePrefs(f, log);
                for (int i = 0; i < 200; ++i) p->set("k" + std::to_string(i), std::string(100, 'x'));
                p->commit();
            }
            fs::resize_file(f, 1500);
        }
        auto p = eng::openSqlitePrefs(f, log);
        p->set("Moedas", int32_t(3));
        p->commit();
        EXPECT_EQ(p->getInt("Moedas"), 3) << kind;
        bool movedAside = false;
        for (auto& e : fs::directory_iterator(d.path))
            if (e.path().filename().string().find("s.sqlite.corrupt-") == 0) movedAside = true;
        EXPECT_TRUE(movedAside) << kind;
        auto lines = log.take();
        ASSERT_FALSE(lines.empty()) << kind;
        EXPECT_NE(lines.back().find("moved it to"), std::string::npos) << lines.back();
        EXPECT_EQ(rowCount(f), 1) << kind;
    }
}

TEST(Prefs, ALockedStoreIsNotMovedAndIsWrittenWhenItFreesUp) {
    TempDir d;
    eng::Log log;
    log.setEcho(false);
    std::string f = d.file("s.sqlite");
    { auto p = eng::openSqlitePrefs(f, log); p->set("a", int32_t(1)); p->commit(); }
    auto p = eng::openSqlitePrefs(f, log);
    sqlite3* other = nullptr;
    sqlite3_open(f.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    p->set("Moedas", int32_t(7));
    p->commit();
    EXPECT_EQ(p->getInt("Moedas"), 7);  // the game goes on in memory
    EXPECT_EQ(p->dirty(), 1u);
    auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot write"), std::string::npos);
    p->set("Moedas", int32_t(8));
    p->commit();
    EXPECT_TRUE(log.take().empty());  // said once
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    sleep(1);  // the store retries about once a second
    p->commit();
    EXPECT_EQ(p->dirty(), 0u);
    EXPECT_EQ(rowCount(f), 2);
    for (auto& e : fs::directory_iterator(d.path)) EXPECT_EQ(e.path().string().find("corrupt"), std::string::npos);
}

TEST(Prefs, AReadOnlyFolderKeepsTheGameGoingInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    TempDir d;
    eng::Log log;
    log.setEcho(false);
    fs::permissions(d.path, fs::perms::owner_read | fs::perms::owner_exec);
    auto p = eng::openSqlitePrefs(d.file("s.sqlite"), log);
    p->set("Moedas", int32_t(9));
    p->commit();
    EXPECT_EQ(p->getInt("Moedas"), 9);
    EXPECT_FALSE(log.take().empty());
}

}  // namespace
