// The word-search scene driven through the headless engine on the fixture bank (three levels:
// TREVAS along row 3 of a fully lettered 7 x 7 board, PÃO down column 4 of a 7 x 7 board, SOL along
// the bottom row of an 8 x 8 board): the panels, the cells painted from the rules, the pictures of
// a found and a wrong word, and the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "games/common/ui.hpp"
#include "games/wordsearch/box_search.hpp"
#include "games/wordsearch/my_word_search.hpp"
#include "games/wordsearch/wordsearch_scene.hpp"
#include "support/harness.hpp"

namespace {

using games::wordsearch::BoxSearch;
using games::wordsearch::MyWordSearch;
using games::wordsearch::Phase;
namespace color = games::ui::color;

struct WordSearch : test::Harness {
    // Opens at `level` through its saved key; another game's level index is left elsewhere.
    explicit WordSearch(int level = 0) : test::Harness(test::fixture("wordsearch")) {
        if (level != 0) engine.prefs().set("WordSearch", int32_t(level));
        enter("WordSearch", 7);
    }
    MyWordSearch& ws() { return *engine.find<MyWordSearch>(); }
    const games::wordsearch::WordSearchRules& rules() { return *ws().rules(); }
    bool playing() { return rules().phase() == Phase::Playing; }
    eng::Node& grid() { return *node("grid"); }
    eng::Node& cell(int i) { return *node("grid/" + std::to_string(i)); }
    BoxSearch& box(int i) { return *cell(i).get<BoxSearch>(); }
    // Waits for the board, starts play and lets the story panel close.
    void play() { run("wait 0.5\ntap Jogar\nwait 0.3\ncues\n"); }
    // Press on the first cell, enter the others while held; no release.
    std::string touch(const std::vector<int>& cells) {
        std::string s = "down grid/" + std::to_string(cells.at(0)) + "\n";
        for (std::size_t k = 1; k < cells.size(); ++k) s += "enter grid/" + std::to_string(cells[k]) + "\n";
        return run(s);
    }
    std::vector<int> selected() { return rules().selection(); }
    eng::Color colorOf(int i) { return cell(i).image->color; }
};

TEST(WordSearch, TheStoryPanelShowsTheUpperCasedVerseWithEveryOccurrenceOfTheWordHighlighted) {
    WordSearch h;
    EXPECT_EQ(h.run("expect param painelHistoria Open true\ntext historiaTxt\ntext referenciasTxt\n"),
              "E A LUZ BRILHA NAS <color=#FD1E54>TREVAS</color>; E AS <color=#FD1E54>TREVAS</color> NÃO A "
              "COMPREENDERAM.\nJoão 1:5\n");
    EXPECT_TRUE(h.node("historiaTxt")->label->rich);
    EXPECT_EQ(h.node("painelHistoria/card/Credito")->text(), "Bíblia Livre (BLIVRE) — CC BY 4.0");
    EXPECT_EQ(h.grid().childCount(), 0u);  // the board comes 0.5 s later
    EXPECT_TRUE(h.playing());
    h.run("wait 0.5");
    EXPECT_EQ(h.grid().childCount(), 49u);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, TheBoardHasItsCellsNamedByIndexWithFillersFromTheWordsOwnLetters) {
    WordSearch h(1);
    h.run("wait 0.5");
    eng::Node& g = h.grid();
    ASSERT_EQ(g.childCount(), 49u);
    EXPECT_EQ(g.grid->cellSize.x, 90.f);
    EXPECT_EQ(g.grid->columns, 7);
    const std::set<std::string> own{"P", "Ã", "O"};
    for (int i = 0; i < 49; ++i) {
        EXPECT_EQ(g.child(std::size_t(i))->name, std::to_string(i));
        EXPECT_EQ(h.box(i).cell, i);
        EXPECT_EQ(h.rules().letter(i), h.cell(i).text());
        EXPECT_TRUE(own.count(h.cell(i).text())) << i << ": " << h.cell(i).text();
    }
    EXPECT_EQ(h.cell(11).text() + h.cell(18).text() + h.cell(25).text(), "PÃO");
    // The square board spans the same width on screen, whatever its cell size, row by row.
    eng::ScreenRect first = h.cell(0).screenRect(), last = h.cell(48).screenRect();
    EXPECT_NEAR(last.x + last.w - first.x, 672.f, 0.5f);
    EXPECT_NEAR(last.y + last.h - first.y, 672.f, 0.5f);
    EXPECT_NEAR(h.cell(7).screenRect().x, first.x, 0.01f);
    EXPECT_GE(first.x, 0.f);
    EXPECT_LE(last.y + last.h, 1280.f);
}

TEST(WordSearch, StartingPlayNamesTheWordAndSaysBomJogoOnlyTheFirstTime) {
    WordSearch h;
    EXPECT_EQ(h.run("wait 0.5\ntap Jogar\ncues\nexpect text palavras TREVAS\nexpect param painelHistoria Open false\n"
                    "expect text info/Message Bom jogo!\nexpect hidden Confets\n"),
              "Tap\n");
    EXPECT_EQ(h.node("info")->animator->triggerCount("Info"), 1);
    EXPECT_FALSE(h.ws().FirstLevel);
    h.run("wait 0.3");
    // Calls the method directly, since the panel with the button is closed by now. The trigger
    // count has to stay at 1.
    h.ws().Jogar();  // later starts of play in the same visit say nothing
    EXPECT_EQ(h.node("info")->animator->triggerCount("Info"), 1);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, DraggingTheWordInOrderFindsItAndMovesOnOnce) {
    WordSearch h;
    h.play();
    EXPECT_EQ(h.touch({22, 23, 24, 25, 26, 27}), "");
    EXPECT_EQ(h.rules().digit(), "TREVAS");
    for (int i = 22; i <= 27; ++i) EXPECT_EQ(h.colorOf(i), color::gold) << i;
    // Found at the release, and the level reached saved in that frame.
    EXPECT_EQ(h.run("up\ncues\nexpect shown Confets\nexpect pref WordSearch 1\n"),
              "Tap\nTap\nTap\nTap\nTap\nTap\nCorrect\n");
    EXPECT_EQ(h.rules().phase(), Phase::Found);
    EXPECT_EQ(h.node("Certo")->animator->triggerCount("On"), 1);
    for (int i = 22; i <= 27; ++i) EXPECT_EQ(h.colorOf(i), color::gold) << i << ": green only after a pause";
    h.run("wait 0.5");
    for (int i = 0; i < 49; ++i) {
        bool inWord = i >= 22 && i <= 27;
        EXPECT_EQ(h.colorOf(i), inWord ? color::green : eng::Color::white()) << i;
        EXPECT_EQ(h.cell(i).child(0)->label->color, inWord ? eng::Color::white() : color::ink) << i;
    }
    // A tap now is no second find: it makes no sound, and the level goes up once.
    EXPECT_EQ(h.run("tap grid/0\ncues\n"), "");
    EXPECT_EQ(h.run("wait 2\ncues\nexpect state idNivel 1\nexpect pref WordSearch 1\n"
                    "expect param painelHistoria Open true\nexpect text palavras \"\"\nexpect shown Confets\n"
                    "text historiaTxt\ntext referenciasTxt\n"),
              "Pass\nE QUEM HÁ DENTRE VÓS QUE, SE SEU FILHO PEDIR <color=#FD1E54>PÃO</color>, LHE DARÁ UMA "
              "PEDRA?\nMateus 7:9\n");
    EXPECT_TRUE(h.playing());
    EXPECT_TRUE(h.selected().empty());
    EXPECT_EQ(h.run("wait 3\ncues\nexpect state idNivel 1\ntap Jogar\ncues\n"
                    "expect text palavras PÃO\nexpect hidden Confets\ntext NivelTxt\n"),
              "Tap\nNível 2\n");
    EXPECT_EQ(h.grid().childCount(), 49u);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, AWrongWordFlashesRedForASecondAndTheBoardClears) {
    WordSearch h;
    h.play();
    h.touch({27, 26, 25, 24, 23, 22});
    EXPECT_EQ(h.rules().digit(), "SAVERT");
    EXPECT_EQ(h.run("up\ncues\n"), "Tap\nTap\nTap\nTap\nTap\nTap\nError\n");
    EXPECT_EQ(h.rules().phase(), Phase::Wrong);
    for (int i = 22; i <= 27; ++i) EXPECT_EQ(h.colorOf(i), color::red) << i;
    EXPECT_EQ(h.node("Errado")->animator->triggerCount("On"), 1);
    // A press while it shows takes nothing and is no second answer.
    EXPECT_EQ(h.run("wait 0.5\ntap grid/40\ncues\n"), "");
    h.run("wait 0.5");
    for (int i = 0; i < 49; ++i) EXPECT_EQ(h.colorOf(i), eng::Color::white()) << i;
    EXPECT_TRUE(h.selected().empty());
    EXPECT_TRUE(h.playing());
    EXPECT_EQ(h.node("Errado")->animator->triggerCount("On"), 1);
}

// A tap selects one cell, and a one-cell selection is no answer: no cue, no flash, no wait.
TEST(WordSearch, ASingleTapIsNoAnswer) {
    WordSearch h;
    h.play();
    EXPECT_EQ(h.run("down grid/3\n"), "");
    EXPECT_EQ(h.colorOf(3), color::gold);
    EXPECT_EQ(h.run("up\ncues\n"), "Tap\n");
    EXPECT_EQ(h.colorOf(3), eng::Color::white());
    EXPECT_EQ(h.node("Errado")->animator->triggerCount("On"), 0);
    EXPECT_TRUE(h.playing());
    // The very next drag is taken.
    h.touch({22, 23, 24, 25, 26, 27});
    EXPECT_EQ(h.run("up\ncues\n"), "Tap\nTap\nTap\nTap\nTap\nTap\nCorrect\n");
}

TEST(WordSearch, EveryTouchInPlayTapsAndTheSelectionShowsGold) {
    WordSearch h;
    h.play();
    h.touch({16, 24, 25, 31});   // a diagonal second cell, then along the row (not down the column)
    EXPECT_EQ(h.run("cues\n"), "Tap\nTap\nTap\nTap\n");
    for (int i = 0; i < 49; ++i) EXPECT_EQ(h.colorOf(i), i == 16 || i == 24 || i == 25 ? color::gold : eng::Color::white()) << i;
    // Not held: the pointer passing over a cell selects nothing.
    h.run("up\nwait 1\ncues\n");
    h.engine.input().move(h.cell(5).screenRect().center());
    EXPECT_EQ(h.run("frames 1\ncues\n"), "");
    EXPECT_TRUE(h.selected().empty());
}

TEST(WordSearch, AfterTheLastLevelTheEndPanelOpensAndNoKeyIsWrittenForIt) {
    WordSearch h(1);
    h.play();
    h.touch({11, 18, 25});
    EXPECT_EQ(h.run("up\ncues\nwait 2.5\ncues\nexpect pref WordSearch 2\nexpect state idNivel 2\n"),
              "Tap\nTap\nTap\nCorrect\nPass\n");
    h.play();
    EXPECT_EQ(h.grid().childCount(), 64u);
    EXPECT_EQ(h.grid().grid->cellSize.x, 80.f);
    h.touch({56, 57, 58});
    EXPECT_EQ(h.run("up\nwait 2.5\ncues\nexpect param painelAcabou Open true\nexpect pref WordSearch 2\n"
                    "expect state idNivel 2\nexpect shown Confets\nexpect param painelHistoria Open false\n"),
              "Tap\nTap\nTap\nCorrect\nPass\n");
    EXPECT_EQ(h.rules().phase(), Phase::AllFound);
    EXPECT_EQ(h.grid().childCount(), 64u);  // nothing rebuilt
    EXPECT_EQ(h.run("wait 0.3\ntap painelAcabou/Voltar\ncues\nwait 0.1\nscene\n"), "Tap\nMenu\n");
    EXPECT_EQ(h.exitCode(), 0);
}

// The word search opens where its own key says, whatever level index another game left.
TEST(WordSearch, AVisitOpensAtTheSavedLevelAndLeavingInTheFoundPictureKeepsIt) {
    struct Case {
        const char* what;
        int saved;       // -100: no key
        int otherGame;   // idNivel left by another game
        int level;
    } cases[] = {
        {"no key, another game at level 5", -100, 5, 0},
        {"the key says 2, another game at 0", 2, 0, 2},
        {"the key says 1, another game at 2", 1, 2, 1},
        {"a key outside the bank", 40, 1, 0},
    };
    for (const Case& c : cases) {
        test::Harness h(test::fixture("wordsearch"));
        if (c.saved != -100) h.engine.prefs().set("WordSearch", int32_t(c.saved));
        h.enter("WordSearch", c.otherGame);
        EXPECT_EQ(h.gc().idNivel, c.level) << c.what;
        EXPECT_EQ(h.run("frames 1\ntext NivelTxt\n"), "Nível " + std::to_string(c.level + 1) + "\n") << c.what;
        if (c.saved == 40) {
            auto log = h.engine.log().take();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
                return l.find("saved level 40 is not in the bank") != std::string::npos;
            })) << c.what;
        }
    }
    // Found, then back to the menu at once: the next visit opens at the next level.
    WordSearch h;
    h.play();
    h.touch({22, 23, 24, 25, 26, 27});
    h.run("up\nwait 0.2\nkey back\nexpect scene Menu\nexpect pref WordSearch 1\n");
    h.enter("WordSearch", 0);
    EXPECT_EQ(h.run("frames 1\ntext NivelTxt\ntext referenciasTxt\n"), "Nível 2\nMateus 7:9\n");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(WordSearch, ASecondBuildWhileOneWaitsLeavesOneBoard) {
    WordSearch h;
    h.run("wait 0.2");
    // The first build is due at 0.5 s. This call at 0.2 s replaces it with one due at 0.7 s, so
    // the board is still empty at 0.6 s and filled at 0.7 s.
    h.ws().New();  // while the scene's first build waits
    h.run("wait 0.4");
    EXPECT_EQ(h.grid().childCount(), 0u);  // the first build gave way
    h.run("wait 0.1");
    EXPECT_EQ(h.grid().childCount(), 49u);
    h.play();
    // Two rebuilds ten frames apart. Only the later may fill the grid, or there would be 98 cells.
    h.run("tap New\nframes 10\ntap New\nwait 0.5\n");
    ASSERT_EQ(h.grid().childCount(), 49u);
    // Names running from 0 to 48 without a gap or a repeat show that all the cells come from one
    // build.
    for (int i = 0; i < 49; ++i) EXPECT_EQ(h.grid().child(std::size_t(i))->name, std::to_string(i));
    h.run("wait 1");
    EXPECT_EQ(h.grid().childCount(), 49u);
    EXPECT_EQ(h.exitCode(), 0);
}

