// What the player sees and presses across every scene: the device's back key, where notices show
// and the contrast of every text over what lies under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"

namespace {

// The back key in each scene and state: a script that brings the scene there, then the back key
// once, then what must hold.
TEST(Screens, TheBackKeyClosesThePanelOnTopElseGoesBack) {
    struct Case {
        const char* name;
        const char* content;    // a fixture folder, or "" for the shipped content
        const char* setup;      // from the start-up screen
        const char* expect;     // after one back key
        std::vector<std::string> saved{};   // keys in the store at the start
    } cases[] = {
        {"menu: game choice asks to leave", "", "wait 5\n",
         "wait 0.5\nexpect param painelExit Open true\nkey back\nwait 0.5\nexpect hidden painelExit\n"
         "expect scene Menu\n"},
        {"menu: level list", "", "wait 5\ntap SelectGame(1)\nwait 1\n",
         "expect param Screens idScreen 0\nexpect param painelExit Open false\n"},
        {"menu: name screen", "", "wait 5\ntap SetPanel(2)\nwait 1\n", "expect param Screens idScreen 0\n"},
        {"menu: information", "", "wait 5\ntap OpenShow(true)\nwait 1\n",
         "expect param ShowBible Open false\nexpect param painelExit Open false\n"},
        {"menu: ranking from the information", "",
         "wait 5\ntap OpenShow(true)\nwait 1\ntap ShowBible/card/OpenRanking(true)\nwait 1\n",
         "expect param Ranking Open false\nexpect param ShowBible Open true\n"},
        {"menu: ranking from the name screen", "",
         "wait 5\ntap SetPanel(2)\nwait 1\ntap NomePanel/OpenRanking(true)\nwait 1\n",
         "expect param Ranking Open false\nexpect param ShowBible Open false\nexpect param Screens idScreen 2\n"},
        {"crossword: play", "crossword/levels", "wait 5\ntap SelectGame(1)\nwait 1\ntap grid/0\nwait 1\n",
         "expect scene Menu\n"},
        {"crossword: level passed pays the bonus", "crossword/levels",
         "wait 5\ntap SelectGame(1)\nwait 1\ntap grid/0\nwait 1\nkey R\nkey E\nkey I\nwait 2.5\n"
         "expect param painelPassou Win true\n",
         "expect scene Menu\nexpect state moedas 30\nexpect pref Moedas 30\n",
         {"Level 0 Palavra 0", "Level 0 Palavra 1", "Level 0 Palavra 2"}},
        {"verse: play", "verse/levels", "wait 5\ntap SelectGame(3)\nwait 1\ntap grid/0\nwait 1\n",
         "expect scene Menu\n"},
        {"verse: level passed pays the bonus", "verse/levels",
         "wait 5\ntap SelectGame(3)\nwait 1\ntap grid/2\nwait 1\nkey L\nkey U\nkey Z\nwait 3\n"
         "expect param painelAcertou Win true\n",
         "expect scene Menu\nexpect state moedas 15\nexpect pref NivelComplete3 3\n", {"NivelComplete2"}},
        {"letter columns: play", "columns/basic", "wait 5\ntap SelectGame(0)\nwait 1\ntap grid/0\nwait 1\n",
         "expect scene Menu\n"},
        {"quiz: a round goes on", "quiz", "wait 5\ntap SetPanel(2)\nwait 1\ntype nome Ana\ntap JogarQuiz\nwait 5\n",
         "expect scene Quiz\nexpect param painelResposta Open false\n"},
    };
    for (const Case& c : cases) {
        test::Harness h(*c.content ? test::fixture(c.content) : test::shippedContent());
        for (const std::string& k : c.saved) h.engine.prefs().set(k, int32_t(0));
        EXPECT_EQ(h.run(c.setup), "") << c.name;
        EXPECT_EQ(h.run(std::string("key back\n") + c.expect), "") << c.name;
        EXPECT_EQ(h.exitCode(), 0) << c.name;
    }
}

}  // namespace
