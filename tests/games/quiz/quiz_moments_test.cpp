// The round's own moments on the screen: the options in their shown order and everything that
// follows it (the blink, the tick, the remove), asking before the stop and before leaving, the way
// out with the back key and the top bar's control, the end panel for each result, and the helps
// that look unavailable.
#include <algorithm>

#include "games/common/ui.hpp"
#include "quiz_harness.hpp"

namespace {

using quiztest::QuizHarness;
using quiztest::kStop;
namespace color = games::ui::color;

const char* kLetters[] = {"A", "B", "C", "D"};

// The letter of the button whose text is the fixture's right answer ("Certa N").
std::string rightByText(QuizHarness& h) {
    for (const char* l : kLetters)
        if (h.node(l)->child(0)->text().find("Certa") != std::string::npos) return l;
    return "";
}

TEST(QuizMoments, TheButtonsShowTheOptionsInTheirDrawnOrderAndEverythingFollowsIt) {
    int movedOffItsLetter = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QuizHarness h(seed);
        h.start();
        h.untilPlay();
        const std::string right = h.right();
        EXPECT_EQ(rightByText(h), right);
        if (right != h.round().question().correta) ++movedOffItsLetter;
        for (int p = 0; p < 4; ++p) EXPECT_EQ(h.node(kLetters[p])->child(0)->text(), h.round().textAt(p));
        // The remove hides two wrong ones by their place.
        h.ok("tap Remover\n");
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(h.node(std::string(kLetters[p]) + "/Removida")->shown, h.round().isRemoved(p)) << kLetters[p];
        EXPECT_FALSE(h.round().isRemoved(h.round().rightPosition()));
        // A wrong answer blinks the right one by its place and ticks it.
        std::string wrong;
        for (int p = 0; p < 4; ++p)
            if (p != h.round().rightPosition() && !h.round().isRemoved(p)) wrong = kLetters[p];
        h.ok("tap " + wrong + "\nwait 2.6\n");
        EXPECT_EQ(h.node(right)->image->color, color::green);
        EXPECT_EQ(h.node(wrong)->image->color, color::red);
        for (const char* l : kLetters) EXPECT_EQ(h.node(std::string(l) + "/Certa")->shown, l == right) << l;
    }
    EXPECT_GE(movedOffItsLetter, 6);   // the right answer's letter is not the bank's
}

TEST(QuizMoments, ASkipAndTheNextRungShuffleAgain) {
    QuizHarness h(4);
    h.start();
    h.untilPlay();
    std::vector<std::string> rightLetters;
    for (int k = 0; k < 3; ++k) {
        rightLetters.push_back(rightByText(h));
        h.ok("tap Pular\n");
        EXPECT_EQ(rightByText(h), h.right());
    }
    for (int rung = 0; rung < 8; ++rung) {
        h.climbOne();
        h.untilPlay();
        EXPECT_EQ(rightByText(h), h.right());
        rightLetters.push_back(h.right());
    }
    std::sort(rightLetters.begin(), rightLetters.end());
    EXPECT_GE(std::unique(rightLetters.begin(), rightLetters.end()) - rightLetters.begin(), 3);
}

TEST(QuizMoments, PararAsksOnceAndContinuarGoesBackToTheQuestion) {
    QuizHarness h;
    h.start();
    h.climbTo(2);
    h.run("cues");
    EXPECT_EQ(h.run("tap Desistir\nwait 0.3\ncues\n"), "Tap\n");
    h.ok("expect param painelParar Open true\nexpect text PararTxt Você leva 1 MIL.\n");
    EXPECT_TRUE(h.round().playing());   // the clock runs on while the player decides
    float t = h.round().timeLeft();
    EXPECT_EQ(h.run("tap painelParar/card/Continuar\ncues\n"), "Tap\n");
    h.ok("expect param painelParar Open false\nwait 0.5\n");
    EXPECT_LT(h.round().timeLeft(), t);
    h.ok(kStop + "expect text InfoTxt Parou!\nwait 2.8\ntap ProximoQuestao\nexpect text Premio 1 MIL\n"
                 "expect text painelAcabou/card/Subtitulo Você ganhou\nexpect shown PremioFundo\n");
}

