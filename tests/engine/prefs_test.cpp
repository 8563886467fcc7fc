// The preference store: types, caching, per-frame commits and damaged or unwritable files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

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

// Runs `body` as an ordinary user: as root (who writes anywhere) in a child process that drops
// to "nobody", so that folder permissions apply.
void asUnprivileged(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user \"nobody\" to drop to";
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) _exit(3);
        const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
        const int before = result.total_part_count();
        body();
        bool failed = false;
        for (int i = before; i < result.total_part_count(); ++i) failed |= result.GetTestPartResult(i).failed();
        std::fflush(stdout);
        _exit(failed ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged run failed (status " << status << ")";
}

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
    asUnprivileged([] {
        TempDir d;
        eng::Log log;
        log.setEcho(false);
        fs::permissions(d.path, fs::perms::owner_read | fs::perms::owner_exec);
        auto p = eng::openSqlitePrefs(d.file("s.sqlite"), log);
        p->set("Moedas", int32_t(9));
        p->commit();
        EXPECT_EQ(p->getInt("Moedas"), 9);
        EXPECT_FALSE(log.take().empty());
    });
}

// A saves file in a folder that cannot be written is read, in whatever state another run left it;
// the game plays on with it in memory, and writes its changes once the folder can be written.
TEST(Prefs, ASaveInAReadOnlyFolderIsReadAndWrittenWhenTheFolderOpens) {
    enum Left { Closed, Killed, KilledIndexGone, RollbackJournal };
    for (Left left : {Closed, Killed, KilledIndexGone, RollbackJournal}) {
        asUnprivileged([left] {
            TempDir d;
            std::string f = d.file("s.sqlite");
            // Another run's saves, written by a process that closes the file or is killed.
            pid_t writer = fork();
            if (writer == 0) {
                sqlite3* db = nullptr;
                sqlite3_open(f.c_str(), &db);
                if (left != RollbackJournal) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
                sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                                 "INSERT INTO prefs VALUES ('Moedas', 'int', 500), ('NomeRank0', 'string', 'ANA')",
                             nullptr, nullptr, nullptr);
                if (left == Killed || left == KilledIndexGone) _exit(0);
                sqlite3_close(db);
                _exit(0);
            }
            waitpid(writer, nullptr, 0);
            if (left == KilledIndexGone) fs::remove(f + "-shm");
            fs::permissions(d.path, fs::perms::owner_read | fs::perms::owner_exec);
            double now = 0;
            eng::Log log;
            log.setEcho(false);
            auto p = eng::openSqlitePrefs(f, log, [&] { return now; });
            EXPECT_EQ(p->getInt("Moedas"), 500) << left;
            EXPECT_EQ(p->getString("NomeRank0"), "ANA") << left;
            p->set("Moedas", int32_t(510));
            p->commit();
            EXPECT_EQ(p->getInt("Moedas"), 510) << left;
            EXPECT_LE(log.take().size(), 1u) << left;   // a killed run's index files may still take writes
            fs::permissions(d.path, fs::perms::owner_all);
            now += 1.5;
            p->commit();
            EXPECT_EQ(p->dirty(), 0u) << left;
            p.reset();
            auto again = eng::openSqlitePrefs(f, log);
            EXPECT_EQ(again->getInt("Moedas"), 510) << left;
            EXPECT_EQ(again->getString("NomeRank0"), "ANA") << left;
        });
    }
}

