// The letter-columns scene played through script runs on the fixture levels (PÃO and ARCA with 3
// boxes a column, LUZ with 4): the board, the word check and its success sequence, hints,
// coin counts, moving on and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/text.hpp"
#include "games/columns/game_manager.hpp"
#include "games/columns/rolvane.hpp"
#include "support/harness.hpp"

namespace {

using eng::Node;
using games::columns::GameManager;
using games::columns::Rolvane;

// The drag distances in solveLine are multiples of this, and a later test holds the columns' swipe
// limit to the same value.
constexpr int kBox = 150;  // a box of the board, gap included

struct Board {
    test::Harness h;
    Board(int level, int coins, uint64_t seed = 1) : h(test::fixture("columns/basic"), seed) {
        h.enter("TypeShift", level, coins);
        h.engine.audio().takePlayed();
        h.engine.log().take();
    }
    GameManager& gm() { return *h.engine.find<GameManager>(); }
    Node* row() { return h.node("parentScrolls"); }
    int page(int q) { return gm().rolvane(q)->BoxAtual; }
    std::string run(const std::string& script) {
        std::string out = h.run(script);
        EXPECT_EQ(h.exitCode(), 0) << out;
        return out;
    }
    std::vector<std::string> cues() { return h.engine.audio().takePlayed(); }
    int count(const std::string& cue) {
        auto c = cues();
        return int(std::count(c.begin(), c.end(), cue));
    }
    bool panel() { return h.node("painelCorreto")->animator->getBool("Win"); }
    // A slow drag (no flick) that brings column q's right box to the centre row; empty when it is there.
    std::string solveLine(int q) {
        int delta = gm().rules()->right(q) - page(q);
        if (delta == 0) return "";
        return "drag parentScrolls/" + std::to_string(q) + " 0 " + std::to_string(-delta * kBox) + " 0.6\n";
    }
    // Every column but 0, each left long enough for its own check to run, then column 0 (which
    // never starts right): the word is complete at the last release, and only that release's check
    // is still to come.
    std::string solveScript() {
        std::string s;
        for (int q = 1; q < gm().rules()->columns(); ++q)
            if (std::string l = solveLine(q); !l.empty()) s += l + "wait 0.8\n";
        return s + solveLine(0);
    }
    void untilPanel() {
        for (int i = 0; i < 600 && !panel(); ++i) h.frames(1);
        ASSERT_TRUE(panel());
    }
    // Plays the board to its level-passed panel.
    void win() {
        run("wait 1\n" + solveScript());
        untilPanel();
        h.frames(18);   // until it is fully open and takes presses
    }
    std::string letter(int q, int d) { return gm().box(q, d)->child(0)->label->text; }
};

TEST(ColumnsBoard, EachColumnHoldsItsLetterOnceAmongFillersThatNeverRepeat) {
    const std::vector<std::pair<std::u32string, int>> levels = {{U"PÃO", 3}, {U"ARCA", 3}, {U"LUZ", 4}};
    for (int level = 0; level < 3; ++level)
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            Board b(level, 0, seed);
            auto& [word, grid] = levels[std::size_t(level)];
            GameManager& gm = b.gm();
            ASSERT_EQ(gm.rules()->columns(), int(word.size()));
            ASSERT_EQ(int(b.row()->childCount()), gm.rules()->columns());
            std::set<std::string> fillers;
            int fillerCount = 0;
            for (int q = 0; q < gm.rules()->columns(); ++q) {
                EXPECT_EQ(gm.column(q)->name, std::to_string(q));
                Node* strip = gm.column(q)->scroll->content;
                ASSERT_EQ(int(strip->childCount()), grid);
                std::string mine = eng::text::toUtf8(word[std::size_t(q)]);
                EXPECT_EQ(b.letter(q, gm.rules()->right(q)), mine);
                for (int d = 0; d < grid; ++d) {
                    Node* box = gm.box(q, d);
                    EXPECT_EQ(box->name, std::to_string(d));
                    EXPECT_EQ(box->child(2)->shown, d == 0) << "the first-box mark";
                    EXPECT_EQ(box->child(1)->shown, d == grid - 1) << "the last-box mark";
                    if (d == gm.rules()->right(q)) continue;
                    std::string f = b.letter(q, d);
                    EXPECT_EQ(eng::text::toU32(f).size(), 1u);
                    EXPECT_EQ(word.find(eng::text::toU32(f)[0]), std::u32string::npos) << f << " is a letter of the word";
                    fillers.insert(f);
                    ++fillerCount;
                }
            }
            EXPECT_EQ(int(fillers.size()), fillerCount) << "a filler letter repeats (seed " << seed << ")";
            const std::vector<int>& order = gm.rules()->hintOrder();
            EXPECT_EQ(int(order.size()), gm.rules()->columns());
            EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), order.size());
        }
}