// "Novas letras" gives new fillers at once; "Ver versículo" goes back to the verse over a fresh
// board. Either ends a wrong word being shown, and play goes on.
TEST(WordSearch, NewLettersAndBackToTheVerseDifferAndBothEndAWrongWord) {
    for (const char* control : {"New", "Proximo"}) {
        WordSearch h(1);
        h.play();
        std::string before;
        for (int i = 0; i < 49; ++i) before += h.cell(i).text();
        h.touch({24, 23, 22});
        h.run("up\ncues\n");
        ASSERT_EQ(h.rules().phase(), Phase::Wrong) << control;
        h.run(std::string("tap ") + control + "\n");
        EXPECT_TRUE(h.selected().empty()) << control;
        EXPECT_TRUE(h.playing()) << control;
        const bool verse = std::string(control) == "Proximo";
        EXPECT_EQ(h.node("painelHistoria")->animator->getBool("Open"), verse) << control;
        h.run("wait 1");  // past the end the wrong word would have had
        ASSERT_EQ(h.grid().childCount(), 49u) << control;
        std::string after;
        for (int i = 0; i < 49; ++i) after += h.cell(i).text();
        EXPECT_NE(after, before) << control;
        for (int i = 0; i < 49; ++i) EXPECT_EQ(h.colorOf(i), eng::Color::white()) << control;
        if (verse) h.run("tap Jogar\nwait 0.3\ncues\n");
        h.touch({11, 18, 25});
        EXPECT_EQ(h.run("cues\nup\ncues\n"), "Tap\nTap\nTap\nCorrect\n") << control;
    }
}

