// The crossword's rules on their own, with the fixture levels (see crossword_test.cpp): what a
// word completed saves, and what the phases take.
#include <gtest/gtest.h>

#include "engine/text.hpp"
#include "games/crossword/crossword_rules.hpp"
#include "support/harness.hpp"

namespace {

using games::crossword::CrosswordRules;
using Phase = CrosswordRules::Phase;
using Typed = CrosswordRules::Typed;

// Drives the crossword rules without a scene: it owns the saves and random source they work on,
// types whole words and lists the saved keys. The tests first write solved words into the saves,
// then open a level, so that a chosen word is current. Typing that word starts a feedback, which a
// test ends by passing its number to endFeedback or overtakes with skip. The members' order
// matters, since rules is built from prefs and random.
struct Rules {
    eng::MemoryPrefs prefs;
    eng::Random random{7};
    CrosswordRules rules{games::crossword::loadCrosswordContent(test::fixture("crossword/levels")).niveis, prefs,
                         random};
    Typed type(const std::u32string& word) {
        Typed t = Typed::Ignored;
        // Each letter overwrites the result, so only the last letter's answer is returned; an
        // empty word gives Ignored.
        for (char32_t c : word) t = rules.type(c);
        return t;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (const auto& [key, value] : prefs.values()) k.push_back(key);
        return k;
    }
};

TEST(CrosswordRules, AWordCompletedSavesItsKeyAndTheLevelsLastWordOpensTheNextLevel) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> solvedBefore;
        std::u32string typed;   // into the word made current
        Typed result;
        // Compared as an ordered list, so the keys must stand in the order prefs.values() yields
        // them.
        std::vector<std::string> keys;   // every key saved afterwards
    };
    const Case cases[] = {
        {"a first word", 0, {}, U"PAZ", Typed::Right, {"Level 0 Palavra 0"}},
        {"a wrong word saves nothing", 0, {}, U"ZAP", Typed::Wrong, {}},
        {"the level's last word", 0, {0, 1, 3}, U"ORAR", Typed::LevelWon,
         {"Crossword1", "Level 0 Palavra 0", "Level 0 Palavra 1", "Level 0 Palavra 2", "Level 0 Palavra 3"}},
        {"accents and the cedilla", 1, {1, 2}, U"CORAÇÃO", Typed::LevelWon,
         {"Crossword2", "Level 1 Palavra 0", "Level 1 Palavra 1", "Level 1 Palavra 2"}},
        {"the last level opens nothing", 2, {}, U"JESUS", Typed::LevelWon, {"Level 2 Palavra 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rules r;
        // Saved before open so that the word left out becomes current: with 0, 1 and 3 solved in
        // level 0, that is word 2, ORAR.
        for (int w : c.solvedBefore) r.prefs.set(CrosswordRules::solvedKey(c.level, w), int32_t(w));
        r.rules.open(c.level);
        EXPECT_EQ(r.type(c.typed), c.result);
        EXPECT_EQ(r.keys(), c.keys);
        // A won level is still in RightFeedback here; it passes only when that feedback ends.
        EXPECT_EQ(r.rules.phase(), c.result == Typed::Wrong ? Phase::WrongFeedback : Phase::RightFeedback);
    }
}

TEST(CrosswordRules, OnlyTheLatestFeedbackEndsAndTheLevelEndsOnce) {
    Rules r;
    r.prefs.set(CrosswordRules::solvedKey(0, 0), int32_t(0));
    r.prefs.set(CrosswordRules::solvedKey(0, 1), int32_t(1));
    r.rules.open(0);
    EXPECT_EQ(r.type(U"ORAR"), Typed::Right);
    // Kept now because REI starts a newer feedback, after which feedback() no longer returns this
    // number.
    const int first = r.rules.feedback();
    EXPECT_EQ(r.rules.skip(), CrosswordRules::Skipped::Moved);  // to REI during the feedback
    EXPECT_EQ(r.rules.phase(), Phase::Typing);
    EXPECT_EQ(r.type(U"REI"), Typed::LevelWon);
    EXPECT_EQ(r.rules.endFeedback(first), CrosswordRules::FeedbackEnd::Stale);
    EXPECT_EQ(r.rules.endFeedback(r.rules.feedback()), CrosswordRules::FeedbackEnd::LevelPassed);
    EXPECT_EQ(r.rules.level(), 1);
    EXPECT_EQ(r.rules.shownLevel(), 0);  // the caption names the level won behind its panel
    // Even the current number is refused once the level has passed, so it cannot advance twice.
    EXPECT_EQ(r.rules.endFeedback(r.rules.feedback()), CrosswordRules::FeedbackEnd::Stale);
    // Nothing is typed behind the panel; continuing moves on once.
    EXPECT_EQ(r.rules.type(U'C'), Typed::Ignored);
    EXPECT_TRUE(r.rules.moveOn());
    EXPECT_FALSE(r.rules.moveOn());
    EXPECT_EQ(r.rules.phase(), Phase::Typing);
    EXPECT_EQ(r.rules.shownLevel(), 1);
}

TEST(CrosswordRules, TheRemoveHelpIsRefusedBelowItsPriceAndOncePerWord) {
    Rules r;
    r.rules.open(0);
    // The argument is the coin balance. A refusal does not use up the help: the next call, with
    // 10, is granted.
    EXPECT_EQ(r.rules.removeLetters(9), games::PaidHelp::TooPoor);
    EXPECT_EQ(r.rules.removeLetters(10), games::PaidHelp::Granted);
    EXPECT_EQ(r.rules.removeLetters(100), games::PaidHelp::AlreadyUsed);
    int shown = 0;
    // Counts free and pressed keys alike; the three left are the letters of PAZ.
    for (const auto& k : r.rules.board().keys()) shown += k.state != games::LetterBoard::KeyState::Hidden;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(r.rules.skip(), CrosswordRules::Skipped::Moved);
    // The limit belongs to the word, so skipping to another allows the help again.
    EXPECT_EQ(r.rules.removeLetters(100), games::PaidHelp::Granted);
}

}  // namespace
