// Complete-the-verse driven through scripts on the virtual clock (a frame is 1/60 s; a 0.05 s step
// is 3 frames). The test levels (fixtures/verse/levels):
//   0 "e chegou ao entrincheiramento do exército"  answer "entrincheiramento" (17 letters)
//   1 "Tudo aguenta, tudo crê, ..."                 answer "aguenta," (trailing comma)
//   2 "E disse Deus: Haja luz; e houve luz."         answer "luz" (twice), reference "Gênesis 1:3"
//   3 "O SENHOR é meu pastor, nada me faltará."      answer "faltará." (accented)
//   4 "Jesus chorou."                                answer "chorou" (the last level)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/text.hpp"
#include "games/verse/complete.hpp"
#include "support/harness.hpp"

namespace {

using games::verse::Complete;
using games::verse::VerseRules;
using Strings = std::vector<std::string>;

// The label takes its colours as markup inside the text, so expected verses must contain these
// tags exactly: kHi around a right word, kWrong around a wrong one.
const std::string kHi = "<color=#FD1E54>", kWrong = "<color=#A82236>", kEnd = "</color>";

// A running game on one level, with shortcuts to its rules and to what the player sees. Tests
// compare the two sides, since a rule can be right while the screen is not. The level counts from
// 0, and `dir` can point to another content folder.
struct VerseGame : test::Harness {
    explicit VerseGame(int level, int coins = 0, const std::string& dir = test::fixture("verse/levels"))
        : test::Harness(dir) {
        enter("Complete", level, coins);
        // Entering the scene may play sounds. Emptying the list here means that a test's first
        // cues() holds only what the test itself caused.
        engine.audio().takePlayed();
    }
    Complete& game() { return *engine.find<Complete>(); }
    const VerseRules& rules() { return game().rules(); }
    bool typing() { return rules().phase() == VerseRules::Phase::Typing; }
    // Fillers are the letters on buttons that do not belong to the answer. at() throws when the
    // level has none, as on level 0, whose answer takes all 17 buttons.
    std::string filler(std::size_t i) { return eng::text::toUtf8(rules().fillers().at(i)); }
    eng::Node& button(std::size_t b) { return *node("Grid")->child(b); }
    std::string verse() { return node("VersiculoTxt")->label->text; }
    std::string reff() { return node("ReffTxt")->label->text; }
    std::string toast() { return node("info")->child(0)->label->text; }
    // Reading the cues also empties the list, so each call returns only the sounds since the
    // previous one. Tests call it bare to discard what they do not check.
    Strings cues() { return engine.audio().takePlayed(); }
    // Types a word on the keyboard, one key a frame.
    void type(const std::string& utf8) {
        std::string script;
        // The word is split into characters, not bytes, so an accented letter such as "á" is one
        // key press.
        for (char32_t c : eng::text::toU32(utf8)) script += "key " + eng::text::toUtf8(c) + "\n";
        EXPECT_EQ(run(script), "");
    }
    // Solves the level and waits until the level-passed panel is open.
    void solve(const std::string& answer) {
        type(answer);
        // The panel waits for the reference to be typed and then 1.5 s more. Eleven characters
        // need 33 + 90 = 123 frames, and 2.5 s is 150 frames, which leaves room for a reference of
        // up to 20 characters.
        run("wait 2.5\n");
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on and
        // reports its own failures too.
        ASSERT_TRUE(node("painelAcertou")->animator->getBool("Win"));
    }
    // This is whether the button takes a press. It is kept apart from hiddenLook because a button
    // could look gone and still react, or the reverse.
    bool pressable(std::size_t b) { return button(b).button->enabled; }
    bool hiddenLook(std::size_t b) {
        eng::Node& n = button(b);
        // The picture, the shadow and the letter must all be off; one left on would leave a trace
        // of the button on the screen.
        return !n.image->enabled && !n.shadow->enabled && !n.findLabel()->enabled;
    }
    // Key b of the board and child b of the Grid stand for the same button, so one index serves
    // both the rules and the screen.
    bool isFiller(std::size_t b) { return !rules().board().keys().at(b).ofWord; }
};

// Sorting both sides compares the letters together with how often each occurs, without depending
// on which button got which letter.
Strings sortedLetters(const std::u32string& word) {
    Strings s;
    for (char32_t c : word) s.push_back(eng::text::toUtf8(c));
    std::sort(s.begin(), s.end());
    return s;
}

TEST(Complete, ASeventeenLetterAnswerFillsAllButtonsWithItsLetters) {
    VerseGame h(0);
    EXPECT_EQ(h.verse(), "E CHEGOU AO _________________ DO EXÉRCITO");
    // Positions count characters of the whole verse from 0: "E CHEGOU AO " is 12 characters long,
    // so the first blank is at 12.
    EXPECT_EQ(h.rules().nextBlank(), 12);
    // Seventeen letters on 17 buttons leave no place for a filler.
    EXPECT_TRUE(h.rules().fillers().empty());
    Strings names;
    for (std::size_t b = 0; b < 17; ++b) {
        names.push_back(h.button(b).name);
        EXPECT_EQ(h.button(b).text(), h.button(b).name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, sortedLetters(U"ENTRINCHEIRAMENTO"));
    // Repeated letters sit on several buttons; the keyboard takes the next free one each time.
    h.type("entrincheiramento");
    EXPECT_EQ(h.verse(), "E CHEGOU AO " + kHi + "ENTRINCHEIRAMENTO" + kEnd + " DO EXÉRCITO");
    EXPECT_EQ(h.rules().phase(), VerseRules::Phase::Solved);
}

// The judgement sits on the verse card's corner, over neither the verse nor its reference.
TEST(Complete, TheRightAndWrongBadgesCoverNeitherTheVerseNorItsReference) {
    // "choruo" has the same letters as the answer in another order, so it can be typed with the
    // answer's own buttons and still be wrong.
    for (const char* typed : {"chorou", "choruo"}) {
        SCOPED_TRACE(typed);
        VerseGame h(4);
        h.type(typed);
        // Twenty frames are a third of a second: the badge has had time to appear, and the wrong
        // one, which goes after about a second, is still there.
        h.run("frames 20\n");
        eng::Node* badge = h.node(std::string(typed) == "chorou" ? "acertou" : "Errou");
        ASSERT_TRUE(badge->shownInHierarchy());
        const eng::ScreenRect b = badge->screenRect();
        for (const char* text : {"VersiculoTxt", "Referencia"}) {
            const eng::ScreenRect t = h.node(text)->screenRect();
            // Two rectangles overlap only when they do so both across and down. The strict
            // comparisons let edges touch.
            EXPECT_FALSE(b.x < t.x + t.w && t.x < b.x + b.w && b.y < t.y + t.h && t.y < b.y + b.h) << text;
        }
    }
}

TEST(Complete, AnAnswerWithATrailingCommaHidesOnlyItsLetters) {
    VerseGame h(1);
    EXPECT_EQ(h.verse(), "TUDO _______, TUDO CRÊ, TUDO ESPERA, TUDO SUPORTA.");
    EXPECT_EQ(h.rules().answer(), U"AGUENTA");
    const auto& fillers = h.rules().fillers();
    // AGUENTA takes 7 of the 17 buttons, repeated A included, which leaves 10 for fillers.
    ASSERT_EQ(fillers.size(), 10u);
    for (char32_t f : fillers) {
        // Each filler occurs once, is not a letter of the answer and comes from the game's
        // alphabet. A filler equal to an answer letter would make isFiller ambiguous to the
        // player, who could press either button. "AGUENT" is the answer with its second A left
        // out.
        EXPECT_EQ(std::count(fillers.begin(), fillers.end(), f), 1) << eng::text::toUtf8(f);
        EXPECT_EQ(std::u32string(U"AGUENT").find(f), std::u32string::npos) << eng::text::toUtf8(f);
        EXPECT_NE(std::u32string(games::verse::kAlphabet).find(f), std::u32string::npos) << eng::text::toUtf8(f);
    }
    h.type("agu");
    EXPECT_EQ(h.verse(), "TUDO AGU____, TUDO CRÊ, TUDO ESPERA, TUDO SUPORTA.");
}

TEST(Complete, AnAnswerThatOccursTwiceHasTwoBlanksAndBothLightUp) {
    // Only the first blank fills while typing; the second one changes when the whole word is
    // right.
    VerseGame h(2);
    EXPECT_EQ(h.verse(), "E DISSE DEUS: HAJA ___; E HOUVE ___.");
    h.type("lu");
    EXPECT_EQ(h.verse(), "E DISSE DEUS: HAJA LU_; E HOUVE ___.");
    h.cues();
    h.type("z");
    EXPECT_EQ(h.verse(), "E DISSE DEUS: HAJA " + kHi + "LUZ" + kEnd + "; E HOUVE " + kHi + "LUZ" + kEnd + ".");
    // The reference starts in the same frame as the winning letter, with its first character
    // already shown. After 3 more frames there are two.
    EXPECT_EQ(h.reff(), "G");
    EXPECT_EQ(h.run("expect param acertou On 1\nframes 3\nexpect text ReffTxt Gê\n"), "");
    // Eleven characters 0.05 s apart, then 1.5 s: the panel opens 123 frames after the last letter.
    EXPECT_EQ(h.run("frames 119\nexpect param painelAcertou Win false\nexpect hidden confets\n"
                    "frames 1\nexpect param painelAcertou Win true\nexpect shown confets\n"
                    "expect text ReffTxt \"Gênesis 1:3\"\n"),
              "");
    Strings expected{"Tap", "Correct", "Coins"};  // the bonus starts with the right word
    // One Tap for each character of "Gênesis 1:3", the space included. Pass comes last, when the
    // panel opens.
    expected.insert(expected.end(), 11, "Tap");
    expected.push_back("Pass");
    EXPECT_EQ(h.cues(), expected);
}

TEST(Complete, ErasingEveryTypedLetterRestoresTheBlankExactly) {
    VerseGame h(3);
    const std::string blank = "O SENHOR É MEU PASTOR, NADA ME _______.";
    EXPECT_EQ(h.verse(), blank);
    h.type("fal");
    EXPECT_EQ(h.verse(), "O SENHOR É MEU PASTOR, NADA ME FAL____.");
    EXPECT_EQ(h.run("key backspace\nkey backspace\nkey backspace\n"), "");
    EXPECT_EQ(h.verse(), blank);
    // "O SENHOR É MEU PASTOR, NADA ME " is 31 characters. É counts as one although it takes two
    // bytes in UTF-8, so a count in bytes would give 32.
    EXPECT_EQ(h.rules().nextBlank(), 31);
    EXPECT_TRUE(h.rules().board().typed().empty());
    // Erasing must give back the buttons as well as the text, or a letter once typed could not be
    // used again.
    for (std::size_t b = 0; b < 17; ++b) {
        EXPECT_TRUE(h.pressable(b)) << b;
        EXPECT_EQ(h.button(b).findLabel()->color, eng::Color::white()) << b;
    }
    h.cues();
    EXPECT_EQ(h.run("tap Clear\n"), "");  // nothing left to erase: only the sound
    EXPECT_EQ(h.cues(), Strings{"Erase"});
    EXPECT_EQ(h.verse(), blank);
    // The accented letter comes from its own button, typed in lower case.
    h.type("faltará");
    EXPECT_EQ(h.verse(), "O SENHOR É MEU PASTOR, NADA ME " + kHi + "FALTARÁ" + kEnd + ".");
}

TEST(Complete, AWrongWordStaysMarkedWhileTheErrorShowsThenEveryButtonComesBack) {
    VerseGame h(4);
    // CHOROU uses 6 buttons, so there are fillers. One of them as the sixth letter makes the word
    // wrong whichever letter it is.
    std::string filler = h.filler(0);
    h.type("choro");
    h.cues();
    h.type(filler);
    EXPECT_EQ(h.verse(), "JESUS " + kWrong + "CHORO" + filler + kEnd + ".");
    EXPECT_EQ(h.cues(), (Strings{"Tap", "Error"}));
    // The player sees what was typed for the error's time; nothing is taken meanwhile.
    EXPECT_EQ(h.run("expect param Errou On 1\nkey backspace\nkey c\nwait 0.9\n"), "");
    EXPECT_EQ(h.verse(), "JESUS " + kWrong + "CHORO" + filler + kEnd + ".");
    EXPECT_EQ(h.rules().phase(), VerseRules::Phase::Wrong);
    EXPECT_EQ(h.run("wait 0.1\n"), "");
    EXPECT_EQ(h.verse(), "JESUS ______.");
    EXPECT_EQ(h.rules().nextBlank(), 6);
    EXPECT_TRUE(h.typing());
    for (std::size_t b = 0; b < 17; ++b) EXPECT_TRUE(h.pressable(b)) << b;
    // After the wipe the same level can still be solved: the wrong try leaves nothing behind that
    // blocks the right word.
    h.type("chorou");
    EXPECT_FALSE(h.typing());
}

TEST(Complete, AfterTheRemoveHelpAWrongWordBringsBackOnlyTheAnswersButtons) {
    // Ten coins are exactly the price of the remove help.
    VerseGame h(4, 10);
    h.type("ch");
    EXPECT_EQ(h.run("tap Help\n"), "");
    EXPECT_EQ(h.verse(), "JESUS ______.");  // the typed letters are wiped
    EXPECT_EQ(h.rules().nextBlank(), 6);
    EXPECT_TRUE(h.rules().board().typed().empty());
    int fillers = 0;
    for (std::size_t b = 0; b < 17; ++b) {
        bool filler = h.isFiller(b);
        fillers += filler;
        // The help must change the look and the press together, for fillers only; the answer's
        // buttons stay as they were, including C and H, which had been typed.
        EXPECT_EQ(h.hiddenLook(b), filler) << b;
        EXPECT_EQ(h.pressable(b), !filler) << b;
    }
    // 17 buttons less the 6 letters of CHOROU.
    EXPECT_EQ(fillers, 11);
    // A hidden filler cannot be typed from the keyboard either.
    h.type(h.filler(0));
    EXPECT_EQ(h.verse(), "JESUS ______.");
    // A wrong word made of the answer's own letters is the only kind left to type. The wipe after
    // it must not bring the fillers back with the answer's buttons.
    h.type("choruo");
    EXPECT_EQ(h.run("wait 1\n"), "");
    EXPECT_EQ(h.verse(), "JESUS ______.");
    for (std::size_t b = 0; b < 17; ++b) {
        EXPECT_EQ(h.pressable(b), !h.isFiller(b)) << b;
        EXPECT_EQ(h.hiddenLook(b), h.isFiller(b)) << b;
    }
}

TEST(Complete, TheHelpsAreGrantedAtTheirExactPriceAndRefusedOneCoinShort) {
    struct Case {
        const char* control;
        int coins;
        bool granted;
    };
    // For each price there is one case that just covers it and one that is a coin short: 10 and 9
    // for removing letters, 20 and 19 for the reference.
    for (const Case& c : {Case{"Help", 10, true}, Case{"Help", 9, false}, Case{"VerReff", 20, true},
                          Case{"VerReff", 19, false}}) {
        SCOPED_TRACE(std::string(c.control) + " with " + std::to_string(c.coins));
        VerseGame h(2, c.coins);
        bool remove = std::string(c.control) == "Help";
        EXPECT_EQ(h.run(std::string("tap ") + c.control + "\n"), "");
        if (!c.granted) {
            EXPECT_EQ(h.cues(), Strings{"Help"});
            EXPECT_EQ(h.toast(), "Moedas insuficientes");
            // The wait would let a late payment or reveal show itself. A refusal must leave the
            // balance, the reference and the buttons untouched.
            h.run("wait 1.5\n");
            EXPECT_EQ(h.gc().moedas, c.coins);
            EXPECT_EQ(h.reff(), "?");
            for (std::size_t b = 0; b < 17; ++b) EXPECT_FALSE(h.hiddenLook(b));
            continue;
        }
        Strings first = h.cues();
        EXPECT_EQ(first, remove ? (Strings{"Remove", "Coins"}) : (Strings{"Tap", "Coins"}));
        // Paid at once; the label counts one coin every 0.05 s, down to nothing.
        EXPECT_EQ(h.gc().moedas, 0);
        // The label is only an animation behind the real balance: after 3 frames it has dropped by
        // one, to 9 or 19, while the saved value is already 0.
        EXPECT_EQ(h.run("frames 3\nexpect text MoedasTxt " + std::to_string(c.coins - 1) + "\n"), "");
        EXPECT_EQ(h.engine.prefs().getInt("Moedas"), 0);
        // Twenty coins at 0.05 s need 1 s, so 1.2 s is enough for the count and for the 11
        // characters of the reference, which take about half as long.
        h.run("wait 1.2\n");
        EXPECT_EQ(h.run("expect text MoedasTxt 0\n"), "");
        EXPECT_EQ(h.toast(), remove ? "-10 Moedas" : "-20 Moedas");
        if (!remove) {
            EXPECT_EQ(h.reff(), "Gênesis 1:3");
        }
        // Used once: reported as used, before the (now empty) balance is looked at.
        h.cues();
        // With 0 coins both refusals would apply. The toast shows which check comes first, and for
        // the reference it repeats the hint instead of asking for money.
        EXPECT_EQ(h.run(std::string("tap ") + c.control + "\n"), "");
        EXPECT_EQ(h.cues(), Strings{"Help"});
        EXPECT_EQ(h.toast(), remove ? "Ajuda já solicitada" : "Encontre a resposta nesta referência");
    }
}

// A help taken looks used (another colour, a tick for its price) until the next level.
TEST(Complete, AHelpTakenLooksUsedUntilTheNextLevel) {
    // Thirty coins pay for both helps, 10 and 20.
    VerseGame h(2, 30);
    // The colours are read before anything is bought, so the test compares with the scene's own
    // colours and holds no values of its own.
    const eng::Color blue = h.node("Help")->image->color, green = h.node("VerReff")->image->color;
    // Each help carries its own mark: after the first purchase the reference control must still
    // show its price.
    EXPECT_EQ(h.run("expect shown Help/Preco\nexpect hidden Help/Usada\ntap Help\nframes 1\n"
                    "expect hidden Help/Preco\nexpect shown Help/Usada\nexpect shown VerReff/Preco\n"
                    "expect hidden VerReff/Usada\ntap VerReff\nframes 1\nexpect shown VerReff/Usada\n"),
              "");
    EXPECT_NE(h.node("Help")->image->color, blue);
    EXPECT_NE(h.node("VerReff")->image->color, green);
    // Time for all 30 coins to count down, at 0.05 s each, before the level is solved.
    h.run("wait 1.5\n");
    h.solve("luz");
    EXPECT_EQ(h.run("tap Proximo\nframes 1\nexpect shown Help/Preco\nexpect hidden Help/Usada\n"
                    "expect shown VerReff/Preco\nexpect hidden VerReff/Usada\n"),
              "");
    EXPECT_EQ(h.node("Help")->image->color, blue);
    EXPECT_EQ(h.node("VerReff")->image->color, green);
}

TEST(Complete, TwoHelpsBoughtTogetherCountDownTogetherAndCannotOverspend) {
    VerseGame h(2, 30);
    // The second tap comes while the first help is still being counted. Both prices go off, 30 -
    // 10 - 20 = 0, so neither count overwrites the other's result.
    EXPECT_EQ(h.run("tap Help\ntap VerReff\nwait 1.5\n"), "");
    EXPECT_EQ(h.gc().moedas, 0);
    // With 25 coins the first help takes 10 of them; the reveal is refused before the count ends.
    VerseGame poor(2, 25);
    EXPECT_EQ(poor.run("tap Help\ntap VerReff\n"), "");
    // The check uses the real balance, 25 - 10 = 15, which is below 20. The label would still have
    // shown more than 20 at this moment.
    EXPECT_EQ(poor.toast(), "Moedas insuficientes");
    poor.run("wait 1.5\n");
    EXPECT_EQ(poor.gc().moedas, 15);
    EXPECT_EQ(poor.reff(), "?");
}

TEST(Complete, TheRightWordOpensTheNextLevelAndPaysFifteenCoinsAtOnce) {
    VerseGame h(2, 5);
    // The win must write its own value over the old one, not keep the larger of the two.
    h.engine.prefs().set("NivelComplete3", int32_t(99));  // left by an earlier run
    h.type("lu");
    h.cues();
    h.type("z");
    EXPECT_EQ(h.cues(), (Strings{"Tap", "Correct", "Coins", "Tap"}));
    // The next level is saved as open, but idNivel stays on the solved level until the player
    // continues.
    EXPECT_EQ(h.run("expect pref NivelComplete3 3\nexpect state idNivel 2\n"), "");
    EXPECT_EQ(h.gc().moedas, 20);   // the whole bonus at once; the label counts one coin every 0.05 s
    for (int frame = 1; frame <= 45; ++frame) {
        h.run("frames 1\n");
        // Whole-number division gives the steps: frame 2 still shows 5, frame 3 shows 6 and frame
        // 45 shows 5 + 15 = 20.
        ASSERT_EQ(h.run("expect text MoedasTxt " + std::to_string(5 + frame / 3) + "\n"), "") << "frame " << frame;
    }
    EXPECT_EQ(h.toast(), "+15 Moedas");
    EXPECT_EQ(h.run("wait 2\nexpect param painelAcertou Win true\nexpect text painelAcertou/card/Bonus/Texto "
                    "\"+15 Moedas\"\nexpect state moedas 20\nexpect pref Moedas 20\n"),
              "");
    // Continuing only moves on.
    h.cues();
    EXPECT_EQ(h.run("tap Proximo\n"), "");
    // No Coins cue here: the bonus was paid with the word, and paying again on Proximo would
    // double it.
    EXPECT_EQ(h.cues(), (Strings{"Tap"}));
    // The balance stays at 20 after another second, and level 4's key is not there, because only
    // solving level 3 writes it.
    EXPECT_EQ(h.run("expect state idNivel 3\nexpect text ReffTxt ?\nexpect param painelAcertou Win false\n"
                    "frames 1\nexpect text NivelTxt \"Nível 4\"\nwait 1\nexpect state moedas 20\n"
                    "expect nopref NivelComplete4\n"),
              "");
    EXPECT_EQ(h.verse(), "O SENHOR É MEU PASTOR, NADA ME _______.");
    EXPECT_TRUE(h.typing());
    // The confetti goes 4 s after moving on.
    EXPECT_EQ(h.run("wait 2.1\nexpect shown confets\nwait 1\nexpect hidden confets\n"), "");
}

// Whenever the player leaves after the right word, the next level is open and the bonus paid.
TEST(Complete, LeavingAtAnyMomentOfTheWinKeepsTheLevelAndTheBonus) {
    struct Case {
        const char* when;
        const char* leave;
    };
    // The moments follow the win's timeline: the 15 coins are counted by 0.75 s, the panel opens
    // at about 2.05 s, and continuing moves on to the next level. Each way out is tried in at
    // least one of these stretches.
    const Case cases[] = {
        {"at once, by the back key", "key back\n"},
        {"0.5 s later, by the back control", "wait 0.5\ntap Voltar\n"},
        {"while the reference types, 0.3 s later", "wait 0.3\nkey back\n"},
        {"after the count, before the panel", "wait 1.8\nkey back\n"},
        {"on the level-passed panel, by its Menu", "wait 2.5\ntap painelAcertou/Voltar\n"},
        {"on the level-passed panel, by the back key", "wait 2.5\nkey back\n"},
        {"after continuing", "wait 2.5\ntap Proximo\nwait 0.3\ntap Voltar\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        VerseGame h(2, 5);
        h.type("luz");
        // The saved values are read right after the scene change, then the balance once more 2 s
        // later, so that a count left running cannot pay a second time in the Menu.
        EXPECT_EQ(h.run(std::string(c.leave) + "expect scene Menu\nframes 1\nexpect pref NivelComplete3 3\n"
                                               "expect pref Moedas 20\nwait 2\nexpect state moedas 20\n"),
                  "");
    }
}

TEST(Complete, ASecondPressOnTheClosingPanelDoesNotSkipALevel) {
    VerseGame h(2, 0);
    h.solve("luz");
    // The button still shows while its panel closes, so a quick second press can land on it.
    EXPECT_EQ(h.run("tap Proximo\nexpect shown Proximo\n"), "");
    h.tapWhere("Proximo");
    EXPECT_EQ(h.run("wait 1.5\n"), "");
    // One step only, from 2 to 3, and one bonus. A second advance would have reached level 4.
    EXPECT_EQ(h.gc().idNivel, 3);
    EXPECT_EQ(h.gc().moedas, 15);
    EXPECT_FALSE(h.engine.prefs().has("NivelComplete4"));
}

TEST(Complete, TheLastLevelOpensTheAllDonePanelPaysNothingAndWritesNoKey) {
    VerseGame h(4, 7);
    h.solve("chorou");
    h.cues();
    EXPECT_EQ(h.run("tap Proximo\n"), "");
    EXPECT_EQ(h.cues(), (Strings{"Tap", "Win"}));
    EXPECT_NE(h.node("painelAcertou/card/Bonus/Texto")->text(), "+15 Moedas");  // nothing to promise
    // There is no next level to move to, so idNivel stays 4 and no key is written. The 5 s wait is
    // longer than the 4 s after which confetti goes when play continues: here it stays.
    EXPECT_EQ(h.run("expect param painelAcabou Open true\nexpect param painelAcertou Win false\n"
                    "wait 5\nexpect shown confets\nexpect state moedas 7\nexpect state idNivel 4\n"
                    "expect nopref NivelComplete5\ntap painelAcabou/Voltar\nexpect scene Menu\n"
                    "expect state moedas 7\n"),
              "");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Complete, LeavingWhileCoinsAreCountedKeepsTheRightBalance) {
    VerseGame bonus(2, 5);
    bonus.type("luz");
    // 0.3 s are 18 frames, so the label has counted 6 coins, 5 + 6 = 11, while the balance is
    // already 20. Leaving must save the balance and not the number on the label.
    EXPECT_EQ(bonus.run("wait 0.3\nexpect state moedas 20\nexpect text MoedasTxt 11\ntap Voltar\nexpect scene Menu\n"
                        "expect state moedas 20\nexpect pref Moedas 20\nwait 1\nexpect state moedas 20\n"),
              "");
    VerseGame payment(2, 12);
    // The same for a payment: 12 - 10 = 2 is kept although the label had hardly begun to count.
    EXPECT_EQ(payment.run("tap Help\ntap Voltar\nexpect scene Menu\nwait 1\nexpect state moedas 2\n"
                          "expect pref Moedas 2\n"),
              "");
}

TEST(Complete, MenuOnTheLevelPassedPanelOpensTheNextLevelAndPaysTheBonusFirst) {
    VerseGame h(2, 5);
    h.solve("luz");
    EXPECT_EQ(h.run("tap painelAcertou/Voltar\nexpect scene Menu\nexpect pref NivelComplete3 3\n"
                    "expect state moedas 20\nexpect pref Moedas 20\n"),
              "");
}

TEST(Complete, ALetterPressedWhileAWrongWordWaitsDoesNotWritePastTheBlank) {
    VerseGame h(4);
    h.type("choru");
    // The last letter and one more arrive in the same frame.
    h.engine.input().typeText("o" + h.filler(0));
    h.frames(1);
    EXPECT_EQ(h.verse(), "JESUS " + kWrong + "CHORUO" + kEnd + ".");
    h.run("wait 1\n");
    EXPECT_EQ(h.verse(), "JESUS ______.");
    for (std::size_t b = 0; b < 17; ++b) EXPECT_TRUE(h.pressable(b)) << b;
}

TEST(Complete, TheRevealedReferenceIsTypedAgainFromEmptyAndCanBeBoughtOnTheNextLevel) {
    VerseGame h(2, 40);
    // Bought and then interrupted after two characters, so the win finds the reference half typed.
    EXPECT_EQ(h.run("tap VerReff\nframes 3\nexpect text ReffTxt Gê\n"), "");
    h.type("luz");  // solved while the reveal is still typing
    // The win starts the typing over instead of going on from "Gê". Two typings running at once
    // would mix their characters.
    EXPECT_EQ(h.reff(), "G");
    h.run("wait 2.5\n");
    EXPECT_EQ(h.reff(), "Gênesis 1:3");
    // The new level hides its reference again and its help is for sale again; a used mark carried
    // over would refuse this purchase.
    EXPECT_EQ(h.run("tap Proximo\nexpect text ReffTxt ?\nwait 0.3\ntap VerReff\nwait 1\n"), "");
    EXPECT_EQ(h.reff(), "Salmos 23:1");
    // Start, reveal, bonus, second reveal: 15 coins are left.
    EXPECT_EQ(h.gc().moedas, 40 - 20 + 15 - 20);
}

TEST(Complete, TheKeyboardSkipsLettersWithoutAButtonAndRestsUnderThePanel) {
    VerseGame h(2);
    EXPECT_EQ(h.run("key ç\nkey 1\n"), "");  // no such buttons: nothing happens
    EXPECT_TRUE(h.cues().empty());
    // "E DISSE DEUS: HAJA " is 19 characters, so the next blank is still the first one.
    EXPECT_EQ(h.rules().nextBlank(), 19);
    // Mixed case shows that the keyboard does not care about it, although the buttons hold
    // capitals.
    h.solve("LuZ");
    h.cues();
    // With the panel open the keys must do nothing, not even sound; a Backspace could otherwise
    // undo the solved word.
    EXPECT_EQ(h.run("key l\nkey backspace\n"), "");
    EXPECT_TRUE(h.cues().empty());
}

TEST(Complete, ALevelOutsideTheBankPlaysTheFirstLevel) {
    // One number past the end and one below zero: each end of the range needs its own check before
    // the level list is read.
    for (int bad : {99, -1}) {
        VerseGame h(bad);
        // The corrected number is stored back, so what follows from it, such as the next level,
        // counts from 0 too.
        EXPECT_EQ(h.gc().idNivel, 0);
        EXPECT_EQ(h.verse(), "E CHEGOU AO _________________ DO EXÉRCITO");
        const auto& log = h.engine.log().all();
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "Complete: idNivel " + std::to_string(bad) + " is outside the 5 levels; level 0 is played"),
                  log.end());
    }
}

TEST(Complete, ALevelWithoutAReferenceOpensThePanelOneAndAHalfSecondsAfterTheWord) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "verse_empty_reff";
    fs::create_directories(dir);
    std::ofstream(dir / "verses.json")
        << R"({"Niveis": [{"verso": "Jesus chorou.", "reff": ""}], "palavraDoNivel": ["chorou"]})";
    {
        // The inner block ends the game before its content folder is deleted.
        VerseGame h(0, 0, dir.string());
        h.type("chorou");
        EXPECT_EQ(h.reff(), "");
        // With no characters to type only the 1.5 s remain: the panel is closed at frame 89 and
        // open at frame 90.
        EXPECT_EQ(h.run("frames 89\nexpect param painelAcertou Win false\nframes 1\n"
                        "expect param painelAcertou Win true\n"),
                  "");
    }
    fs::remove_all(dir);
}