TEST(WordSearch, RebuildsWhileAFoundWordMovesOnAreIgnored) {
    WordSearch h;
    h.play();
    h.touch({22, 23, 24, 25, 26, 27});
    h.run("up\nwait 0.5\ntap New\ntap Proximo\n");
    EXPECT_EQ(h.grid().childCount(), 49u);
    EXPECT_EQ(h.colorOf(22), color::green);
    EXPECT_EQ(h.run("wait 2\nexpect state idNivel 1\nexpect pref WordSearch 1\n"), "");
}

TEST(WordSearch, AFingerDraggedAcrossTheBoardFindsTheWord) {
    WordSearch h;
    h.play();
    const float pitch = h.cell(1).screenRect().x - h.cell(0).screenRect().x;
    // Along row 3 from T to S: every cell passed is entered, gaps between cells included.
    EXPECT_EQ(h.run("drag grid/22 " + std::to_string(5 * pitch) + " 0\ncues\n"),
              "Tap\nTap\nTap\nTap\nTap\nTap\nCorrect\n");
    WordSearch v(1);
    v.play();
    EXPECT_EQ(v.run("drag grid/11 0 " + std::to_string(2 * pitch) + " 0.3\ncues\n"), "Tap\nTap\nTap\nCorrect\n");
    EXPECT_TRUE(v.rules().vertical());
}

