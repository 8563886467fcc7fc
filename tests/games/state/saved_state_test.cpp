// Two copies of the game on one saves file, as two stores on one SQLite file: whatever the order in
// which they read, change and write, nothing either earned or entered is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "games/quiz/ranking_quiz.hpp"
#include "games/state/saved_state.hpp"
#include "support/harness.hpp"

#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;
using games::quiz::rank;

struct Copies {
    fs::path dir = fs::temp_directory_path() / ("bg-copies-" + std::to_string(::getpid()));
    eng::Log log;
    double now = 0;
    std::unique_ptr<eng::Prefs> a, b;
    explicit Copies(const std::function<void(eng::Prefs&)>& seed) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.setEcho(false);
        {
            auto p = eng::openSqlitePrefs(file(), log);
            seed(*p);
        }
        a = open();
        b = open();
    }
    ~Copies() {
        a.reset();
        b.reset();
        fs::remove_all(dir);
    }
    std::string file() const { return (dir / "saves.sqlite").string(); }
    std::unique_ptr<eng::Prefs> open() {
        auto p = eng::openSqlitePrefs(file(), log, [this] { return now; });
        games::registerSavedMerges(*p);
        return p;
    }
    // A frame's end a while later: the copy writes what it changed, or looks for the other's writes.
    void commit(eng::Prefs& p) {
        now += 1;
        p.commit();
    }
};

// Every order of two copies' steps (each copy's own steps keep their order).
void interleavings(int na, int nb, std::vector<char>& order, const std::function<void(const std::vector<char>&)>& f) {
    if (na == 0 && nb == 0) return f(order);
    for (char who : {'A', 'B'}) {
        int& left = who == 'A' ? na : nb;
        if (left == 0) continue;
        --left;
        order.push_back(who);
        interleavings(na, nb, order, f);
        order.pop_back();
        ++left;
    }
}

std::string text(const std::vector<char>& order) { return std::string(order.begin(), order.end()); }

// The ranking as RankingQuiz leaves it: the entry offered goes in, the best five are written.
void enter(eng::Prefs& p, const std::string& nome, float score) {
    std::vector<rank> t = games::quiz::rankingEntries(p.values());
    t.push_back({nome, score});
    std::stable_sort(t.begin(), t.end(), [](const rank& x, const rank& y) { return x.score > y.score; });
    t.resize(5);
    for (int i = 0; i < 5; ++i) {
        p.set("NomeRank" + std::to_string(i), t[std::size_t(i)].nome);
        p.set("ScoreRank" + std::to_string(i), t[std::size_t(i)].score);
    }
}

std::string table(const eng::Prefs& p) {
    std::string out;
    for (const rank& r : games::quiz::rankingEntries(p.values()))
        if (r.score > 0) out += r.nome + " " + std::to_string(int(r.score)) + ", ";
    return out;
}

// From 100 coins, one copy earns 30 (a crossword level) and the other 15 (a verse level): each
// reads, earns and writes at its own pace.
TEST(TwoCopies, EveryInterleavingOfTwoCoinGainsKeepsBoth) {
    std::vector<char> order;
    int runs = 0;
    interleavings(3, 3, order, [&](const std::vector<char>& o) {
        Copies c([](eng::Prefs& p) { p.set("Moedas", int32_t(100)); });
        int step[2] = {0, 0};
        for (char who : o) {
            eng::Prefs& p = who == 'A' ? *c.a : *c.b;
            const int earned = who == 'A' ? 30 : 15;
            switch (step[who - 'A']++) {
            case 0: c.commit(p); break;                                          // an idle frame
            case 1: p.set("Moedas", p.getInt("Moedas") + earned); break;         // the level is won
            case 2: c.commit(p); break;                                          // its frame's end
            }
        }
        c.commit(*c.a);
        c.commit(*c.b);
        EXPECT_EQ(c.a->getInt("Moedas"), 145) << text(o);
        EXPECT_EQ(c.b->getInt("Moedas"), 145) << text(o);
        EXPECT_EQ(c.open()->getInt("Moedas"), 145) << text(o);
        ++runs;
    });
    EXPECT_EQ(runs, 20);
}

