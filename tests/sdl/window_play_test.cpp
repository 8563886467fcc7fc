// Every game played from the menu through the SDL front end, with the mouse and with a finger: a
// script in a window run sends its taps and drags as real SDL mouse and touch events, which the
// front end takes as it takes a player's (SDL's offscreen video driver, no display needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>

#include "sdl/sdl_front.hpp"
#include "games/columns/game_manager.hpp"
#include "games/columns/rolvane.hpp"
#include "games/crossword/crossword.hpp"
#include "games/quiz/quiz.hpp"
#include "games/verse/complete.hpp"
#include "games/wordsearch/my_word_search.hpp"
#include "support/harness.hpp"

namespace {

struct Play {
    const char* game;
    std::string script;                        // from the menu into the game, then one move
    std::function<void(test::Harness&, const std::string& out)> check;   // what the move did
};

std::vector<Play> plays() {
    const std::string menu = "wait 5.5\nexpect scene Menu\n";
    auto levelList = [&](const std::string& card) { return menu + "tap " + card + "\nwait 1\ntap grid/0\nwait 1\n"; };
    return {
        {"quiz", menu + "tap SetPanel(2)\nwait 0.5\ntype nome Ana\ntap JogarQuiz\nexpect scene Quiz\nwait 4\ntap A\n",
         [](test::Harness& h, const std::string&) {
             auto* q = h.engine.find<games::quiz::Quiz>();
             ASSERT_NE(q, nullptr);
             EXPECT_FALSE(q->round()->playing()) << "the answer was taken";
             std::string info = h.node("InfoTxt")->text();
             EXPECT_TRUE(info == "Acertou!!!" || info == "Errou!") << info;
         }},
        {"crossword", levelList("SelectGame(1)") + "expect scene Crossword\ntap gridLetras/#0\n",
         [](test::Harness& h, const std::string&) {
             // The letter went into the word: its key is used until the word is checked.
             EXPECT_FALSE(h.node("gridLetras/#0")->button->enabled);
         }},
        {"word search", menu + "tap CarregaCena(WordSearch)\nwait 1\nexpect scene WordSearch\ntap Jogar\nwait 0.5\n"
                               "drag grid/0 300 0 0.5\n",
         [](test::Harness& h, const std::string&) {
             auto played = h.engine.audio().takePlayed();
             EXPECT_GE(std::count(played.begin(), played.end(), "Tap"), 3) << "the drag crossed the board's cells";
         }},
        {"verse", levelList("SelectGame(3)") + "expect scene Complete\ntap Grid/#0\n",
         [](test::Harness& h, const std::string&) {
             auto* c = h.engine.find<games::verse::Complete>();
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->rules().board().typed().size(), 1u) << "one letter typed into the blank";
         }},
        {"columns", levelList("SelectGame(0)") + "expect scene TypeShift\ndump parentScrolls/0\n"
                    "drag parentScrolls/0 0 150 0.6\nwait 1\ndump parentScrolls/0\n",   // on this seed column 0 starts on its last box
         [](test::Harness&, const std::string& out) {
             // The column's centre box, before and after: another box.
             std::vector<int> pages;
             for (std::size_t at = out.find(" page="); at != std::string::npos; at = out.find(" page=", at + 1))
                 pages.push_back(std::atoi(out.c_str() + at + 6));
             ASSERT_EQ(pages.size(), 2u) << out;
             EXPECT_NE(pages[0], pages[1]) << out;
         }},
    };
}

TEST(WindowPlay, EveryGameIsPlayedFromTheMenuWithTheMouseAndWithAFinger) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* pointer : {"mouse", "finger"})
        for (const Play& p : plays()) {
            SCOPED_TRACE(std::string(p.game) + " by " + pointer);
            test::Harness h;
            std::istringstream script(std::string("pointer ") + pointer + "\n" + p.script);
            std::ostringstream out;
            auto* old = std::cout.rdbuf(out.rdbuf());
            int code = app::runWindow(h.engine, app::Options{}, &script, false);
            std::cout.rdbuf(old);
            ASSERT_EQ(code, 0) << out.str();
            EXPECT_EQ(out.str().find("error"), std::string::npos) << out.str();
            p.check(h, out.str());
        }
}

}  // namespace