TEST(QuizMoments, TimeRunningOutWhileAskingClosesTheQuestion) {
    QuizHarness h;
    h.start();
    h.climbTo(1);
    h.ok("wait 40\ntap Desistir\nwait 0.3\nexpect param painelParar Open true\nwait 5\n"
         "expect param painelParar Open false\nexpect text InfoTxt Tempo Esgotado!\n");
    EXPECT_EQ(h.round().ending(), games::quiz::Ending::TimeOut);
    h.ok("wait 3\ntap ProximoQuestao\nexpect text Premio 250\n");
}

// The way out: the top bar's control or the back key asks "Parar agora?"; leaving keeps the stop
// prize, enters it in the ranking and goes to the menu; Continuar, or the back key again, stays.
TEST(QuizMoments, TheWayOutOfARoundAsksAndLeavesWithTheStopPrize) {
    for (const char* how : {"tap TopBar/Voltar", "key back"}) {
        SCOPED_TRACE(how);
        QuizHarness h;
        h.start();
        h.climbTo(4);
        h.run("cues");
        EXPECT_EQ(h.run(std::string(how) + "\nwait 0.3\ncues\n"), "Tap\n");
        h.ok("expect param painelSair Open true\nexpect text SairTxt Você leva 3 MIL.\nkey back\nwait 0.3\n"
             "expect param painelSair Open false\nexpect scene Quiz\n");
        EXPECT_TRUE(h.round().playing());
        h.ok(std::string(how) + "\nwait 0.3\ntap Sair\nexpect scene Menu\nexpect pref NomeRank0 ANA\n");
        EXPECT_FLOAT_EQ(h.engine.prefs().getFloat("ScoreRank0"), 3000);
    }
}

// Where the back key is pressed decides what leaving takes and what gives way first.
TEST(QuizMoments, TheBackKeyInEachMomentOfTheRound) {
    const struct {
        const char* name;
        const char* setup;     // from play on rung 1
        const char* expect;    // after one back key
    } cases[] = {
        {"play on rung 1", "", "expect param painelSair Open true\nexpect text SairTxt Você leva 500.\n"},
        {"the ladder of rung 2", "RIGHT\nwait 2.8\ntap ProximoQuestao\nwait 1\n",
         "expect param painelSair Open true\nexpect text SairTxt Você leva 1 MIL.\n"},
        {"the answer panel after a right answer", "RIGHT\nwait 2.8\n",
         "expect param painelSair Open true\nexpect text SairTxt Você leva 1 MIL.\n"},
        {"the answer panel after a wrong answer", "WRONG\nwait 2.8\n",
         "expect param painelAcabou Open true\nexpect text Premio 250\n"},
        {"the end panel", "WRONG\nwait 2.8\ntap ProximoQuestao\nwait 0.5\n", "expect scene Menu\n"},
        {"judging", "RIGHT\nwait 1\n", "expect param painelSair Open false\nexpect scene Quiz\n"},
        {"the question to stop", "tap Desistir\nwait 0.3\n", "expect param painelParar Open false\nexpect scene Quiz\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuizHarness h;
        h.start();
        h.climbTo(1);
        std::string setup = c.setup;
        if (auto at = setup.find("RIGHT"); at != std::string::npos) setup.replace(at, 5, "tap " + h.right());
        if (auto at = setup.find("WRONG"); at != std::string::npos) setup.replace(at, 5, "tap " + h.wrong());
        h.ok(setup);
        h.ok(std::string("key back\nwait 0.3\n") + c.expect);
        EXPECT_EQ(h.exitCode(), 0);
    }
}

TEST(QuizMoments, TheEndPanelSaysWhenNothingWasWon) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    h.ok("tap " + h.wrong() + "\nwait 2.8\ntap ProximoQuestao\nexpect text Premio 0\n"
         "expect text painelAcabou/card/Subtitulo Você não ganhou nada\nexpect hidden PremioFundo\nexpect shown Incentivo\n"
         "expect hidden Celebracao\nexpect text painelAcabou/card/Titulo Fim de jogo\n");
}

