// Complete-the-verse's rules on their own, with the fixture levels (see complete_test.cpp).
#include <gtest/gtest.h>

#include "engine/text.hpp"
#include "games/verse/verse_rules.hpp"
#include "support/harness.hpp"

namespace {

using games::verse::VerseRules;
using Typed = VerseRules::Typed;

TEST(VerseRules, LettersFillTheFirstBlankAndTheRightWordOpensTheNextLevelAtOnce) {
    struct Case {
        int level;
        std::u32string typed;
        std::string shown;        // the verse afterwards
        Typed last;
        const char* key;          // the key saved, or ""
    };
    // The rules give the plain verse without colour tags, and a won word fills only the first
    // blank here; lighting up both is left to the game's screen. The cases cover an unfinished
    // word, a won level and the last level.
    const Case cases[] = {
        {2, U"LU", "E DISSE DEUS: HAJA LU_; E HOUVE ___.", Typed::Placed, ""},
        {2, U"LUZ", "E DISSE DEUS: HAJA LUZ; E HOUVE ___.", Typed::LevelWon, "NivelComplete3"},
        {3, U"FALTARÁ", "O SENHOR É MEU PASTOR, NADA ME FALTARÁ.", Typed::LevelWon, "NivelComplete4"},
        {1, U"AGUENTA", "TUDO AGUENTA, TUDO CRÊ, TUDO ESPERA, TUDO SUPORTA.", Typed::LevelWon, "NivelComplete2"},
        {4, U"CHOROU", "JESUS CHOROU.", Typed::Right, ""},   // the last level: nothing to open or pay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::text::toUtf8(c.typed));
        const games::verse::VerseContent content = games::verse::loadVerseContent(test::fixture("verse/levels"));
        eng::MemoryPrefs prefs;
        // A fixed seed gives the same fillers and button order on each run.
        eng::Random random(3);
        VerseRules rules(content.Niveis, content.palavraDoNivel, prefs, random);
        rules.open(c.level);
        Typed last = Typed::Ignored;
        // Only the last letter's result is kept, as that is the one that can finish the word.
        for (char32_t ch : c.typed) last = rules.type(ch);
        EXPECT_EQ(eng::text::toUtf8(rules.shownVerse()), c.shown);
        EXPECT_EQ(last, c.last);
        // Counts all saved keys, so writing anything besides the next level's key would fail,
        // coins included.
        EXPECT_EQ(prefs.values().size(), *c.key ? 1u : 0u);
        if (*c.key) {
            // Level 2 saves 3 under NivelComplete3: the number in the key and the value are the
            // same.
            EXPECT_EQ(prefs.getInt(c.key), c.level + 1);
        }
        EXPECT_EQ(rules.bonusWon(), last == Typed::LevelWon);
    }
}

TEST(VerseRules, AWrongWordTakesNothingUntilWipedAndTheHelpsAnswerInTheirOrder) {
    const games::verse::VerseContent content = games::verse::loadVerseContent(test::fixture("verse/levels"));
    eng::MemoryPrefs prefs;
    eng::Random random(3);
    VerseRules rules(content.Niveis, content.palavraDoNivel, prefs, random);
    rules.open(4);
    for (char32_t ch : std::u32string(U"CHORO")) rules.type(ch);
    // CHORO is five letters, so any sixth finishes the word, and a filler makes it wrong.
    EXPECT_EQ(rules.type(rules.fillers().front()), Typed::Wrong);
    EXPECT_EQ(rules.type(U'C'), Typed::Ignored);
    EXPECT_EQ(rules.erase(), VerseRules::Erased::Ignored);
    // A hundred coins would be plenty, so the refusal comes from the waiting wrong word and not
    // from the price.
    EXPECT_EQ(rules.removeLetters(100), games::PaidHelp::Ignored);
    // The rules have no clock. In the game the wipe comes after about a second; here the test has
    // to call it.
    rules.wipe();
    EXPECT_EQ(eng::text::toUtf8(rules.shownVerse()), "JESUS ______.");
    // A help used is said to be used before the balance is looked at.
    EXPECT_EQ(rules.removeLetters(9), games::PaidHelp::TooPoor);
    EXPECT_EQ(rules.removeLetters(10), games::PaidHelp::Granted);
    // With 0 coins the answer could also have been TooPoor, which is what shows the order of the
    // two checks.
    EXPECT_EQ(rules.removeLetters(0), games::PaidHelp::AlreadyUsed);
    EXPECT_EQ(rules.revealReference(19), games::PaidHelp::TooPoor);
    EXPECT_EQ(rules.revealReference(20), games::PaidHelp::Granted);
    EXPECT_EQ(rules.revealReference(0), games::PaidHelp::AlreadyUsed);
}

}  // namespace