TEST(ColumnsBoard, EachColumnStartsOnItsStartingBoxAndColumnZeroNeverOnItsRightBox) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Board four(2, 0, seed);
        EXPECT_NE(four.page(0), four.gm().rules()->right(0)) << "seed " << seed;
        for (int q = 0; q < four.gm().rules()->columns(); ++q)
            EXPECT_EQ(four.page(q), four.gm().rules()->centreBoxes()[std::size_t(q)]) << "the column starts on its box";
    }
}

TEST(ColumnsBoard, TheCentreRowThatSpellsTheWordIsFoundAndTheBoardClosesAfterThePanel) {
    Board b(2, 10);
    b.run("wait 1\n" + b.solveScript());
    GameManager& gm = b.gm();
    EXPECT_EQ(gm.rules()->centreBoxes(), gm.rules()->rightBoxes());
    b.cues();
    // The check runs 0.7 s after the finger lifts.
    b.run("frames 41\n");
    EXPECT_EQ(b.count("Correct"), 0);
    b.run("frames 1\nexpect param acertou On 1\nexpect text PalavraTxt LUZ\n"
          "expect text HistoriaTxt História do nível três.\nexpect param painelCorreto Win false\n");
    EXPECT_FALSE(gm.rules()->playing());
    for (int q = 0; q < 3; ++q) {
        Node* box = gm.box(q, gm.rules()->right(q));
        EXPECT_EQ(box->image->color, gm.ColorCorrect);
        EXPECT_EQ(box->child(0)->label->color, eng::Color::white());
        EXPECT_EQ(box->child(0)->outline->color, gm.CorrectShadow);
        EXPECT_FALSE(gm.column(q)->scroll->enabled);
        EXPECT_FALSE(gm.rolvane(q)->enabled);
    }
    EXPECT_EQ(b.cues(), std::vector<std::string>{"Correct"});
    // Found: hints and drags do nothing.
    int right1 = gm.rules()->right(1);
    b.run("tap Hint\ndrag parentScrolls/1 0 -300 0.5\n");
    EXPECT_TRUE(b.cues().empty());
    EXPECT_EQ(b.h.gc().moedas, 10);
    EXPECT_EQ(b.page(1), right1);
    // The panel 2.3 s after the check, the columns gone 0.3 s after that.
    // 33 frames have passed since the check (the tap and the drag); 2.3 s is 138 frames.
    b.run("frames 104\nexpect param painelCorreto Win false\n");
    b.run("frames 1\nexpect param painelCorreto Win true\nexpect shown painelCorreto\nexpect shown Confets\n");
    EXPECT_EQ(b.cues(), std::vector<std::string>{"Pass"});
    EXPECT_EQ(b.row()->childCount(), 3u);
    b.run("wait 0.3\n");
    EXPECT_EQ(b.row()->childCount(), 0u);
    EXPECT_EQ(gm.rules()->phase(), games::columns::Phase::Passed);
    EXPECT_EQ(gm.rules()->hintsUsed(), 0);
}

TEST(ColumnsBoard, AWordCompletedInTheFirstSecondIsFoundOnlyAtAReleaseAfterIt) {
    Board b(0, 0);
    // Quick drags, all released (and checked) within the first second.
    std::string s;
    for (int q : {1, 2, 0}) {
        std::string l = b.solveLine(q);
        if (!l.empty()) l.replace(l.rfind(" 0.6"), 4, " 0.05");
        s += l;
    }
    b.run(s + "wait 1\n");
    EXPECT_EQ(b.gm().rules()->centreBoxes(), b.gm().rules()->rightBoxes());
    EXPECT_EQ(b.count("Correct"), 0);
    EXPECT_TRUE(b.gm().rules()->playing());
    // A small touch of any column, and its check finds the word.
    b.run("drag parentScrolls/2 0 20 0.1\nwait 0.7\n");
    EXPECT_EQ(b.count("Correct"), 1);
}

