// The crossword scene, played through scripts and the controller on the virtual clock.
// Fixture levels (tests/fixtures/crossword/levels):
//   0: PAZ (cells 10-12 across), AMOR (11 down), ORAR (29-32 across), REI (32 down)
//   1: CORAÇÃO (19-25 across), PÃO (15 down, crossing at the Ã), FÉ (46-47 across)
//   2: JESUS (20-24 across), the last level
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "engine/text.hpp"
#include "games/crossword/crossword.hpp"
#include "support/harness.hpp"

namespace {

using games::crossword::Crossword;
using games::crossword::CrosswordRules;

// The tests tell which word is in play by the clue on screen, so these four texts must match the
// clues of fixture level 0 exactly.
const std::string kPaz = "Fruto do Espírito, com a alegria e a longanimidade (Gálatas 5:22).";
const std::string kAmor = "O maior dos três: a fé, a esperança e o ... (1 Coríntios 13:13).";
const std::string kOrar = "Um discípulo pediu: Senhor, ensina-nos a ... (Lucas 11:1).";
const std::string kRei = "Davi foi ungido ... sobre Israel em Hebrom (2 Samuel 5:3).";

struct CrosswordHarness : test::Harness {
    CrosswordHarness() : test::Harness(test::fixture("crossword/levels")) {}
    Crossword& cw() { return *engine.find<Crossword>(); }
    const CrosswordRules& rules() { return cw().rules(); }
    const games::LetterBoard& board() { return rules().board(); }
    bool typing() { return rules().phase() == CrosswordRules::Phase::Typing; }
    // The desktop keyboard, one key a frame.
    std::string keys(const std::string& word) {
        std::string script;
        for (char32_t c : eng::text::toU32(word)) script += "key " + eng::text::toUtf8(c) + "\n";
        return run(script);
    }
    eng::Node& cell(int i) { return *node("grid/#" + std::to_string(i)); }
    eng::Node& key(int k) { return *node("gridLetras/#" + std::to_string(k)); }
    std::string letter(int i) { return cell(i).text(); }
    eng::Color letterColour(int i) { return cell(i).child(0)->label->color; }
    eng::Color background(int i) { return cell(i).image->color; }
    int shownKeys() {
        int n = 0;
        for (int k = 0; k < Crossword::kKeys; ++k) n += key(k).image->enabled ? 1 : 0;
        return n;
    }
    std::string cues() { return run("cues"); }
};

TEST(Crossword, ARightWordIsSavedAndTheNextWordFollowsTheListOrder) {
    CrosswordHarness h;
    h.enter("Crossword", 0, 0);
    EXPECT_EQ(h.run("expect text DicaTxt " + kPaz + "\nexpect text info/Message Bom jogo!\n"
                    "expect text NivelTxt Nível 1\n"),
              "");
    EXPECT_EQ(h.keys("PAZ"), "");
    EXPECT_EQ(h.run("expect pref \"Level 0 Palavra 0\" 0\nexpect param Acertou On 1\n"), "");
    EXPECT_EQ(h.background(10), h.cw().Correct);
    EXPECT_EQ(h.cues(), "Tap\nTap\nTap\nCorrect\n");
    // With unsolved words 0, 1, 2, 3 and indexList 0: word 2, then 1, then 3.
    h.run("wait 2");
    EXPECT_EQ(h.cues(), "");  // the move after a right word plays no tap
    EXPECT_EQ(h.run("expect text DicaTxt " + kOrar + "\n"), "");
    EXPECT_EQ(h.background(29), h.cw().AtualBox);
    EXPECT_EQ(h.background(10), h.cw().Default);
    EXPECT_EQ(h.letterColour(10), h.cw().TextOff);
    h.keys("ORAR");
    EXPECT_EQ(h.run("expect pref \"Level 0 Palavra 2\" 2\nwait 2\nexpect text DicaTxt " + kAmor + "\n"), "");
    // The letters AMOR shares with the solved words show in the pre-filled colour.
    EXPECT_EQ(h.letter(11), "A");
    EXPECT_EQ(h.letterColour(11), h.cw().LetterWord);
    EXPECT_EQ(h.letterColour(29), h.cw().LetterWord);
    EXPECT_EQ(h.letterColour(20), eng::Color::white());
    EXPECT_FALSE(h.board().lastWord());
    h.keys("AMOR");
    EXPECT_EQ(h.run("wait 2\nexpect text DicaTxt " + kRei + "\n"), "");
    EXPECT_TRUE(h.board().lastWord());
    EXPECT_EQ(h.exitCode(), 0);
}

// The judgement sits at the end of the word judged and covers no cell's letter.
TEST(Crossword, TheRightAndWrongBadgesSitBesideTheWordJudged) {
    struct Case {
        const char* typed;
        const char* badge;
        int lastCell;
    };
    for (const Case& c : {Case{"PAZ", "Acertou", 12}, Case{"ZAP", "Errou", 12}}) {
        SCOPED_TRACE(c.badge);
        CrosswordHarness h;
        h.enter("Crossword", 0, 0);
        h.keys(c.typed);
        h.run("frames 20");
        ASSERT_EQ(h.run(std::string("expect shown ") + c.badge + "\n"), "");
        const eng::ScreenRect badge = h.node(c.badge)->screenRect(), last = h.cell(c.lastCell).screenRect();
        for (int i = 0; i < Crossword::kCells; ++i) EXPECT_FALSE(badge.contains(h.cell(i).screenRect().center())) << i;
        // Its centre lies by the last cell's top right corner.
        EXPECT_NEAR(badge.center().x, last.x + last.w, 12.f);
        EXPECT_NEAR(badge.center().y, last.y, 12.f);
    }
}

TEST(Crossword, TheKeyboardHoldsEachLetterOfTheWordOnItsOwnButton) {
    CrosswordHarness h;
    h.enter("Crossword", 0, 0);
    h.keys("PAZ");
    h.run("wait 2");  // ORAR, with its two Rs
    // The word's own keys carry its letters, the two Rs on two keys.
    std::u32string own;
    for (const auto& k : h.board().keys())
        if (k.ofWord) own += k.letter;
    std::sort(own.begin(), own.end());
    EXPECT_EQ(own, U"AORR");
    for (int k = 0; k < Crossword::kKeys; ++k) {
        EXPECT_EQ(h.key(k).name, h.key(k).text());
        EXPECT_EQ(h.key(k).name, eng::text::toUtf8(h.board().keys()[std::size_t(k)].letter));
        EXPECT_EQ(eng::text::length(h.key(k).name), 1u);
        EXPECT_TRUE(h.key(k).button->enabled);
    }
    EXPECT_EQ(h.board().currentWord()->cells, (std::vector<int>{29, 30, 31, 32}));
    // Skipping draws the keyboard again for the next word.
    h.run("key enter");  // from list position 1 to 2: word 3, down
    EXPECT_EQ(h.board().currentWord()->cells, (std::vector<int>{32, 41, 50}));
    own.clear();
    for (const auto& k : h.board().keys())
        if (k.ofWord) own += k.letter;
    std::sort(own.begin(), own.end());
    EXPECT_EQ(own, U"EIR");
}

TEST(Crossword, AWrongWordShowsTheErrorAndIsEmptiedTwoSecondsLater) {
    CrosswordHarness h;
    h.enter("Crossword", 0, 0);
    EXPECT_EQ(h.keys("ZAP"), "");
    EXPECT_EQ(h.run("expect text grid/#10 Z\nexpect param Errou On 1\nexpect nopref \"Level 0 Palavra 0\"\n"), "");
    EXPECT_EQ(h.background(11), h.cw().Error);
    EXPECT_EQ(h.cues(), "Tap\nTap\nTap\nError\n");
    // Input waits during the feedback.
    EXPECT_EQ(h.run("key P\nwait 1.9\nexpect text grid/#12 P\nexpect text DicaTxt " + kPaz + "\n"), "");
    // Cell 12 already showed the P of ZAP, so its text alone proves little. The empty cue list
    // shows that the extra P was dropped, since an accepted letter plays a tap.
    EXPECT_EQ(h.cues(), "");
    EXPECT_EQ(h.run("wait 0.1\nexpect text grid/#10 \"\"\nexpect text grid/#12 \"\"\n"), "");
    EXPECT_EQ(h.background(10), h.cw().AtualBox);
    EXPECT_EQ(h.background(11), h.cw().Selecionado);
    // The wrong word had used up three keys. They must be free again, or PAZ could not be typed
    // with the same letters.
    for (int k = 0; k < Crossword::kKeys; ++k) EXPECT_TRUE(h.key(k).button->enabled);
    EXPECT_EQ(h.keys("PAZ"), "");
    EXPECT_EQ(h.run("expect pref \"Level 0 Palavra 0\" 0\n"), "");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Crossword, ErasingTakesBackTheLastLetterAndFreesItsButton) {
    CrosswordHarness h;
    h.enter("Crossword", 0, 0);
    h.run("key backspace");
    EXPECT_EQ(h.cues(), "Erase\n");
    h.keys("PA");
    eng::Node* aButton = &h.key(h.board().pressedKeys().back());
    h.run("frames 1");
    EXPECT_FALSE(aButton->button->enabled);
    EXPECT_EQ(aButton->child(0)->label->color, h.cw().keyboard->look.usedLabel);
    EXPECT_NE(aButton->image->color, h.key(h.board().keyFor(U'Z')).image->color);  // dimmed
    EXPECT_EQ(h.background(12), h.cw().AtualBox);
    h.run("tap Apagar");
    EXPECT_EQ(h.letter(11), "");
    EXPECT_EQ(h.letter(10), "P");
    EXPECT_EQ(h.background(11), h.cw().AtualBox);
    EXPECT_EQ(h.background(12), h.cw().Selecionado);
    EXPECT_TRUE(aButton->button->enabled);
    EXPECT_EQ(aButton->child(0)->label->color, eng::Color::white());
    EXPECT_EQ(h.board().typed(), U"P");
    // The same letter again finishes the word by touch.
    h.run("tap gridLetras/A\ntap gridLetras/Z");
    EXPECT_EQ(h.run("expect pref \"Level 0 Palavra 0\" 0\n"), "");
}

TEST(Crossword, LettersOfASkippedWordStayAndCountForNothing) {
    CrosswordHarness h;
    h.enter("Crossword", 0, 0);
    h.keys("PA");
    EXPECT_EQ(h.run("tap Prox\nexpect text DicaTxt " + kAmor + "\n"), "");
    EXPECT_EQ(h.cues(), "Tap\nTap\nTap\n");
    EXPECT_EQ(h.letterColour(10), h.cw().TextOff);
    EXPECT_EQ(h.letter(11), "A");
    EXPECT_EQ(h.letterColour(11), h.cw().LetterWord);
    EXPECT_EQ(h.board().typed(), U"");
    // The shared cell is typed over like any other.
    h.keys("AMOR");
    EXPECT_EQ(h.run("expect pref \"Level 0 Palavra 1\" 1\nexpect nopref \"Level 0 Palavra 0\"\n"), "");
}

TEST(Crossword, TheRemoveHelpCostsTenCoinsOncePerWord) {
    {
        CrosswordHarness h;
        h.enter("Crossword", 0, 9);
        EXPECT_EQ(h.run("tap Remover\nexpect text info/Message Moedas insuficientes\nwait 1\nexpect state moedas 9\n"),
                  "");
        EXPECT_EQ(h.cues(), "Help\n");
        EXPECT_EQ(h.shownKeys(), 11);
    }
    CrosswordHarness h;
    h.enter("Crossword", 0, 10);
    h.keys("P");
    h.cues();
    // The price is paid at once; the label counts down to it.
    EXPECT_EQ(h.run("tap Remover\nexpect text info/Message -10 Moedas\nexpect state moedas 0\nexpect text MoedasTxt 10\n"), "");
    EXPECT_EQ(h.cues(), "Remove\nCoins\n");
    EXPECT_EQ(h.node("MoedasTxt")->label->color, h.cw().CoinDecrease);
    EXPECT_EQ(h.letter(10), "");
    EXPECT_EQ(h.background(10), h.cw().AtualBox);
    EXPECT_EQ(h.shownKeys(), 3);
    for (int k = 0; k < Crossword::kKeys; ++k) EXPECT_EQ(h.key(k).button->enabled, h.key(k).image->enabled);
    EXPECT_EQ(h.run("frames 3\nexpect text MoedasTxt 9\nexpect pref Moedas 0\nwait 0.45\nexpect text MoedasTxt 0\n"),
              "");
    EXPECT_EQ(h.node("MoedasTxt")->label->color, eng::Color::white());
    // Refused a second time, also after a wrong word; the fillers stay hidden.
    h.engine.audio().takePlayed();
    h.gc().moedas = 50;
    EXPECT_EQ(h.run("tap Remover\nexpect text info/Message Ajuda já solicitada\n"), "");
    EXPECT_EQ(h.cues(), "Help\n");
    h.keys("ZAP");
    h.run("wait 2");
    EXPECT_EQ(h.shownKeys(), 3);
    h.run("tap Remover");
    EXPECT_EQ(h.run("expect text info/Message Ajuda já solicitada\nexpect state moedas 50\n"), "");
    // The next word brings the keyboard back and allows the help again.
    h.run("tap Prox");
    EXPECT_EQ(h.shownKeys(), 11);
    EXPECT_EQ(h.run("tap Remover\nwait 0.5\nexpect state moedas 40\n"), "");
}

TEST(Crossword, TheLevelsLastWordPaysThirtyCoinsAtOnceAndTheNextLevelWaitsBehindItsPanel) {
    CrosswordHarness h;
    h.engine.prefs().set("Level 0 Palavra 0", int32_t(0));
    h.engine.prefs().set("Level 0 Palavra 1", int32_t(1));
    h.engine.prefs().set("Level 0 Palavra 3", int32_t(3));
    h.enter("Crossword", 0, 0);
    // Solved words are restored; the one word left is current.
    EXPECT_EQ(h.letter(10), "P");
    EXPECT_EQ(h.letter(50), "I");
    EXPECT_EQ(h.letterColour(50), h.cw().TextOff);
    EXPECT_TRUE(h.board().lastWord());
    EXPECT_EQ(h.run("expect text DicaTxt " + kOrar + "\n"), "");
    h.keys("ORAR");
    // The win is saved with the last letter: the next level's key and the whole bonus, the label
    // counting towards it.
    EXPECT_EQ(h.cues(), "Tap\nTap\nTap\nTap\nCorrect\nCoins\n");
    EXPECT_EQ(h.run("expect pref Crossword1 1\nexpect state moedas 30\nexpect text info/Message +30 Moedas\n"
                    "frames 3\nexpect text MoedasTxt 1\nframes 3\nexpect text MoedasTxt 2\nexpect pref Moedas 30\n"),
              "");
    EXPECT_EQ(h.node("MoedasTxt")->label->color, h.cw().CoinAdd);
    EXPECT_EQ(h.run("frames 113\nexpect param painelPassou Win false\nframes 1\n"
                    "expect param painelPassou Win true\nexpect shown painelPassou\nexpect shown Confets\n"
                    "expect state idNivel 1\nexpect state moedas 30\nframes 1\nexpect text NivelTxt Nível 1\n"),
              "");
    EXPECT_EQ(h.node("MoedasTxt")->label->color, eng::Color::white());
    EXPECT_NE(h.cues().find("Pass\n"), std::string::npos);
    // The next level is laid out behind the panel, no word current yet.
    EXPECT_EQ(h.background(19), h.cw().Default);
    EXPECT_EQ(h.background(10), h.cw().colorNull);
    EXPECT_EQ(h.letter(10), "");
    EXPECT_EQ(h.letter(19), "");
    EXPECT_EQ(h.rules().phase(), CrosswordRules::Phase::Passed);
    EXPECT_FALSE(h.board().lastWord());
    // The desktop keyboard does not reach under the panel.
    EXPECT_EQ(h.run("wait 0.5\nkey enter\nkey C\n"), "");
    EXPECT_EQ(h.rules().phase(), CrosswordRules::Phase::Passed);
    EXPECT_EQ(h.letter(19), "");
    // Continue only moves on: the first word of the level is in play, nothing more is paid.
    h.cues();
    EXPECT_EQ(h.run("tap Proximo\nexpect text DicaTxt Amarás o Senhor teu Deus de todo o teu ... (Mateus 22:37).\n"
                    "frames 1\nexpect text NivelTxt Nível 2\nexpect shown painelPassou\n"),
              "");
    EXPECT_EQ(h.cues(), "Tap\n");
    EXPECT_TRUE(h.typing());
    // A second press while the panel closes does nothing.
    const std::vector<games::LetterBoard::Key> keys = h.board().keys();
    h.tapWhere("Proximo");
    EXPECT_EQ(h.run("wait 1\nexpect state moedas 30\nexpect text MoedasTxt 30\nexpect hidden painelPassou\n"), "");
    EXPECT_EQ(h.board().keys().size(), keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(h.board().keys()[k].letter, keys[k].letter);
    EXPECT_EQ(h.run("expect shown Confets\nwait 3\nexpect hidden Confets\n"), "");
    EXPECT_EQ(h.exitCode(), 0);
}

// Whenever the player leaves after the level's last word, the level is open and the bonus paid.
TEST(Crossword, LeavingAtAnyMomentOfTheWinKeepsTheLevelAndTheBonus) {
    struct Case {
        const char* when;
        int level;
        const char* leave;   // after the last letter
        int coins;           // the balance left in the saves
        const char* key;     // the open-level key, or "" for none
    };
    const Case cases[] = {
        {"at once, by the back key", 0, "key back\n", 30, "Crossword1"},
        {"0.5 s later, by the back control", 0, "wait 0.5\ntap Voltar\n", 30, "Crossword1"},
        {"1.9 s later, before the panel", 0, "wait 1.9\nkey back\n", 30, "Crossword1"},
        {"on the level-passed panel, by its Menu", 0, "wait 2.4\ntap painelPassou/Voltar\n", 30, "Crossword1"},
        {"on the level-passed panel, by the back key", 0, "wait 2.4\nkey back\n", 30, "Crossword1"},
        {"the last level, 0.5 s later", 2, "wait 0.5\nkey back\n", 30, ""},
        {"the last level, on the all-done panel", 2, "wait 2.4\ntap painelAcabou/Voltar\n", 30, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        CrosswordHarness h;
        for (int w = 0; w < 3; ++w) h.engine.prefs().set(Crossword::solvedKey(0, w), int32_t(w));
        h.enter("Crossword", c.level, 0);
        h.keys(c.level == 0 ? "REI" : "JESUS");
        EXPECT_EQ(h.run(std::string(c.leave) + "expect scene Menu\nframes 1\nexpect pref Moedas " +
                        std::to_string(c.coins) + "\n" +
                        (*c.key ? std::string("expect pref ") + c.key + " 1\n" : std::string("expect nopref Crossword3\n")) +
                        "expect pref \"Level " + std::to_string(c.level) + " Palavra " +
                        (c.level == 0 ? "3\" 3" : "0\" 0") + "\nwait 2\nexpect state moedas " +
                        std::to_string(c.coins) + "\n"),
                  "");
    }
}

TEST(Crossword, ACompletedLevelReopensWithTheRestartPanel) {
    CrosswordHarness h;
    for (int w = 0; w < 4; ++w) h.engine.prefs().set(Crossword::solvedKey(0, w), int32_t(w));
    h.enter("Crossword", 0, 0);
    EXPECT_EQ(h.run("expect param Restart Open true\nexpect shown Restart\n"), "");
    EXPECT_EQ(h.letter(10), "P");
    EXPECT_EQ(h.letter(38), "R");
    EXPECT_EQ(h.background(38), h.cw().Default);
    for (int c : {10, 38}) EXPECT_EQ(h.node("grid/#" + std::to_string(c) + "/#0")->label->color, h.cw().TextOff) << c;
    EXPECT_FALSE(h.typing());
    // The keyboard shows word 0's letters; nothing can be typed.
    std::string labels;
    for (int k = 0; k < Crossword::kKeys; ++k) labels += h.key(k).text();
    for (const char* l : {"P", "A", "Z"}) EXPECT_NE(labels.find(l), std::string::npos) << labels;
    h.cw().pressKey(0);
    h.cw().erase();
    h.cw().removeLetters();
    EXPECT_EQ(h.cues(), "");
    // Restart: the level's keys are deleted and word 0 is current again.
    EXPECT_EQ(h.run("wait 0.3\ntap Restart/Reiniciar\nexpect param Restart Open false\nexpect nopref \"Level 0 Palavra 0\"\n"
                    "expect nopref \"Level 0 Palavra 3\"\nexpect text DicaTxt " + kPaz + "\nexpect text grid/#38 \"\"\n"),
              "");
    EXPECT_TRUE(h.typing());
    EXPECT_EQ(h.cues(), "Tap\n");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Crossword, ContinuingIntoALevelCompletedBeforeLeavesItsRestartPanelOpen) {
    CrosswordHarness h;
    for (int w = 0; w < 3; ++w) h.engine.prefs().set(Crossword::solvedKey(1, w), int32_t(w));
    for (int w = 1; w < 4; ++w) h.engine.prefs().set(Crossword::solvedKey(0, w), int32_t(w));
    h.enter("Crossword", 0, 0);
    h.keys("PAZ");
    EXPECT_EQ(h.run("wait 2\nexpect param painelPassou Win true\nexpect param Restart Open true\n"
                    "wait 0.3\ntap Proximo\nwait 1.5\nexpect state moedas 30\nexpect param Restart Open true\n"
                    "expect shown Restart\n"),
              "");
    EXPECT_EQ(h.rules().phase(), CrosswordRules::Phase::Complete);
    // Restarting it and solving it again pays again.
    h.run("wait 0.3\ntap Reiniciar");
    h.keys("CORAÇÃO");
    h.run("wait 2");
    h.keys("FÉ");
    h.run("wait 2");
    h.keys("PÃO");
    EXPECT_EQ(h.run("wait 2.3\nexpect pref Crossword2 2\ntap Proximo\nwait 1.5\nexpect state moedas 60\n"), "");
}

TEST(Crossword, AccentsAndCedillaPlayEndToEnd) {
    CrosswordHarness h;
    h.enter("Crossword", 1, 0);
    EXPECT_EQ(h.run("frames 1\nexpect text NivelTxt Nível 2\n"), "");
    // Small letters typed on a desktop reach the capital buttons; Ç comes from the word itself.
    EXPECT_EQ(h.keys("coraç"), "");
    EXPECT_EQ(h.letter(23), "Ç");
    h.engine.input().typeText("a\xCC\x83");  // a decomposed ã is the same letter
    h.run("frames 1");
    EXPECT_EQ(h.letter(24), "Ã");
    EXPECT_EQ(h.run("key o\nexpect pref \"Level 1 Palavra 0\" 0\nwait 2\n"
                    "expect text DicaTxt Por ela Noé construiu a arca (Hebreus 11:7).\n"),
              "");
    EXPECT_EQ(h.keys("FÉ"), "");
    EXPECT_EQ(h.run("expect pref \"Level 1 Palavra 2\" 2\nwait 2\nexpect text DicaTxt Eu sou o ... da vida (João 6:35).\n"),
              "");
    EXPECT_EQ(h.letterColour(24), h.cw().LetterWord);
    // A wrong last letter: the error, and nothing saved.
    h.keys("PÃ");
    int wrong = 0;
    while (h.board().keys()[std::size_t(wrong)].letter == U'O' ||
           h.board().keys()[std::size_t(wrong)].state != games::LetterBoard::KeyState::Free)
        ++wrong;
    h.run("tap gridLetras/#" + std::to_string(wrong));
    EXPECT_EQ(h.background(15), h.cw().Error);
    EXPECT_EQ(h.run("wait 2\nexpect nopref \"Level 1 Palavra 1\"\n"), "");
    h.keys("PÃO");
    EXPECT_EQ(h.run("expect pref \"Level 1 Palavra 1\" 1\nwait 2\nexpect pref Crossword2 2\n"
                    "expect param painelPassou Win true\nwait 0.3\ntap Proximo\nexpect text DicaTxt Nasceu em Belém da Judeia (Mateus 2:1).\n"),
              "");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Crossword, TheLastLevelEndsWithTheAllDonePanelAndThirtyCoins) {
    CrosswordHarness h;
    h.enter("Crossword", 2, 5);
    h.keys("JESUS");
    h.run("wait 2");
    EXPECT_EQ(h.cues(), "Tap\nTap\nTap\nTap\nTap\nCorrect\nWin\n");
    EXPECT_EQ(h.run("expect param painelAcabou Open true\nexpect shown painelAcabou\nexpect shown Confets\n"
                    "expect nopref Crossword3\nexpect state idNivel 3\nframes 1\nexpect text NivelTxt Nível 3\n"
                    "wait 1.5\nexpect state moedas 35\nwait 5\nexpect shown Confets\n"),
              "");
    EXPECT_EQ(h.rules().phase(), CrosswordRules::Phase::AllDone);
    EXPECT_EQ(h.run("tap painelAcabou/Voltar\nexpect scene Menu\nexpect pref Moedas 35\n"), "");
}

TEST(Crossword, TheBackKeyAndTheBackControlReturnToTheMenu) {
    CrosswordHarness h;
    h.enter("Crossword", 0, 0);
    EXPECT_EQ(h.run("key back\nexpect scene Menu\n"), "");
    h.enter("Crossword", 0, 10);
    h.run("tap Remover");
    // The help being paid is paid in full.
    EXPECT_EQ(h.run("frames 6\ntap Voltar\nexpect scene Menu\nwait 1\nexpect state moedas 0\n"), "");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Crossword, LeavingWhileCoinsAreCountedSettlesTheCountInFull) {
    struct Case {
        const char* what;
        int level, coins;
        const char* script;  // level 0 starts with REI, its last word, in play
        int after;
    };
    // The help is cut off after 4 frames, with one coin counted, yet the full 10 are taken: 25
    // becomes 15. The second case leaves without pressing Continue and still gets its 30. In the
    // third the bonus is under way when the player leaves, and 5 becomes 35.
    const Case cases[] = {
        {"the back key during the help", 0, 25, "tap Remover\nframes 4\nkey back\n", 15},
        {"Menu on the level-passed panel: the bonus first", 0, 0,
         "key R\nkey E\nkey I\nwait 2.5\ntap painelPassou/Voltar\n", 30},
        {"Menu on the all-done panel while its bonus counts", 2, 5,
         "key J\nkey E\nkey S\nkey U\nkey S\nwait 2.3\ntap painelAcabou/Voltar\n", 35},
    };
    for (const Case& c : cases) {
        CrosswordHarness h;
        for (int w = 0; w < 3; ++w) h.engine.prefs().set(Crossword::solvedKey(0, w), int32_t(w));
        h.enter("Crossword", c.level, c.coins);
        // The coins and their saved value are checked on arrival in the menu and again 2 s later,
        // so a count that kept running after the scene was left would show.
        EXPECT_EQ(h.run(std::string(c.script) + "expect scene Menu\nexpect state moedas " + std::to_string(c.after) +
                        "\nexpect pref Moedas " + std::to_string(c.after) + "\nwait 2\nexpect state moedas " +
                        std::to_string(c.after) + "\n"),
                  "")
            << c.what;
    }
}

TEST(Crossword, TheNextLevelOpensWithTheLastWordEvenWhenThePlayerLeavesAtOnce) {
    {
        CrosswordHarness h;
        for (int w = 0; w < 3; ++w) h.engine.prefs().set(Crossword::solvedKey(0, w), int32_t(w));
        h.enter("Crossword", 0, 0);
        h.keys("REI");
        // The next level's key is written with the last correct letter, not at the end of the
        // two-second feedback. Leaving at once therefore loses nothing.
        EXPECT_EQ(h.run("expect pref Crossword1 1\nkey back\nexpect scene Menu\n"), "");
    }
    // A level saved complete without its successor's key (left like that before) opens it on arrival.
    CrosswordHarness h;
    // Words are marked as solved without adding Crossword1, so entering the level has to supply
    // that key itself.
    for (int w = 0; w < 4; ++w) h.engine.prefs().set(Crossword::solvedKey(0, w), int32_t(w));
    h.enter("Crossword", 0, 0);
    EXPECT_EQ(h.run("expect param Restart Open true\nexpect pref Crossword1 1\n"), "");
    // The last level has no successor to open.
    for (int w = 0; w < 1; ++w) h.engine.prefs().set(Crossword::solvedKey(2, w), int32_t(w));
    // Level 2 has a single word, now saved as solved, so it too is completed on arrival.
    h.enter("Crossword", 2, 0);
    EXPECT_EQ(h.run("expect nopref Crossword3\n"), "");
}

TEST(Crossword, ALevelOutsideTheBankPlaysTheFirstLevel) {
    CrosswordHarness h;
    // Empties the log first, so the later read returns just the message about the level index.
    h.run("log");
    h.enter("Crossword", 7, 0);
    // The index in the shared game state is corrected too, not just the level on screen, so
    // progress is saved under level 0.
    EXPECT_EQ(h.gc().idNivel, 0);
    EXPECT_EQ(h.run("expect text DicaTxt " + kPaz + "\nlog"),
              "crossword: level index 7 is outside the 3 levels; playing level index 0\n");
}

TEST(Crossword, AFeedbackOvertakenByALaterWordEndsTheLevelOnlyOnce) {
    // The player skips during a right word's feedback and solves the last word before it ends.
    CrosswordHarness h;
    h.engine.prefs().set("Level 0 Palavra 0", int32_t(0));
    h.engine.prefs().set("Level 0 Palavra 1", int32_t(1));
    h.enter("Crossword", 0, 0);
    h.keys("ORAR");
    EXPECT_EQ(h.run("wait 0.5\nkey enter\nexpect text DicaTxt " + kRei + "\n"), "");
    h.keys("REI");
    EXPECT_EQ(h.run("wait 4\nexpect state idNivel 1\nexpect nopref Crossword2\nexpect param painelPassou Win true\n"),
              "");
    // The level ended once: the next level waits behind its panel with no word in play.
    EXPECT_EQ(h.board().unsolved(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(h.rules().phase(), CrosswordRules::Phase::Passed);
    EXPECT_EQ(h.board().currentWord(), nullptr);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Crossword, AWrongFeedbackOvertakenByARightWordLeavesTheRightWordAlone) {
    CrosswordHarness h;
    h.enter("Crossword", 0, 0);
    h.keys("ZAP");
    h.run("wait 1\nkey enter");
    h.keys("AMOR");  // right, while the wrong word's feedback still runs
    EXPECT_EQ(h.run("wait 1\nexpect text grid/#20 M\n"), "");
    EXPECT_FALSE(h.typing());
    EXPECT_EQ(h.background(20), h.cw().Correct);
    EXPECT_EQ(h.run("wait 1\nexpect text DicaTxt " + kRei + "\n"), "");
    EXPECT_TRUE(h.typing());
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Crossword, TheNextWordControlDuringAWrongFeedbackMovesOnAtOnce) {
    CrosswordHarness h;
    h.enter("Crossword", 0, 0);
    h.keys("ZAP");
    EXPECT_EQ(h.run("key enter\nexpect text DicaTxt " + kAmor + "\n"), "");
    EXPECT_TRUE(h.typing());
    h.keys("AM");
    // The wrong feedback's second half now empties the word in play.
    h.run("wait 2");
    EXPECT_EQ(h.letter(20), "");
    EXPECT_EQ(h.board().typed(), U"");
    h.keys("AMOR");
    EXPECT_EQ(h.run("expect pref \"Level 0 Palavra 1\" 1\n"), "");
}

TEST(Crossword, WhileOneWordIsLeftTheNextWordControlOnlyTaps) {
    CrosswordHarness h;
    for (int w = 0; w < 3; ++w) h.engine.prefs().set(Crossword::solvedKey(0, w), int32_t(w));
    h.enter("Crossword", 0, 0);
    h.keys("R");
    h.cues();
    EXPECT_EQ(h.run("tap Prox\nexpect text DicaTxt " + kRei + "\nexpect text grid/#32 R\n"), "");
    EXPECT_EQ(h.cues(), "Tap\n");
    EXPECT_EQ(h.board().typed(), U"R");
}

TEST(Crossword, TheSceneLoadsThroughTheMenu) {
    CrosswordHarness h;
    // Reaches the scene through the menu's own controls instead of the harness shortcut, so the
    // menu's choice of game and level is covered too.
    EXPECT_EQ(h.run("wait 5\ntap SelectGame(1)\nwait 0.5\ntap grid/0\nexpect scene Crossword\n"
                    "expect text DicaTxt " + kPaz + "\n"),
              "");
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(Crossword, TheFixtureTourPassesThroughTheRealBinary) {
    // Wrong word, the word order, completion, the 30-coin count, the help down to 0 and its refusal,
    // the back key and the restart panel, as a player would drive them from the menu.
    const std::string dir = test::fixture("crossword/levels");
    // The tour runs under two seeds, so it must not depend on where one particular random sequence
    // puts the letters.
    for (const char* seed : {"1", "7"}) {
        // Error output is thrown away, so the comparison below sees standard output alone.
        std::string cmd = std::string(BG_BINARY) + " --headless --seed " + seed + " --content " + dir + " --script " +
                          dir + "/tour.script 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        std::array<char, 4096> buf;
        std::size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        // The pipe has been read to its end before this waits for the process, so the program
        // cannot be stuck on a full pipe. The result is a wait status, from which the exit code
        // has to be extracted.
        int status = pclose(p);
        // A failed expectation in the tour would print a line, so silence and exit code 0 together
        // mean that the script passed.
        EXPECT_EQ(out, "") << "seed " << seed;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "seed " << seed;
    }
}

}  // namespace