TEST(TwoCopies, EveryInterleavingOfTwoRankingChangesKeepsWhatBothDid) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, float>> before;
        std::function<void(eng::Prefs&)> a, b;
        std::string want;
        std::string wantSeen = "";   // when A read B's write before its own change, if that differs
    };
    const std::vector<Case> cases{
        {"two rounds enter", {{"VELHO", 500}}, [](eng::Prefs& p) { enter(p, "ANA", 1000); },
         [](eng::Prefs& p) { enter(p, "BIA", 400); }, "ANA 1000, VELHO 500, BIA 400, "},
        {"the same name and prize twice", {}, [](eng::Prefs& p) { enter(p, "ANA", 1000); },
         [](eng::Prefs& p) { enter(p, "ANA", 1000); }, "ANA 1000, ANA 1000, "},
        {"a full table keeps the best five",
         {{"V1", 900}, {"V2", 800}, {"V3", 700}, {"V4", 600}},
         [](eng::Prefs& p) { enter(p, "ANA", 500); }, [](eng::Prefs& p) { enter(p, "BIA", 1000); },
         "BIA 1000, V1 900, V2 800, V3 700, V4 600, "},
        {"a reset keeps the other copy's new entry", {{"VELHO", 500}},
         [](eng::Prefs& p) {
             for (int i = 0; i < 5; ++i) {
                 p.remove("NomeRank" + std::to_string(i));
                 p.remove("ScoreRank" + std::to_string(i));
             }
         },
         [](eng::Prefs& p) { enter(p, "BIA", 400); }, "BIA 400, ", "-"},
    };
    for (const Case& k : cases) {
        std::vector<char> order;
        interleavings(3, 3, order, [&](const std::vector<char>& o) {
            Copies c([&](eng::Prefs& p) {
                for (auto& [n, s] : k.before) enter(p, n, s);
            });
            int step[2] = {0, 0};
            for (char who : o) {
                eng::Prefs& p = who == 'A' ? *c.a : *c.b;
                switch (step[who - 'A']++) {
                case 0: c.commit(p); break;
                case 1: (who == 'A' ? k.a : k.b)(p); break;
                case 2: c.commit(p); break;
                }
            }
            c.commit(*c.a);
            c.commit(*c.b);
            // B's write (its third step) came before A's first look, so A's player saw it.
            const std::string t = text(o);
            const bool seen = t.find("BBB") == 0;
            std::string want = seen && !k.wantSeen.empty() ? k.wantSeen : k.want;
            if (want == "-") want = "";
            EXPECT_EQ(table(*c.open()), want) << k.name << ", " << t;
            EXPECT_EQ(table(*c.a), want) << k.name << ", " << t;
            EXPECT_EQ(table(*c.b), want) << k.name << ", " << t;
        });
    }
}

// Levels opened and words solved in either copy stay; a setting is the last one pressed; each copy
// hears of what the other wrote.
TEST(TwoCopies, LevelsUniteSettingsFollowTheLastPressAndEachCopyHearsTheOther) {
    Copies c([](eng::Prefs& p) { p.set("Mudo", int32_t(0)); });
    std::map<std::string, eng::PrefChange> heard;
    eng::PrefsListener listener;
    c.a->onChange(listener, [&](eng::Prefs&, const std::map<std::string, eng::PrefChange>& before) {
        heard.insert(before.begin(), before.end());
    });
    c.a->set("Crossword1", int32_t(1));
    c.a->set("Level 1 Palavra 0", int32_t(0));
    c.a->set("Mudo", int32_t(1));
    c.b->set("Crossword1", int32_t(1));
    c.b->set("Crossword2", int32_t(2));
    c.b->set("Mudo", int32_t(1));
    c.commit(*c.b);
    c.b->set("Mudo", int32_t(0));
    c.commit(*c.b);
    c.commit(*c.a);   // A's press came last
    c.commit(*c.b);
    for (eng::Prefs* p : {c.a.get(), c.b.get()}) {
        EXPECT_TRUE(p->has("Crossword1") && p->has("Crossword2") && p->has("Level 1 Palavra 0"));
        EXPECT_EQ(p->getInt("Mudo"), 1);
    }
    EXPECT_TRUE(heard.count("Crossword2"));
    EXPECT_FALSE(heard.count("Mudo"));   // its own press, written over the other's
}

// Damaged stored values are cleaned when they are read, each with one log line: a negative
// balance starts at 0, text that is not UTF-8 reads with U+FFFD, a level index outside its game
// starts the game at its first level.
TEST(SavedValues, DamagedValuesAreCleanedWhenReadWithOneLogLineEach) {
    const fs::path dir = fs::temp_directory_path() / ("bg-damaged-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "saves.sqlite").string();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                     "INSERT INTO prefs VALUES ('Moedas', 'int', -50), ('NomeRank0', 'string', CAST(X'414EFF41' AS TEXT)),"
                     " ('ScoreRank0', 'float', 500.0), ('WordSearch', 'int', 99)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        eng::Log quiet;
        quiet.setEcho(false);
        test::Harness h(test::fixture("none"), 1, eng::openSqlitePrefs(file, quiet));
        h.engine.log().setEcho(false);
        EXPECT_EQ(h.run("wait 5\nexpect state moedas 0\nwait 1\nexpect state moedas 0\n"), "");
        EXPECT_EQ(h.engine.prefs().getString("NomeRank0"), "AN\uFFFDA");
        EXPECT_EQ(games::savedLevel(h.engine.prefs(), h.engine.log(), "WordSearch", 57), 0);
        EXPECT_EQ(games::savedLevel(h.engine.prefs(), h.engine.log(), "WordSearch", 57), 0);
        auto lines = [&](const std::string& what) {
            int n = 0;
            for (const auto& l : h.engine.log().all()) n += l.find(what) != std::string::npos;
            for (const auto& l : quiet.all()) n += l.find(what) != std::string::npos;
            return n;
        };
        EXPECT_EQ(lines("\"Moedas\" holds -50"), 1);
        EXPECT_EQ(lines("not UTF-8"), 1);
        EXPECT_EQ(lines("\"WordSearch\" holds level 99"), 1);
    }
    // In range, or missing: no word.
    eng::MemoryPrefs p;
    eng::Log log;
    log.setEcho(false);
    p.set("WordSearch", int32_t(8));
    EXPECT_EQ(games::savedLevel(p, log, "WordSearch", 57), 8);
    EXPECT_EQ(games::savedLevel(p, log, "Nothing", 57), 0);
    p.set("WordSearch", int32_t(-1));
    EXPECT_EQ(games::savedLevel(p, log, "WordSearch", 57), 0);
    EXPECT_EQ(log.all().size(), 1u);
    fs::remove_all(dir);
}

}  // namespace
