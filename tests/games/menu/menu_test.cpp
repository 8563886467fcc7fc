// The start-up screen and the menu, driven by scripts on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/menu/menu.hpp"
#include "support/harness.hpp"

namespace {

// A menu whose four games all have ten or more levels, whatever content is shipped.
struct MenuHarness : test::Harness {
    MenuHarness() : test::Harness(test::fixture("none")) {
        games::MenuSetup setup;
        setup.qtdNiveis = {{20, 12, 1, 30, 1}};
        engine.registerScene("Menu", [setup](eng::Engine& e, eng::Node& root) { games::buildMenuScene(e, root, setup); });
    }
    games::Menu& menu() { return *engine.find<games::Menu>(); }
};

TEST(Menu, StartUpReachesTheMenuAfterFiveSecondsWithAFreshStore) {
    MenuHarness h;
    EXPECT_EQ(h.run("frames 299\nscene\nframes 1\nscene\nstate\n"),
              "Intro\nMenu\nmoedas 0\nidNivel 0\nnome \nmute false\ndia 2027-01-04\ndesafio -\ndesafioFeito false\nsequencia 0\n");
}

TEST(Menu, ATapOnTheStartUpScreenGoesToTheMenuAtOnce) {
    // The whole screen takes the tap, the logo and the progress bar included (nothing on the start-up
    // screen is on top of the background as far as the pointer goes); the menu follows in that frame.
    for (const char* pointer : {"mouse", "finger"}) {
        MenuHarness h;
        EXPECT_EQ(h.run(std::string("pointer ") + pointer + "\nframes 2\ntap Background\nscene\n"), "Menu\n") << pointer;
    }
    // A press held down is no tap yet; the finger lifted a second later is, and the start-up
    // screen's own end later changes nothing.
    MenuHarness h;
    EXPECT_EQ(h.run("pointer finger\nframes 2\ndown Background\nwait 1\nscene\nup\nscene\nwait 5\nscene\n"),
              "Intro\nMenu\nMenu\n");
}

TEST(Menu, AFreshRunOpensOnlyTheFirstLevel) {
    MenuHarness h;
    h.run("wait 5");
    h.menu().SelectGame(1);
    h.run("wait 0.5\nexpect param Screens idScreen 1\nexpect text NivelAtual 1/12\n");
    eng::Node* grid = h.node("grid");
    ASSERT_EQ(grid->childCount(), 12u);
    EXPECT_EQ(grid->child(0)->name, "0");
    EXPECT_TRUE(grid->child(0)->button->enabled);
    EXPECT_FALSE(grid->child(0)->child(2)->shown);
    EXPECT_FALSE(grid->child(1)->button->enabled);
    EXPECT_TRUE(grid->child(1)->child(2)->shown);
    EXPECT_EQ(grid->child(1)->text(), "");
    EXPECT_FALSE(h.node("grid/1/Brilho")->shown);   // a locked tile has no underline
    EXPECT_FALSE(h.node("grid/0/Feito")->shown);    // nothing won yet
    EXPECT_EQ(h.run("text Levels/Titulo\n"), "Palavras Cruzadas\n");
    EXPECT_EQ(grid->pos.y, 0.f);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Menu, OpenLevelsScrollTheListAndAPressHandsTheLevelToTheGame) {
    MenuHarness h;
    for (int k = 1; k <= 9; ++k) h.engine.prefs().set("TypeShift" + std::to_string(k), int32_t(k));
    h.run("wait 5");
    h.menu().SelectGame(0);
    EXPECT_EQ(h.run("wait 0.5\ntext NivelAtual\n"), "10/20\n");
    EXPECT_EQ(h.node("grid")->pos.y, 310.f);
    EXPECT_EQ(h.node("grid/9")->text(), "10");
    EXPECT_TRUE(h.node("grid/8/Feito")->shown);    // won: the level after it is open
    EXPECT_FALSE(h.node("grid/9/Feito")->shown);   // open, not won yet
    // A second game with nothing open keeps the first game's last level.
    h.menu().SelectGame(3);
    EXPECT_EQ(h.run("wait 0.5\ntext NivelAtual\n"), "10/30\n");
    h.menu().SelectGame(0);
    h.run("wait 0.5\ntap grid/9\n");  // row 2 is in view
    EXPECT_EQ(h.gc().idNivel, 9);
    EXPECT_EQ(h.menu().cena, "TypeShift");
}

// A game of ten thousand levels: the list makes the rows in view and a row either side only, and
// scrolled to its end it shows the last levels by their own numbers, ready to be pressed.
TEST(Menu, ALongLevelListMakesOnlyTheRowsInView) {
    test::Harness h(test::fixture("none"));
    games::MenuSetup setup;
    setup.qtdNiveis[games::GameId::Verse] = 10000;
    h.engine.registerScene("Menu", [setup](eng::Engine& e, eng::Node& root) { games::buildMenuScene(e, root, setup); });
    for (int k = 1; k < 10000; ++k) h.engine.prefs().set("NivelComplete" + std::to_string(k), int32_t(k));
    h.run("wait 5\ntap SelectGame(3)\nwait 1");
    eng::Node* grid = h.node("grid");
    EXPECT_LE(grid->childCount(), 4u * 8);   // about five rows show in the view
    EXPECT_EQ(h.run("text NivelAtual\n"), "10000/10000\n");
    EXPECT_NE(h.node("grid/9999"), nullptr);   // the list opens at the last open level
    h.run("drag Levels/Scroll 0 3000 0.2\nwait 2\ndrag Levels/Scroll 0 3000 0.2\nwait 2");
    for (int i = 0; i < 200 && grid->pos.y > 0; ++i) h.run("drag Levels/Scroll 0 3000 0.1\nwait 0.5");
    EXPECT_LE(grid->childCount(), 4u * 8);
    ASSERT_NE(h.node("grid/0"), nullptr);
    EXPECT_EQ(h.node("grid/5")->text(), "6");
    h.run("tap grid/5");
    EXPECT_EQ(h.gc().idNivel, 5);
}

// The list stops at its ends: a fling ends with the last row in view, a pull past either end
// gives way less and less and springs back when let go; the start position holds even where it
// lies past the last row.
TEST(Menu, TheLevelListScrollsWithinItsLevelsAndSpringsBack) {
    MenuHarness h;
    h.run("wait 5");
    auto y = [&] { return h.node("grid")->pos.y; };
    h.menu().SelectGame(3);  // 30 levels: 8 rows of 155 with 18 above and below, in a view of 790
    h.run("wait 0.5\ndrag Levels/Scroll 0 -3000 0.1\n");
    EXPECT_GT(y(), 471.f);
    EXPECT_LT(y(), 471.f + 120);
    h.run("wait 2");
    EXPECT_EQ(y(), 471.f);
    // A finger that pulls 400 down from the top moves the list less than the edge's reach of 120.
    eng::Input& in = h.engine.input();
    h.run("drag Levels/Scroll 0 3000 0.1\nwait 2");
    ASSERT_EQ(y(), 0.f);
    in.move({360, 600});
    in.down();
    h.frames(1);
    for (int i = 1; i <= 20; ++i) {
        in.move({360, 600 + 20.f * float(i)});
        h.frames(1);
    }
    EXPECT_LT(y(), -60.f);
    EXPECT_GT(y(), -120.f);
    in.up();
    h.frames(1);
    h.run("wait 1");
    EXPECT_EQ(y(), 0.f);
    // Ten open levels of twenty: the list opens at row 2 though the last row is already in view
    // from y = 6, and a fling goes no further than where it opened.
    for (int k = 1; k <= 9; ++k) h.engine.prefs().set("TypeShift" + std::to_string(k), int32_t(k));
    h.menu().SelectGame(0);
    h.run("wait 0.5");
    EXPECT_EQ(y(), 310.f);
    h.run("drag Levels/Scroll 0 -3000 0.1\nwait 2");
    EXPECT_EQ(y(), 310.f);
    h.run("drag Levels/Scroll 0 100 0.5\nwait 2");
    EXPECT_LT(y(), 250.f);
    EXPECT_GE(y(), 0.f);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Menu, TheMuteToggleWritesMudoAndMutesTheFourSources) {
    // A fresh store: each press writes Mudo. (A stored mute: the test after this one.)
    MenuHarness h;
    EXPECT_EQ(h.run("wait 5\nexpect state mute false\nexpect nopref Mudo\ntap Mutar\nexpect pref Mudo 1\n"
                    "expect state mute true\n"
                    "tap Mutar\nexpect pref Mudo 0\nexpect state mute false\n"),
              "");
    for (auto* s : {h.gc().Music, h.gc().Effect1, h.gc().Effect2, h.gc().Effect3}) EXPECT_FALSE(s->mute());
    h.run("tap Mutar");
    for (auto* s : {h.gc().Music, h.gc().Effect1, h.gc().Effect2, h.gc().Effect3}) EXPECT_TRUE(s->mute());
    EXPECT_EQ(h.exitCode(), 0);
}

// The toggle starts from the saved setting: after a start with the sound off, one press turns it on.
TEST(Menu, AStoredMuteIsRestoredAndOnePressChangesTheSound) {
    auto prefs = std::make_unique<eng::MemoryPrefs>();
    prefs->set("Mudo", int32_t(1));
    prefs->set("Moedas", int32_t(1234567));
    test::Harness h(test::fixture("none"), 1, std::move(prefs));
    EXPECT_EQ(h.run("wait 5\nexpect state mute true\nexpect state moedas 1234567\nframes 1\ntext moedasTxt\n"
                    "expect shown off\ntap Mutar\nexpect pref Mudo 0\nexpect state mute false\nexpect hidden off\n"
                    "tap Mutar\nexpect pref Mudo 1\nexpect state mute true\nexpect shown off\n"),
              "1.234.567\n");
}

TEST(Menu, TheQuizNeedsANameAndHandsItOverInUpperCase) {
    MenuHarness h;
    // A run without content has no quiz: a stand-in scene shows where the menu goes.
    h.engine.registerScene("Quiz", [](eng::Engine&, eng::Node& root) { root.add("Stand-in"); });
    EXPECT_EQ(h.run("wait 5\ntap SetPanel(2)\nwait 0.5\ntap JogarQuiz\ntext info\nexpect shown info\nscene\n"),
              "Digite seu nome\nMenu\n");
    EXPECT_EQ(h.run("type nome joão\ntap JogarQuiz\nscene\n"), "Quiz\n");
    EXPECT_EQ(h.gc().nome, "JOÃO");
}

// The name screen takes the keyboard when it opens, Enter plays, and the name typed is there
// again when the menu comes back.
TEST(Menu, TheNameScreenTakesTheKeyboardEnterPlaysAndTheNameStays) {
    MenuHarness h;
    h.run("wait 5\ntap SetPanel(2)\n");
    EXPECT_TRUE(h.node("nome")->input->focused);
    EXPECT_EQ(h.run("key enter\ntext info\n"), "Digite seu nome\n");
    h.run("key J\nkey o\nkey ã\nkey o\nkey enter\n");
    EXPECT_EQ(h.gc().nome, "JOÃO");
    h.engine.loadNow("Menu");
    h.run("frames 1\ntap SetPanel(2)\n");
    EXPECT_EQ(h.node("nome")->input->text, "João");
    // Enter does nothing on the other screens, nor under an open panel.
    h.gc().nome.clear();
    EXPECT_EQ(h.run("tap NomePanel/OpenRanking(true)\nwait 0.5\nkey enter\ntap OpenRanking(false)\nwait 0.5\n"
                    "tap NomePanel/SetPanel(0)\nwait 0.5\nkey enter\n"),
              "");
    EXPECT_EQ(h.gc().nome, "");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Menu, BlanksAreANameToo) {
    MenuHarness h;
    h.run("wait 5\ntap SetPanel(2)\nwait 0.5\ntype nome \"  \"\ntap JogarQuiz");
    EXPECT_EQ(h.gc().nome, "  ");
}

TEST(Menu, TheExitPanelBlocksTheMenuAndSairQuits) {
    MenuHarness h;
    h.run("wait 5\ntap Exit(true)\nwait 0.5\nexpect param painelExit Open true\n");
    h.tapWhere("Mutar");
    h.run("expect state mute false\ntap Exit(false)\nwait 0.5\nexpect hidden painelExit\n");
    EXPECT_EQ(h.exitCode(), 0);
    h.run("tap Exit(true)\nwait 0.5\ntap Sair");
    EXPECT_TRUE(h.engine.quitRequested());
}

// A game whose content did not load says so on its card, which cannot be pressed, and the log
// says why; the other games play on.
TEST(Menu, ACardWhoseContentFailedIsUnavailableAndTheLogSaysWhy) {
    test::Harness h(test::fixture("quiz"));  // only the quiz's file is there
    h.run("wait 5\nlog\n");
    EXPECT_EQ(h.run("text SetPanel(2)/Sub\n"), "15 perguntas até 1 MILHÃO\n");
    EXPECT_TRUE(h.node("SetPanel(2)")->button->enabled);
    for (const char* card : {"SelectGame(0)", "SelectGame(1)", "SelectGame(3)", "CarregaCena(WordSearch)"}) {
        EXPECT_EQ(h.run(std::string("text ") + card + "/Sub\n"), "Indisponível\n") << card;
        EXPECT_FALSE(h.node(card)->button->enabled) << card;
    }
    h.engine.loadNow("Menu");  // the reason is told once a run
    std::vector<std::string> lines = h.engine.log().all();
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("menu: Palavras Cruzadas shows Indisponível: crossword.json: the file is missing or cannot be read"),
              1);
    EXPECT_EQ(count("menu: Caça-Palavras shows Indisponível: wordsearch.json: the file is missing or cannot be read "
                    "(and 1 more)"),
              1);
}

TEST(Menu, ChoosingTheQuizEmptiesTheListAndShowsItsCounter) {
    MenuHarness h;
    h.run("wait 5");
    h.menu().SelectGame(1);
    h.run("wait 1");
    h.menu().SelectGame(2);
    EXPECT_EQ(h.node("grid")->childCount(), 0u);
    EXPECT_EQ(h.run("text NivelAtual\n"), "1/1\n");
}

}  // namespace
