// Two copies of the real game on one saves file, their steps interleaved in every order: each
// earns coins in the verse game and enters the quiz ranking, and neither loses what the other won.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/process.hpp"
#include "support/store_file.hpp"

namespace {

namespace fs = std::filesystem;

// The game's folder with a saves file seeded and read back as rows.
struct Saves : test::GameDir {
    Saves() : test::GameDir("two") {}
    void seed(const std::string& rows) { test::seedStore(store(), rows); }
    std::map<std::string, std::string> rows() const { return test::storedRows(store()); }
};

std::string send(test::Process& p, const std::string& script) {
    p.write(script + "echo --end--\n");
    return p.readUntil("--end--");
}

// A player's session in one copy, in three steps: the menu, a verse level won (+15 coins), a quiz
// round that enters the ranking under `name` after `rungs` right answers.
struct Player {
    std::string name, answer;
    int level, rungs;
    std::string out;
    void step(test::Process& p, int i) {
        if (i == 0) {
            out += send(p, "wait 5\n");
        } else if (i == 1) {
            std::string keys;
            for (char c : answer) keys += std::string("key ") + c + "\n";
            out += send(p, "tap SelectGame(3)\nwait 0.6\ntap grid/" + std::to_string(level) + "\nwait 0.2\n" + keys +
                               "wait 3.5\ntap Proximo\nwait 1.2\ntap TopBar/Voltar\nwait 0.5\n");
        } else {
            out += send(p, "tap SetPanel(2)\nwait 0.5\ntype nome " + name + "\ntap JogarQuiz\nwait 4\n");
            for (int rung = 0; rung < rungs; ++rung) {
                // The options come in a new order each time: the right one is the one reading "Certa".
                std::string right;
                for (const char* letter : {"A", "B", "C", "D"})
                    if (send(p, std::string("text Alternativas/") + letter + "\n").find("Certa") != std::string::npos)
                        right = letter;
                if (right.empty()) {
                    ADD_FAILURE() << name << ": no right answer on screen" << out;
                    return;
                }
                out += send(p, "tap Alternativas/" + right + "\nwait 3\ntap ProximoQuestao\nwait 4\n");
            }
            out += send(p, "tap Desistir\nwait 0.3\ntap painelParar/card/Desistir\nwait 3\ntap ProximoQuestao\nwait 1\n"
                           "tap Fechar\nwait 1\nexpect scene Menu\n");
        }
    }
};

void orders(int na, int nb, std::string& order, const std::function<void(const std::string&)>& f) {
    if (na == 0 && nb == 0) return f(order);
    if (na > 0) { order += 'A'; orders(na - 1, nb, order, f); order.pop_back(); }
    if (nb > 0) { order += 'B'; orders(na, nb - 1, order, f); order.pop_back(); }
}

TEST(TwoCopiesOfTheGame, NoInterleavingLosesCoinsOrARankingEntry) {
    Saves s;
    std::string order;
    int runs = 0;
    orders(3, 3, order, [&](const std::string& o) {
        s.seed("('Moedas', 'int', 100), ('NivelComplete1', 'int', 1)");
        Player a{"ANA", "DEUS", 0, 2}, b{"BIA", "AMOU", 1, 3};
        {
            test::Process pa(s.args()), pb(s.args());
            int next[2] = {0, 0};
            for (char who : o) {
                Player& pl = who == 'A' ? a : b;
                pl.step(who == 'A' ? pa : pb, next[who - 'A']++);
            }
            // Each copy shows what the other won, once it has looked at the file again.
            usleep(300 * 1000);
            for (test::Process* p : {&pa, &pb}) {
                std::string seen = send(*p, "frames 2\nexpect state moedas 130\nframes 1\ntext moedasTxt\n");
                EXPECT_EQ(seen, "130\n") << o;
            }
            pa.closeInput();
            pb.closeInput();
            EXPECT_EQ(pa.wait(), 0);
            EXPECT_EQ(pb.wait(), 0);
        }
        EXPECT_EQ(a.out.find("expect failed"), std::string::npos) << o << "\n" << a.out;
        EXPECT_EQ(b.out.find("expect failed"), std::string::npos) << o << "\n" << b.out;
        auto rows = s.rows();
        EXPECT_EQ(rows["Moedas"], "130") << o;
        EXPECT_EQ(rows.count("NivelComplete2"), 1u) << o;
        std::string names;
        for (int i = 0; i < 5; ++i) names += rows["NomeRank" + std::to_string(i)] + " ";
        EXPECT_NE(names.find("ANA"), std::string::npos) << o << ": " << names;
        EXPECT_NE(names.find("BIA"), std::string::npos) << o << ": " << names;
        ++runs;
    });
    EXPECT_EQ(runs, 20);
}

// A copy with a level list on show sees the level the other copy opened, and its coins.
TEST(TwoCopiesOfTheGame, TheLevelListOnShowOpensWhatTheOtherCopyWon) {
    Saves s;
    s.seed("('Moedas', 'int', 100), ('NivelComplete1', 'int', 1)");
    test::Process pa(s.args()), pb(s.args());
    EXPECT_EQ(send(pa, "wait 5\ntap SelectGame(3)\nwait 0.6\nexpect text grid/1 2\nexpect text grid/2 \"\"\n"), "");
    Player b{"BIA", "AMOU", 1, 0};
    b.step(pb, 0);
    b.step(pb, 1);
    usleep(300 * 1000);
    EXPECT_EQ(send(pa, "frames 2\nexpect text grid/2 3\nexpect state moedas 115\ntext moedasTxt\n"), "115\n");
    EXPECT_EQ(b.out.find("expect failed"), std::string::npos) << b.out;
}

}  // namespace