// The file is locked when the game starts, so it plays from memory. When the file opens, its values
// are read before anything is written, and merged as a copy that never read it: a key with a rule
// merges by it, a setting stands, a change to a key the file holds gives way to the file's value,
// and a change to a key it does not hold is kept. Listeners hear of every value that changed.
TEST(Prefs, AStoreThatOpensLateIsReadBeforeItIsWritten) {
    TempDir d;
    eng::Log log;
    log.setEcho(false);
    std::string f = d.file("s.sqlite");
    {
        auto p = eng::openSqlitePrefs(f, log);
        p->set("Moedas", int32_t(42));
        p->set("NomeRank0", std::string("ANA"));
        p->set("Crossword3", int32_t(3));
        p->set("Mudo", int32_t(0));
    }
    sqlite3* other = nullptr;
    sqlite3_open(f.c_str(), &other);
    sqlite3_exec(other, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    double now = 0;
    auto p = eng::openSqlitePrefs(f, log, [&] { return now; });
    EXPECT_FALSE(p->loaded());
    EXPECT_EQ(p->getInt("Moedas"), 0);
    p->mergeKeys("sum", [](const std::string& k) { return k == "Moedas"; }, [](const eng::MergeCase& c) {
        auto n = [](const eng::PrefValues& m) { return m.count("Moedas") ? std::get<int32_t>(m.at("Moedas")) : 0; };
        EXPECT_FALSE(c.baseKnown);
        return eng::PrefValues{{"Moedas", n(c.stored) + n(c.mine) - n(c.base)}};
    });
    p->settingKey("Mudo");
    p->set("Moedas", int32_t(15));          // merged by its rule
    p->set("Mudo", int32_t(1));             // a setting: stands
    p->set("NomeRank0", std::string(""));   // the file's value stands
    p->set("Crossword3", int32_t(3));
    p->remove("Crossword3");                // the file's key stands
    p->set("Crossword1", int32_t(1));       // not in the file: kept
    std::map<std::string, eng::PrefChange> heard;
    eng::PrefsListener listener;
    p->onChange(listener, [&](eng::Prefs&, const std::map<std::string, eng::PrefChange>& before) { heard = before; });
    {
        eng::PrefsListener gone;   // a listener whose owner is gone is not called
        p->onChange(gone, [](eng::Prefs&, const std::map<std::string, eng::PrefChange>&) { FAIL(); });
    }
    p->commit();
    EXPECT_TRUE(heard.empty());   // still locked
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    p->commit();
    EXPECT_TRUE(heard.empty());   // not retried yet
    now += 1.5;
    p->commit();
    EXPECT_TRUE(p->loaded());
    EXPECT_EQ(p->dirty(), 0u);
    const std::map<std::string, eng::PrefChange> want{{"Moedas", int32_t(15)},
                                                      {"NomeRank0", std::string("")},
                                                      {"Crossword3", std::nullopt}};
    EXPECT_EQ(heard, want);
    EXPECT_EQ(p->getInt("Moedas"), 57);
    p.reset();
    auto again = eng::openSqlitePrefs(f, log);
    EXPECT_EQ(again->getInt("Moedas"), 57);
    EXPECT_EQ(again->getInt("Mudo"), 1);
    EXPECT_EQ(again->getString("NomeRank0"), "ANA");
    EXPECT_EQ(again->getInt("Crossword3"), 3);
    EXPECT_EQ(again->getInt("Crossword1"), 1);
    auto lines = log.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("open now"), std::string::npos) << lines.back();
}

// The file frees up less than a second before the game quits: the last write on the way out does
// not wait for the retry pacing, so nothing of the session is lost.
TEST(Prefs, TheWriteOnTheWayOutTriesOnceMoreWhateverThePacing) {
    TempDir d;
    eng::Log log;
    log.setEcho(false);
    std::string f = d.file("s.sqlite");
    { auto p = eng::openSqlitePrefs(f, log); p->set("a", int32_t(1)); }
    double now = 0;
    auto p = eng::openSqlitePrefs(f, log, [&] { return now; });
    sqlite3* other = nullptr;
    sqlite3_open(f.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    p->set("Moedas", int32_t(45));
    p->commit();
    EXPECT_EQ(p->dirty(), 1u);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    now += 0.2;
    p->commit();
    EXPECT_EQ(p->dirty(), 1u);   // paced: not tried yet
    p.reset();                   // the game quits
    EXPECT_EQ(eng::openSqlitePrefs(f, log)->getInt("Moedas"), 45);
}

// Damaged files moved aside one after another, however fast, each keep a name of their own.
TEST(Prefs, EveryDamagedFileMovedAsideIsKept) {
    TempDir d;
    eng::Log log;
    log.setEcho(false);
    std::string f = d.file("s.sqlite");
    for (char c : {'a', 'b', 'c'}) {
        std::ofstream(f, std::ios::binary) << std::string(4096, c) << "not a database";
        eng::openSqlitePrefs(f, log);
    }
    std::multiset<char> kept;
    for (auto& e : fs::directory_iterator(d.path)) {
        if (e.path().filename().string().find("s.sqlite.corrupt-") != 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        kept.insert(char(in.get()));
    }
    EXPECT_EQ(kept, (std::multiset<char>{'a', 'b', 'c'}));
}

}  // namespace