TEST(ColumnsBoard, TwoReleasesCloseTogetherRunTheSuccessSequenceOnce) {
    Board b(1, 0);
    // The extra touch ends about 0.1 s after the last solving release, so its check is already
    // pending when the first one finds the word.
    b.run("wait 1\n" + b.solveScript() + "drag parentScrolls/1 0 20 0.1\n");
    // Both checks have run by now; only the first found the word.
    b.run("wait 3\n");
    auto c = b.cues();
    EXPECT_EQ(std::count(c.begin(), c.end(), "Correct"), 1);
    EXPECT_EQ(std::count(c.begin(), c.end(), "Pass"), 1);
    b.run("expect param acertou On 1\n");
    b.run("wait 0.3\ntap painelCorreto/ProximoNivel\nwait 2\n");
    // A second run of the sequence would have its own delayed steps, which could fall on the new
    // board; a full set of three columns shows that none did.
    EXPECT_EQ(b.row()->childCount(), 3u) << "the next board (LUZ) is whole";
}

TEST(ColumnsBoard, MovingOnBeforeTheOldColumnsAreGoneBuildsTheNewBoardAlone) {
    Board b(0, 0);
    b.run("wait 1\n" + b.solveScript());
    b.untilPanel();
    EXPECT_EQ(b.row()->childCount(), 3u) << "the old columns are still there";
    // Sooner than a finger can (the panel takes presses once it is open): the operation itself.
    b.gm().ProximoNivel();
    b.h.frames(1);
    GameManager& gm = b.gm();
    ASSERT_EQ(b.row()->childCount(), 4u);
    b.run("wait 0.5\n");  // past the moment the old columns were due to go
    ASSERT_EQ(b.row()->childCount(), 4u);
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(gm.column(q)->name, std::to_string(q));
        EXPECT_EQ(gm.column(q)->scroll->content->childCount(), 3u);
        EXPECT_EQ(b.letter(q, gm.rules()->right(q)), std::string(1, "ARCA"[q]));
    }
    EXPECT_EQ(gm.rules()->rightBoxes().size(), 4u);
    // And it plays to the end.
    b.cues();
    b.win();
    EXPECT_EQ(b.count("Correct"), 1);
    b.run("expect text PalavraTxt ARCA\n");
}

TEST(ColumnsBoard, ALevelOutsideTheBankPlaysTheFirstLevel) {
    for (int level : {3, -1}) {
        test::Harness h(test::fixture("columns/basic"));
        h.enter("TypeShift", level, 0);
        auto log = h.engine.log().take();
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "TypeShift: level index " + std::to_string(level) +
                                " is outside the bank of 3 levels; playing level 0"),
                  log.end());
        EXPECT_EQ(h.gc().idNivel, 0);
        EXPECT_EQ(h.engine.find<GameManager>()->rules()->current()->palavra, "PÃO");
    }
}

TEST(ColumnsBoard, TheTopBarShowsLevelAndCoinsAndTheCoinsAreSavedEveryFrame) {
    Board b(1, 1234);
    // Index 1 is shown as level 2, and the label groups thousands with a dot while the saved value
    // stays a plain number. One frame saves the coins although nothing has changed them.
    b.run("frames 1\nexpect text NivelTxt Nível 2\nexpect text MoedasTxt 1.234\nexpect pref Moedas 1234\n"
          "expect text info Bom jogo!\n");
    b.run("tap Voltar\nexpect scene Menu\n");
    EXPECT_EQ(b.cues().front(), "Tap");
}