// A help that would be refused looks so: greyed with its counter hidden; it still answers a press
// with why.
TEST(QuizMoments, HelpsThatCannotBeTakenLookUnavailable) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    auto off = [&](const char* b) { return h.node(b)->image->color == color::keyOff; };
    EXPECT_TRUE(off("Desistir"));   // no stop on the first question
    EXPECT_FALSE(off("Pular"));
    EXPECT_FALSE(off("Remover"));
    h.ok("tap Remover\nframes 1\nexpect hidden Remover/Contador\n");
    EXPECT_TRUE(off("Remover"));     // used on this question
    h.ok("tap Pular\nframes 1\nexpect shown Remover/Contador\n");
    EXPECT_FALSE(off("Remover"));
    h.climbTo(14);
    for (const char* b : {"Pular", "Remover"}) {
        EXPECT_TRUE(off(b)) << b;
        EXPECT_EQ(h.node(b)->child(0)->label->color, h.quiz().btnOffText) << b;
        h.ok(std::string("expect hidden ") + b + "/Contador\n");
    }
    EXPECT_FALSE(off("Desistir"));
    h.run("cues");
    EXPECT_EQ(h.run("tap Pular\ncues\ntext info\n"), "Tap\nVocê não pode pular a última pergunta\n");
}

}  // namespace

namespace {

bool overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The judgement sits on what it judges: the chosen alternative's letter, or the clock on a
// time-out; never over the question or the answers' texts.
TEST(QuizMoments, TheJudgementCoversNeitherTheQuestionNorTheAnswers) {
    for (const char* how : {"right", "wrong", "time-out"}) {
        SCOPED_TRACE(how);
        QuizHarness h;
        h.start();
        h.untilPlay();
        const std::string chosen = how == std::string("right") ? h.right() : h.wrong();
        h.ok(how == std::string("time-out") ? "wait 45.1\n" : "tap " + chosen + "\nwait 0.2\n");
        eng::Node* badge = h.node(how == std::string("right") ? "Certo" : "Errado");
        ASSERT_TRUE(badge->shown);
        const eng::ScreenRect b = badge->screenRect();
        EXPECT_FALSE(overlap(b, h.node("PerguntaTxt")->screenRect()));
        for (const char* l : kLetters) EXPECT_FALSE(overlap(b, h.node(std::string(l) + "/Text")->screenRect())) << l;
        const std::string target = how == std::string("time-out") ? "Relogio" : chosen + "/Letra";
        EXPECT_TRUE(overlap(b, h.node(target)->screenRect())) << target;
    }
}

// "Você entrou no Top 5!" shows above the end panel's dim layer, clear of its card and of the
// player's name.
TEST(QuizMoments, TheTop5NoticeShowsOverTheDimLayerAndClearOfTheName) {
    QuizHarness h;
    h.start();
    h.climbTo(1);
    h.ok(kStop + "wait 2.8\ntap ProximoQuestao\nwait 0.4\nexpect text info Você entrou no Top 5!\nexpect shown info\n");
    eng::Node& root = h.engine.sceneRoot();
    auto indexOf = [&](const char* name) {
        for (std::size_t i = 0; i < root.childCount(); ++i)
            if (root.child(i)->name == name) return int(i);
        return -1;
    };
    EXPECT_GT(indexOf("info"), indexOf("painelAcabou"));   // drawn above it
    const eng::ScreenRect notice = h.node("info")->screenRect();
    EXPECT_FALSE(overlap(notice, h.node("Jogador")->screenRect()));
    EXPECT_FALSE(overlap(notice, h.node("painelAcabou/card")->screenRect()));
    EXPECT_LE(notice.x + notice.w, eng::kScreenW);
}

}  // namespace

namespace {

// The name screen counts the name's characters against the limit of 20 as the player types.
TEST(QuizMoments, TheNameFieldShowsItsLimitAsItFills) {
    quiztest::QuizHarness h;
    h.ok("wait 5\ntap SetPanel(2)\nwait 0.5\ntype nome João\nframes 1\nexpect text NomeLimite 4/20\n");
    const eng::Color calm = h.node("NomeLimite")->label->color;
    h.ok("type nome Maria Josefina da Silva Santos\nframes 1\nexpect text NomeLimite 20/20 · máximo\n");
    EXPECT_NE(h.node("NomeLimite")->label->color, calm);
    h.ok("type nome \"\"\nframes 1\nexpect text NomeLimite 0/20\n");
}

}  // namespace