TEST(Complete, TheBarShowsTheLevelAndTheGroupedBalanceAndSavesIt) {
    VerseGame h(2, 12345);
    // Level index 2 is shown as 3, and the thousands are split by a point on the label only; the
    // saved number stays plain.
    EXPECT_EQ(h.run("frames 1\nexpect text NivelTxt \"Nível 3\"\nexpect text MoedasTxt 12.345\n"
                    "expect pref Moedas 12345\nexpect text info \"Bom jogo!\"\nexpect text ReffTxt ?\n"),
              "");
}

TEST(Complete, TheSceneFitsThePhoneScreenAndCreditsTheBible) {
    VerseGame h(0);
    h.run("frames 1\n");
    EXPECT_EQ(h.node("Credito")->text(), "Bíblia Livre (BLIVRE) — CC BY 4.0");
    // Without rich text the colour tags around a finished word would show as letters.
    EXPECT_TRUE(h.node("VersiculoTxt")->label->rich);
    // Every control and text that shows lies inside the 720 x 1280 screen.
    std::vector<eng::Node*> stack{&h.engine.sceneRoot()};
    while (!stack.empty()) {
        eng::Node* n = stack.back();
        stack.pop_back();
        if (!n->shown || n->name == "Background") continue;
        for (auto& c : n->children()) stack.push_back(c.get());
        if (!n->button && !n->label) continue;
        eng::ScreenRect r = n->screenRect();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 720 && r.y + r.h <= 1280) << n->name;
        if (n->button) {
            // Button letters have a smallest size of 28, so that they can be read on a phone.
            EXPECT_GE(n->findLabel()->size, 28.f) << n->name;
        }
    }
    for (std::size_t b = 0; b < 17; ++b) EXPECT_EQ(h.button(b).parent(), h.node("Grid"));
}

}  // namespace