TEST(ColumnsBoard, TheCentreBoxOfEachColumnSitsOnTheMarkedRow) {
    Board b(2, 0);
    b.run("frames 1\n");
    eng::ScreenRect band = b.h.node("LinhaCentral")->screenRect();
    for (int q = 0; q < 3; ++q) {
        eng::ScreenRect r = b.gm().box(q, b.page(q))->screenRect();
        EXPECT_FLOAT_EQ(r.center().y, band.center().y);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, eng::kScreenW);
        EXPECT_GE(r.h, 140) << "a box is tall enough for a flick of more than 100 units and less than a box";
        EXPECT_GE(b.gm().box(q, 0)->child(0)->label->size, 28);
    }
    // Column q lies left of column q + 1.
    EXPECT_LT(b.gm().column(0)->screenRect().x, b.gm().column(1)->screenRect().x);
    // The limit is the distance from one box to the next, gap included, so it must follow any
    // change in the board's spacing.
    EXPECT_EQ(b.gm().rolvane(0)->_fastSwipeThresholdMaxLimit, kBox);
}

TEST(ColumnsBoard, AQuickFlickOnTheBoardMovesExactlyOneBox) {
    Board b(2, 0);  // 4 boxes a column
    b.run("wait 1\n");
    for (int q = 0; q < 3; ++q) {
        int from = b.page(q);
        // Indices run from 0 to 3, so a column on box 3 has to go down. The flick of 125 units
        // stays under the 150 of a box, and still has to move the column by one.
        bool up = from < 3;  // toward higher boxes when there is one
        b.run("drag parentScrolls/" + std::to_string(q) + " 0 " + (up ? "-125" : "125") + " 0.15\nwait 1.5\n");
        EXPECT_EQ(b.page(q), from + (up ? 1 : -1)) << "column " << q;
    }
}

// --- hints ---

struct HintCase {
    int coins;
    std::vector<std::string> cues;
    std::string toast;
    // The balance half a second after the tap, when the payment has been counted down.
    int coinsAfter;
    bool coloured;
};

TEST(ColumnsHints, AHintCostsFiveCoinsAndIsRefusedBelowFive) {
    const HintCase cases[] = {
        {5, {"Coins", "Remove"}, "-5 Moedas", 0, true},
        {4, {"Help"}, "Moedas insuficientes", 4, false},
        {1234, {"Coins", "Remove"}, "-5 Moedas", 1229, true},
    };
    for (const HintCase& c : cases) {
        Board b(1, c.coins);
        b.run("wait 1\ntap Hint\nexpect text info " + c.toast + "\n");
        EXPECT_EQ(b.cues(), c.cues) << c.coins;
        b.run("wait 0.5\n");
        EXPECT_EQ(b.h.gc().moedas, c.coinsAfter);
        b.run("expect pref Moedas " + std::to_string(c.coinsAfter) + "\n");
        GameManager& gm = b.gm();
        int col = gm.rules()->hintOrder()[0];
        EXPECT_EQ(gm.box(col, gm.rules()->right(col))->image->color == gm.DicaColor, c.coloured);
        EXPECT_EQ(gm.rules()->hintsUsed(), c.coloured ? 1 : 0);
    }
}

TEST(ColumnsHints, AFourLetterWordAllowsFourHintsOnFourColumns) {
    struct Case { int coins; std::string fifth; int after; };
    // The coin test comes before the hint count.
    for (const Case& c : {Case{100, "Você não pode mais pedir ajuda", 80}, Case{21, "Moedas insuficientes", 1}}) {
        Board b(1, c.coins);
        b.run("wait 1\n");
        GameManager& gm = b.gm();
        std::set<int> hinted;
        for (int i = 0; i < 4; ++i) {
            b.run("tap Hint\nwait 0.3\n");
            for (int q = 0; q < 4; ++q)
                if (gm.box(q, gm.rules()->right(q))->image->color == gm.DicaColor) hinted.insert(q);
            EXPECT_EQ(hinted.size(), std::size_t(i + 1)) << "each hint colours one more column";
            EXPECT_TRUE(hinted.count(gm.rules()->hintOrder()[std::size_t(i)])) << "hint " << i << " follows the hint order";
        }
        b.cues();
        b.run("tap Hint\nexpect text info " + c.fifth + "\nwait 0.5\n");
        EXPECT_EQ(b.cues(), std::vector<std::string>{"Help"});
        EXPECT_EQ(b.h.gc().moedas, c.after);
        EXPECT_EQ(gm.rules()->hintsUsed(), 4);
    }
}

