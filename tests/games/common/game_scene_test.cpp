// The scene base every game stands on, where no game's own test reaches it: a scene started
// without the game-state controller.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/crossword/crossword.hpp"
#include "support/harness.hpp"

namespace {

TEST(GameScene, WithoutTheGameStateAGameLogsItOncePlaysOnAndLeavesTheSavedCoinsAlone) {
    eng::Engine e;
    e.log().setEcho(false);
    e.setHeadless(true);
    games::Content content = games::loadContent(test::fixture("crossword/levels"));
    games::registerScenes(e, content);
    e.prefs().set("Moedas", int32_t(77));
    for (int visit = 0; visit < 2; ++visit) {
        e.loadNow("Crossword");  // no start-up scene: nothing made the game-state controller
        auto* cw = e.find<games::crossword::Crossword>();
        ASSERT_NE(cw, nullptr);
        for (int f = 0; f < 30; ++f) e.frame();
        EXPECT_EQ(cw->rules().phase(), games::crossword::CrosswordRules::Phase::Typing) << "the level is in play";
        cw->removeLetters();  // refused without coins, and no crash for want of sound
        EXPECT_EQ(e.prefs().getInt("Moedas"), 77);
    }
    const auto& log = e.log().all();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("no game-state controller") != std::string::npos; }),
              1);
}

}  // namespace
