// The top-five ranking: its order, who enters, the reset, the menu's ranking panel, and the table
// surviving a restart of the game on the real SQLite store.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/log.hpp"
#include "games/quiz/ranking_quiz.hpp"
#include "quiz_harness.hpp"

namespace {

namespace fs = std::filesystem;
using games::quiz::RankingQuiz;
using quiztest::QuizHarness;

struct Entry {
    std::string nome;
    float score;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Entry& e) { return o << e.nome << ":" << e.score; }

std::vector<Entry> stored(eng::Prefs& p) {
    std::vector<Entry> v;
    for (int i = 0; i < 5; ++i)
        v.push_back({p.getString("NomeRank" + std::to_string(i)), p.getFloat("ScoreRank" + std::to_string(i))});
    return v;
}

std::vector<Entry> held(const RankingQuiz& r) {
    std::vector<Entry> v;
    for (auto& e : r.Ranking) v.push_back({e.nome, e.score});
    return v;
}

// A menu scene with its ranking holder, over the quiz fixture.
struct MenuHarness : QuizHarness {
    using QuizHarness::QuizHarness;
    RankingQuiz& ranking() { return *engine.find<RankingQuiz>(); }
    void toMenu() { ok("wait 5\nexpect scene Menu\n"); }
    void openRanking() { ok("tap SetPanel(2)\nwait 0.5\ntap NomePanel/OpenRanking(true)\nwait 0.5\n"); }
    void set(const std::vector<Entry>& entries) {
        for (std::size_t i = 0; i < 5; ++i) ranking().Ranking[i] = {entries[i].nome, entries[i].score};
        ranking().Organize();
    }
    // A round that ends with a stop on rung 1: 500.
    void playRoundOf500(const std::string& nome) {
        start(nome);
        climbTo(1);
        ok(quiztest::kStop + "wait 2.8\ntap ProximoQuestao\nexpect text Premio 500\nwait 0.3\n");
    }
};

struct TempFile {
    fs::path path = fs::temp_directory_path() / ("bg-ranking-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)) + ".sqlite");
    ~TempFile() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix, ec);
    }
};

TEST(QuizRanking, OrganizeSortsStablyByScoreThenReverses) {
    MenuHarness h;
    h.toMenu();
    h.set({{"A", 500}, {"B", 1000}, {"C", 500}, {"D", 0}, {"E", 1000}});
    // Ascending and stable: D A C B E; reversed: among equal scores the later one comes first.
    const std::vector<Entry> expected{{"E", 1000}, {"B", 1000}, {"C", 500}, {"A", 500}, {"D", 0}};
    EXPECT_EQ(held(h.ranking()), expected);
    EXPECT_EQ(stored(h.engine.prefs()), expected);
    // Organizing again flips the entries that share a score.
    h.ranking().Organize();
    EXPECT_EQ(held(h.ranking()), (std::vector<Entry>{{"B", 1000}, {"E", 1000}, {"A", 500}, {"C", 500}, {"D", 0}}));
}

TEST(QuizRanking, WhoEntersTheTable) {
    MenuHarness h;
    h.toMenu();
    RankingQuiz& r = h.ranking();
    const std::vector<Entry> full{{"P", 5000}, {"Q", 4000}, {"R", 3000}, {"S", 2000}, {"T", 1000}};
    h.set(full);
    EXPECT_FALSE(r.offer("NOVO", 1000));  // equal to the fifth
    EXPECT_FALSE(r.offer("NOVO", 0));
    EXPECT_FALSE(r.offer("NOVO", std::nanf("")));
    EXPECT_EQ(stored(h.engine.prefs()), full);
    // Equal to a higher entry and above the fifth: directly above that entry.
    EXPECT_TRUE(r.offer("NOVO", 3000));
    EXPECT_EQ(stored(h.engine.prefs()),
              (std::vector<Entry>{{"P", 5000}, {"Q", 4000}, {"NOVO", 3000}, {"R", 3000}, {"S", 2000}}));
    // The same name may hold several rows.
    EXPECT_TRUE(r.offer("NOVO", 2500));
    EXPECT_EQ(held(r), (std::vector<Entry>{{"P", 5000}, {"Q", 4000}, {"R", 3000}, {"NOVO", 3000}, {"NOVO", 2500}}));
    EXPECT_EQ(stored(h.engine.prefs()), held(r));
}