TEST(ColumnsHints, AHintIsIgnoredSilentlyInTheFirstSecondAndCostsEvenOnARightColumn) {
    Board b(1, 20);
    b.run("wait 0.9\ntap Hint\nwait 0.3\n");
    EXPECT_TRUE(b.cues().empty());
    EXPECT_EQ(b.h.gc().moedas, 20);
    // Bring the first hinted column's right box to the middle, then ask for its hint.
    GameManager& gm = b.gm();
    b.run(b.solveLine(gm.rules()->hintOrder()[0]) + "wait 1\n");
    ASSERT_TRUE(gm.rules()->playing()) << "the word must not be complete yet for this case";
    b.cues();
    b.run("tap Hint\nwait 0.5\n");
    EXPECT_EQ(b.cues(), (std::vector<std::string>{"Coins", "Remove"}));
    EXPECT_EQ(b.h.gc().moedas, 15);
}

TEST(ColumnsHints, TheCoinLabelIsColouredWhileTheHintIsPaid) {
    Board b(1, 10);
    b.run("wait 1\ntap Hint\nframes 1\n");
    Node* coins = b.h.node("MoedasTxt");
    EXPECT_EQ(coins->label->color, b.gm().CoinDecrease);
    b.run("wait 0.5\n");
    EXPECT_EQ(coins->label->color, eng::Color::white());
    b.run("expect text MoedasTxt 5\n");
}

TEST(ColumnsHints, AHintIsPricedAgainstWhatARunningHintLeaves) {
    struct Case { int coins; int gap; int after; };
    // A second tap in the next frame, or while the first hint is still being paid.
    for (const Case& c : {Case{5, 1, 0}, Case{9, 6, 4}, Case{10, 6, 0}}) {
        Board b(1, c.coins);
        b.run("wait 1\ntap Hint\nframes " + std::to_string(c.gap - 1) + "\ntap Hint\nwait 1\n");
        const int granted = c.coins == 10 ? 2 : 1;
        EXPECT_EQ(b.gm().rules()->hintsUsed(), granted) << c.coins;
        EXPECT_EQ(b.count("Remove"), granted) << c.coins;
        EXPECT_EQ(b.h.gc().moedas, c.after) << c.coins;
    }
}

// --- moving on ---

// The level is won at the check: its key and its 15 coins then; the panel shows the bonus, and
// moving on only moves on.
TEST(ColumnsProgress, TheFindOpensTheNextLevelAndPaysFifteenAtOnceAndMovingOnOnlyMovesOn) {
    Board b(0, 7);
    b.run("wait 1\n" + b.solveScript());
    b.cues();
    b.run("wait 0.7\nexpect pref TypeShift1 1\nexpect nopref TypeShift2\nexpect text info +15 Moedas\n"
          "expect state idNivel 0\n");
    EXPECT_EQ(b.cues(), (std::vector<std::string>{"Coins", "Correct"}));
    b.run("wait 0.8\nexpect state moedas 22\nexpect pref Moedas 22\n");
    b.untilPanel();
    b.run("expect text painelCorreto/card/Bonus/Texto +15 Moedas\nexpect shown painelCorreto/card/Bonus\n");
    b.h.frames(18);
    b.cues();
    // A second press while the panel closes does not move on again.
    b.run("wait 0.3\ntap painelCorreto/ProximoNivel\n");
    b.h.tapWhere("painelCorreto/ProximoNivel");
    b.run("expect pref TypeShift1 1\nexpect nopref TypeShift2\nexpect state idNivel 1\n"
          "expect param painelCorreto Win false\nexpect text NivelTxt Nível 2\nexpect state moedas 22\n");
    // The second press went through the closing panel to the board below, which makes no sound.
    EXPECT_EQ(b.cues(), std::vector<std::string>{"Tap"});
    b.run("wait 0.5\ntap Hint\n");
    EXPECT_EQ(b.count("Remove"), 0) << "the new board takes no hint in its first second";
    b.run("wait 0.5\ntap Hint\n");
    EXPECT_EQ(b.count("Remove"), 1);
    b.run("wait 0.5\nexpect state moedas 17\n");
    EXPECT_EQ(b.gm().rules()->current()->palavra, "ARCA");
}