TEST(WordSearch, ADragThatBeganOffTheBoardIsCheckedAtItsRelease) {
    WordSearch h;
    h.play();
    h.downWhere("Palavra");   // on the verse's word, which takes no press
    h.run("enter grid/22\nenter grid/23\nenter grid/24\nenter grid/25\nenter grid/26\nenter grid/27\ncues\n");
    EXPECT_EQ(h.rules().digit(), "TREVAS");
    EXPECT_EQ(h.run("up\ncues\n"), "Correct\n");
}

TEST(WordSearch, BackAndTheBackKeyReturnToTheMenu) {
    WordSearch h;
    // Works while the story panel is still open, before the board has been built.
    EXPECT_EQ(h.run("key back\nscene\n"), "Menu\n");
    WordSearch g;
    g.play();
    EXPECT_EQ(g.run("tap Voltar\ncues\nscene\n"), "Tap\nMenu\n");
}

// Boards of every size, and what the controller does with a bank it is handed unchecked.
TEST(WordSearch, EachBoardSizeHasItsCellSizeAndAnOddSizeKeepsThePreviousOne) {
    games::wordsearch::WordSearchContent c;
    const char* verse = "E a luz brilha nas trevas; e as trevas não a compreenderam.";
    for (int cells : {49, 64, 81, 100, 144, 121, 50}) {
        c.niveis.push_back({"LUZ", verse, "João 1:5", cells});
        int side = cells == 50 ? 7 : int(std::lround(std::sqrt(cells)));
        games::wordsearch::LetterGrid g(std::size_t(side), std::vector<std::string>(std::size_t(side), ""));
        g[0][0] = "L", g[0][1] = "U", g[0][2] = "Z";
        c.array2DBool.push_back(g);
    }
    c.ok = true;
    test::Harness h(test::fixture("wordsearch"));
    h.engine.registerScene("WordSearch", [&c](eng::Engine& e, eng::Node& root) {
        games::wordsearch::buildWordSearchScene(e, root, c);
    });
    h.enter("WordSearch", 0);
    auto& ws = *h.engine.find<MyWordSearch>();
    eng::Node& grid = *h.node("grid");
    const struct { int cells; float size; float limit; } expected[] = {
        {49, 90, 7}, {64, 80, 8}, {81, 70, 9}, {100, 60, 10}, {144, 53, 12}, {121, 53, 11}, {50, 53, std::sqrt(50.f)},
    };
    // Level after level in one visit, each won along the top row.
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        h.run("wait 0.5");
        int n = expected[k].cells == 50 ? 49 : expected[k].cells;
        EXPECT_EQ(ws.rules()->level(), int(k));
        EXPECT_EQ(grid.childCount(), std::size_t(n)) << expected[k].cells;
        EXPECT_EQ(grid.grid->cellSize.x, expected[k].size) << expected[k].cells;
        EXPECT_EQ(ws.rules()->limit(), expected[k].limit) << expected[k].cells;
        EXPECT_EQ(grid.child(std::size_t(n - 1))->name, std::to_string(n - 1));
        if (expected[k].cells != 50) {
            int side = int(expected[k].limit);
            eng::ScreenRect a = grid.child(0)->screenRect(), b = grid.child(std::size_t(side - 1))->screenRect();
            EXPECT_NEAR(b.x + b.w - a.x, 672.f, 0.5f) << expected[k].cells;
            EXPECT_NEAR(grid.child(std::size_t(side))->screenRect().x, a.x, 0.01f) << expected[k].cells;
            // The letters stay large on the smallest cells.
            EXPECT_GE(grid.child(0)->child(0)->label->size * grid.scale, 28.f) << expected[k].cells;
        }
        if (k + 1 < std::size(expected))
            h.run("tap Jogar\nwait 0.3\ndown grid/0\nenter grid/1\nenter grid/2\nup\nwait 2.5\n");
    }
    // With a fractional limit no two cells are column neighbours.
    h.run("tap Jogar\nwait 0.3\n");
    h.run("down grid/0\nenter grid/7\nenter grid/14\n");
    EXPECT_EQ(ws.rules()->selection().size(), 2u);
    EXPECT_FALSE(ws.rules()->vertical());
}

}  // namespace