TEST(QuizRanking, AFreshStoreGetsTheTenKeysAndABrokenScoreCountsAsEmpty) {
    auto prefs = std::make_unique<eng::MemoryPrefs>();
    prefs->set("NomeRank2", std::string("ZÉ"));
    prefs->set("ScoreRank2", std::nanf(""));
    prefs->set("NomeRank3", std::string("LIA"));
    prefs->set("ScoreRank3", 2000.f);
    MenuHarness h(1, std::move(prefs));
    h.toMenu();
    EXPECT_EQ(held(h.ranking()), (std::vector<Entry>{{"LIA", 2000}, {"", 0}, {"ZÉ", 0}, {"", 0}, {"", 0}}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(h.engine.prefs().has("NomeRank" + std::to_string(i)));
        EXPECT_TRUE(h.engine.prefs().has("ScoreRank" + std::to_string(i)));
    }
}

TEST(QuizRanking, TheEmptyPanelShowsTheHintAndNoReset) {
    MenuHarness h;
    h.toMenu();
    h.openRanking();
    h.ok("expect param Ranking Open true\nexpect param ShowBible Open false\nexpect shown InfoRank\n"
         "expect hidden ZerarRanking\n");
    for (int i = 0; i < 5; ++i) h.ok("expect hidden List/#" + std::to_string(i) + "\n");
    h.ok("tap OpenRanking(false)\nexpect param Ranking Open false\n");
}

// Closing the ranking goes back to where it was opened: the information panel or the name screen.
TEST(QuizRanking, ClosingThePanelReturnsToWhereItWasOpened) {
    struct Case {
        const char* open;    // the taps that open the ranking
        bool showBible;      // ShowBible is open again afterwards
    } cases[] = {
        {"tap SetPanel(2)\nwait 0.5\ntap NomePanel/OpenRanking(true)\n", false},
        {"tap OpenShow(true)\nwait 0.5\ntap ShowBible/card/OpenRanking(true)\n", true},
    };
    for (const Case& c : cases) {
        MenuHarness h;
        h.toMenu();
        h.ok(std::string(c.open) + "wait 0.5\nexpect param Ranking Open true\nexpect param ShowBible Open false\n"
             "tap OpenRanking(false)\nwait 0.5\nexpect hidden Ranking\n");
        h.ok(std::string("expect param ShowBible Open ") + (c.showBible ? "true" : "false") + "\n");
        if (!c.showBible) h.ok("expect param Screens idScreen 2\nexpect shown nome\n");
    }
}

TEST(QuizRanking, AFirstRoundOf500EntersAtTheTopAndShowsInThePanel) {
    MenuHarness h;
    h.playRoundOf500("ANA");
    h.ok("expect text info Você entrou no Top 5!\nexpect pref NomeRank0 ANA\n");
    EXPECT_EQ(h.engine.prefs().getFloat("ScoreRank0"), 500.f);
    h.ok("tap Fechar\nexpect scene Menu\n");
    h.openRanking();
    h.ok("expect shown List/#0\nexpect text List/#0/#0 ANA\nexpect text List/#0/#1 500\nexpect hidden List/#1\n"
         "expect hidden InfoRank\nexpect shown ZerarRanking\n");
}

TEST(QuizRanking, ThePanelWritesEachScoreAsThePrize) {
    MenuHarness h;
    h.toMenu();
    h.set({{"UM", 1000000}, {"DOIS", 2000}, {"TRES", 2500}, {"QUATRO", 750}, {"", 0}});
    h.openRanking();
    const char* rows[][2] = {{"UM", "1 MILHÃO"}, {"TRES", "2,5 MIL"}, {"DOIS", "2 MIL"}, {"QUATRO", "750"}};
    for (int i = 0; i < 4; ++i) {
        std::string row = "List/#" + std::to_string(i);
        h.ok("expect text " + row + "/#0 " + rows[i][0] + "\nexpect text " + row + "/#1 " + rows[i][1] + "\n");
    }
    h.ok("expect hidden List/#4\n");
}

TEST(QuizRanking, TheResetEmptiesTheTableAndTheNextPrizeEnters) {
    MenuHarness h;
    h.toMenu();
    h.set({{"A", 5000}, {"B", 4000}, {"C", 3000}, {"D", 2000}, {"E", 1000}});
    h.openRanking();
    h.run("cues");
    // The reset asks once before acting.
    EXPECT_EQ(h.run("tap ZerarRanking\nwait 0.3\ncues\nexpect param painelZerar Open true\n"), "Tap\n");
    EXPECT_EQ(h.run("tap painelZerar/card/ZerarRanking\ncues\ntext info\n"), "Tap\nRanking zerado\n");
    h.ok("expect shown InfoRank\nexpect hidden ZerarRanking\nexpect param Ranking Open true\n");
    for (int i = 0; i < 5; ++i) {
        std::string k = std::to_string(i);
        h.ok("expect hidden List/#" + k + "\nexpect nopref NomeRank" + k + "\nexpect nopref ScoreRank" + k + "\n");
    }
    EXPECT_EQ(held(h.ranking()), std::vector<Entry>(5, Entry{"", 0}));
    EXPECT_TRUE(h.ranking().offer("NOVO", 250));
    EXPECT_EQ(stored(h.engine.prefs())[0], (Entry{"NOVO", 250}));
}

TEST(QuizRanking, TheTableSurvivesARestartOfTheGame) {
    TempFile f;
    eng::Log log;
    log.setEcho(false);
    {
        MenuHarness h(1, eng::openSqlitePrefs(f.path.string(), log));
        h.playRoundOf500("ANA");
        h.ok("tap PlayAgain\n");
        h.playRoundOf500("BIA");  // the same score: the newer round ranks first
        EXPECT_EQ(stored(h.engine.prefs())[0], (Entry{"BIA", 500}));
    }
    {
        MenuHarness h(2, eng::openSqlitePrefs(f.path.string(), log));
        h.toMenu();
        h.openRanking();
        // Both are there; the menu's holder organized the table again when it started, which
        // turns over the entries that share a score.
        h.ok("expect text List/#0/#0 ANA\nexpect text List/#0/#1 500\nexpect text List/#1/#0 BIA\n"
             "expect text List/#1/#1 500\nexpect hidden List/#2\n");
        h.ok("tap ZerarRanking\nwait 0.3\ntap painelZerar/card/ZerarRanking\n");
    }
    {
        MenuHarness h(3, eng::openSqlitePrefs(f.path.string(), log));
        EXPECT_FALSE(h.engine.prefs().has("ScoreRank0"));  // the reset reached the file
        h.toMenu();
        h.openRanking();
        h.ok("expect shown InfoRank\nexpect hidden List/#0\nexpect pref ScoreRank0 0\n");
    }
}

// The saves are locked when the game starts; a round is played and enters the table in memory.
// When the file opens (the menu's holder alive), the file's entries and the round's are merged.
TEST(QuizRanking, AStoreThatOpensLateMergesItsTableWithTheRoundsPlayed) {
    TempFile f;
    eng::Log log;
    log.setEcho(false);
    {
        auto p = eng::openSqlitePrefs(f.path.string(), log);
        p->set("NomeRank0", std::string("ANA"));
        p->set("ScoreRank0", 1000000.f);
        p->set("NomeRank1", std::string("BIA"));
        p->set("ScoreRank1", 250.f);
    }
    sqlite3* other = nullptr;
    sqlite3_open(f.path.string().c_str(), &other);
    sqlite3_exec(other, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    double now = 0;
    MenuHarness h(1, eng::openSqlitePrefs(f.path.string(), log, [&] { return now; }));
    h.playRoundOf500("CAIO");
    h.ok("tap Fechar\nexpect scene Menu\n");
    EXPECT_EQ(held(h.ranking())[0], (Entry{"CAIO", 500}));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    now += 2;
    h.frames(1);
    const std::vector<Entry> merged{{"ANA", 1000000}, {"CAIO", 500}, {"BIA", 250}, {"", 0}, {"", 0}};
    EXPECT_EQ(held(h.ranking()), merged);
    EXPECT_EQ(stored(h.engine.prefs()), merged);
    h.openRanking();
    h.ok("expect text List/#0/#0 ANA\nexpect text List/#1/#0 CAIO\nexpect text List/#2/#0 BIA\nexpect hidden List/#3\n");
}

// A damaged stored name is cleaned when it is read, with one log line: cut to what the field takes,
// control characters (a line break would split the row) taken out, bytes that are not UTF-8 read
// as U+FFFD.
TEST(QuizRanking, ADamagedStoredNameIsCleanedOnceWithALogLine) {
    struct Case {
        std::string stored, held;
    };
    const Case cases[] = {
        {std::string(100000, 'A') + "É", std::string(games::quiz::kNameLength, 'A')},
        {"ANA\nBIA\t\x7f", "ANABIA"},
        {std::string("JO\xC3", 3) + "O", "JO\uFFFDO"},
    };
    for (const Case& c : cases) {
        auto prefs = std::make_unique<eng::MemoryPrefs>();
        prefs->set("NomeRank0", c.stored);
        prefs->set("ScoreRank0", 500.f);
        MenuHarness h(1, std::move(prefs));
        h.toMenu();
        h.ok("wait 1\n");
        EXPECT_EQ(held(h.ranking())[0], (Entry{c.held, 500})) << c.held;
        EXPECT_EQ(h.engine.prefs().getString("NomeRank0"), c.held);
        int lines = 0;
        for (const auto& l : h.engine.log().all()) lines += l.find("NomeRank0") != std::string::npos;
        EXPECT_EQ(lines, 1) << c.held;
    }
}

}  // namespace