// Leaving at any moment after the find keeps the level and the whole bonus: by the back button,
// the back key, or Menu on the panel; the next visit's menu opens the level.
TEST(ColumnsProgress, LeavingAtAnyMomentOfTheWinKeepsTheLevelAndTheBonus) {
    struct Case {
        const char* what;
        const char* after;   // from the check's frame
    } cases[] = {
        {"back in the frame of the check", "tap Voltar\n"},
        {"back 0.8 s after the check", "wait 0.8\ntap Voltar\n"},
        {"the back key as the coins count", "wait 0.3\nkey back\n"},
        {"back just before the panel", "wait 2.2\ntap Voltar\n"},
        {"Menu on the open panel", "wait 2.7\ntap painelCorreto/Voltar\n"},
        {"the back key on the open panel", "wait 2.7\nkey back\n"},
    };
    for (const Case& c : cases) {
        Board b(1, 4);
        b.run("wait 1\n" + b.solveScript());
        // The last release's check is 0.7 s away: run up to its frame.
        for (int i = 0; i < 60 && b.gm().rules()->phase() == games::columns::Phase::Playing; ++i) b.h.frames(1);
        ASSERT_EQ(b.gm().rules()->phase(), games::columns::Phase::Found) << c.what;
        b.run(std::string(c.after) + "expect scene Menu\nexpect pref TypeShift2 2\nexpect state moedas 19\n"
              "expect pref Moedas 19\nwait 1\nexpect state moedas 19\n");
    }
}

TEST(ColumnsProgress, TheBonusReachesABalanceNearItsLimitAndStopsThere) {
    // Five below the top of a 32-bit int, so adding all 15 would overflow. The balance takes 5 and
    // stops at the maximum, while the toast still names the full bonus.
    const int32_t nearTop = std::numeric_limits<int32_t>::max() - 5;
    Board b(0, nearTop);
    b.win();
    b.run("tap painelCorreto/ProximoNivel\nexpect text info +15 Moedas\nwait 1\n");
    EXPECT_EQ(b.h.gc().moedas, std::numeric_limits<int32_t>::max());
}

TEST(ColumnsProgress, LeavingSettlesWhatIsCountedAndMenuOnThePanelMovesOnFirst) {
    // win plays the board to its panel before the script starts, and key is the progress entry
    // expected to hold 1, or null where the case does not look at one.
    struct Case { const char* what; int coins; bool win; const char* script; int after; const char* key; };
    const Case cases[] = {
        {"a hint being paid", 5, false, "wait 1\ntap Hint\nframes 3\ntap Voltar\n", 0, nullptr},
        {"a bonus being counted", 0, true, "tap painelCorreto/ProximoNivel\nframes 6\ntap Voltar\n", 15, "TypeShift1"},
        {"Menu on the level-passed panel", 0, true, "tap painelCorreto/Voltar\n", 15, "TypeShift1"},
    };
    for (const Case& c : cases) {
        Board b(0, c.coins);
        if (c.win) b.win();
        // The balance is checked on arrival and again a second later: leaving must settle the full
        // amount at once, and no leftover count may go on changing it in the menu.
        b.run(std::string(c.script) + "expect scene Menu\nexpect state moedas " + std::to_string(c.after) +
              "\nexpect pref Moedas " + std::to_string(c.after) + "\nwait 1\nexpect state moedas " +
              std::to_string(c.after) + "\n");
        if (c.key) b.run(std::string("expect pref ") + c.key + " 1\n");
    }
}

TEST(ColumnsProgress, AfterTheLastLevelTheAllDonePanelOpensWithoutBonusOrKey) {
    Board b(2, 3);
    b.win();
    b.cues();
    // The panel promises no coins the last level does not pay.
    b.run("expect state moedas 3\nexpect text painelCorreto/card/Bonus/Texto Último nível!\n");
    b.run("expect shown Confets\ntap painelCorreto/ProximoNivel\nexpect param painelAcabou Open true\n"
          "expect param painelCorreto Win false\nexpect nopref TypeShift3\nwait 1\nexpect state moedas 3\n"
          "expect state idNivel 2\nwait 2.9\nexpect shown Confets\nwait 0.1\nexpect hidden Confets\n");
    EXPECT_EQ(b.cues(), (std::vector<std::string>{"Tap", "Win"}));
    b.run("tap painelAcabou/Voltar\nexpect scene Menu\n");
}

}  // namespace
