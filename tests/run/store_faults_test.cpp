// The real game on a damaged, locked or full store: it starts, says once what it did, and plays on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/process.hpp"
#include "support/store_file.hpp"

namespace {

namespace fs = std::filesystem;

struct Dir {
    fs::path path = fs::temp_directory_path() / ("bg-store-" + std::to_string(::getpid()));
    Dir() { fs::remove_all(path); fs::create_directories(path); }
    ~Dir() { fs::remove_all(path); }
    std::string store() const { return (path / "saves.sqlite").string(); }
};

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// A store file holding the given rows ("('Moedas', 'int', 42), ...").
void seed(const Dir& d, const std::string& rows) { test::seedStore(d.store(), rows); }

// Every row of a store file, key -> value as text.
std::map<std::string, std::string> storedRows(const Dir& d) { return test::storedRows(d.store()); }

// Another program holding the store locked until release().
struct Lock {
    sqlite3* db = nullptr;
    bool held = false;
    explicit Lock(const Dir& d) {
        sqlite3_open(d.store().c_str(), &db);
        held = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void release() {
        if (held) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        held = false;
    }
    ~Lock() {
        release();
        sqlite3_close(db);
    }
};

// Runs a script interactively and returns its output up to the final marker.
std::string play(test::Process& p, const std::string& script) {
    p.write(script + "echo --end--\n");
    return p.readUntil("--end--");
}

TEST(StoreFaults, RandomBytesAreMovedAsideAndTheGamePlaysOn) {
    Dir d;
    std::ofstream(d.store(), std::ios::binary) << std::string(3000, '\x13') << "garbage";
    test::Process p({"--headless", "--prefs", d.store(), "--script", "-"});
    std::string out = play(p, "wait 5\nexpect scene Menu\ntap Mutar\nframes 2\nexpect pref Mudo 1\nlog\n");
    EXPECT_EQ(count(out, "moved it to"), 1) << out;
    EXPECT_EQ(out.find("expect failed"), std::string::npos) << out;
    p.closeInput();
    EXPECT_EQ(p.wait(), 0);
    bool aside = false;
    for (auto& e : fs::directory_iterator(d.path)) aside |= e.path().filename().string().find("corrupt-") != std::string::npos;
    EXPECT_TRUE(aside);
}

TEST(StoreFaults, AWrongTypeUnderAKnownKeyReadsAsMissing) {
    Dir d;
    seed(d, "('Moedas', 'string', 'muitas'), ('Mudo', 'int', 'x')");
    test::Process p({"--headless", "--prefs", d.store(), "--script", "-"});
    std::string out = play(p, "wait 5\nexpect state moedas 0\nexpect state mute false\nlog\n");
    EXPECT_EQ(out.find("expect failed"), std::string::npos) << out;
    EXPECT_EQ(count(out, "\"Moedas\""), 1) << out;
    EXPECT_EQ(count(out, "\"Mudo\""), 1) << out;
}

TEST(StoreFaults, ALockedStoreIsLeftAloneAndWrittenWhenItFreesUp) {
    Dir d;
    seed(d, "('Moedas', 'int', 42)");
    Lock other(d);
    ASSERT_TRUE(other.held);
    test::Process p({"--headless", "--prefs", d.store(), "--script", "-"});
    std::string out = play(p, "wait 5\ntap Mutar\nframes 3\ntap Mutar\nframes 3\ntap Mutar\nlog\n");
    EXPECT_EQ(count(out, "preference store"), 1) << out;
    EXPECT_EQ(count(out, "moved"), 0) << out;
    other.release();
    // The store retries about once a second of play; give it a few seconds of game time.
    sleep(1);
    play(p, "wait 3\n");
    p.closeInput();
    EXPECT_EQ(p.wait(), 0);
    auto rows = storedRows(d);
    EXPECT_EQ(rows["Mudo"], "1");
    EXPECT_EQ(rows["Moedas"], "42");  // nothing that was there is lost
}

// The saves cannot be read at start (another program holds them locked): the game plays from
// memory, the menu's ranking holder writes its empty table and the verse game its balance every
// frame. When the lock goes, the file's coins, mute setting and ranking come back into the game,
// and only what was played meanwhile is added to them.
TEST(StoreFaults, AStoreThatOpensLateKeepsWhatItHeldAndGainsWhatWasPlayed) {
    Dir d;
    seed(d, "('Moedas', 'int', 500), ('Mudo', 'int', 1), ('NomeRank0', 'string', 'ANA'), ('ScoreRank0', 'float', 1000000.0),"
            " ('NomeRank1', 'string', 'BIA'), ('ScoreRank1', 'float', 5000.0), ('NivelComplete1', 'int', 1),"
            " ('WordSearch', 'int', 4)");
    Lock other(d);
    ASSERT_TRUE(other.held);
    test::Process p({"--headless", "--prefs", d.store(), "--script", "-"});
    // The first verse level earns 15 coins; its answer is DEUS.
    std::string out = play(p, "wait 5\nexpect state moedas 0\ntap SelectGame(3)\nwait 0.6\ntap grid/0\nwait 0.2\n"
                              "key D\nkey E\nkey U\nkey S\nwait 3.5\ntap Proximo\nwait 3\nexpect state moedas 15\n");
    EXPECT_EQ(out.find("expect failed"), std::string::npos) << out;
    other.release();
    sleep(1);  // the store retries about once a second
    out = play(p, "wait 2\nexpect state moedas 515\nexpect state mute true\ntap TopBar/Voltar\nwait 1\n"
                  "expect state moedas 515\nlog\n");
    EXPECT_EQ(out.find("expect failed"), std::string::npos) << out;
    EXPECT_EQ(count(out, "open now"), 1) << out;
    p.closeInput();
    EXPECT_EQ(p.wait(), 0);
    auto rows = storedRows(d);
    const std::map<std::string, std::string> want{
        {"Moedas", "515"}, {"Mudo", "1"}, {"NomeRank0", "ANA"}, {"ScoreRank0", "1000000.0"}, {"NomeRank1", "BIA"},
        {"ScoreRank1", "5000.0"}, {"NivelComplete1", "1"}, {"WordSearch", "4"}};
    for (auto& [k, v] : want) EXPECT_EQ(rows[k], v) << k;
}

// A full disk: the game plays on from memory, says so once on screen in its own words and once in
// the log ("disco cheio"), and keeps nothing it could not write as if it were saved.
TEST(StoreFaults, AFullDiskKeepsTheGameGoingInMemoryAndSaysSoOnce) {
    Dir d;
    {
        test::Process first({"--headless", "--prefs", d.store(), "--script", "-"});
        play(first, "wait 5\ntap Mutar\nframes 2\n");
    }
    // A file-size limit makes every write past the store's present size fail, as a full disk does.
    test::Process p({"--headless", "--prefs", d.store(), "--script", "-"}, {}, "ulimit -f 64;");
    std::string script = "wait 5\n";
    for (int i = 0; i < 40; ++i) script += "type nome " + std::string(20, char('a' + i % 26)) + "\ntap Mutar\n";
    std::string out = play(p, script + "frames 1\ntext info/Message\nexpect scene Menu\nwait 3\ntap Mutar\nwait 3\nlog\n");
    EXPECT_EQ(out.find("expect failed"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("Não foi possível salvar; seu progresso está guardado até fechar o jogo\n", 0), 0u) << out;
    EXPECT_EQ(count(out, "cannot write (disco cheio)"), 1) << out;
    EXPECT_EQ(count(out, "disk I/O error"), 0) << out;
    EXPECT_EQ(count(out, "told the player"), 1) << out;
    EXPECT_EQ(count(out, "moved"), 0) << out;
    p.closeInput();
    EXPECT_EQ(p.wait(), 0);
}

}  // namespace
