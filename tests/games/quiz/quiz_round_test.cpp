// The quiz round driven by scripts on the virtual clock with a fixed seed: the start of each
// question, the answers and their blinks, moving on, the end of the round and its sounds.
#include <algorithm>
#include <set>

#include "games/common/ui.hpp"
#include "games/menu/menu.hpp"
#include "quiz_harness.hpp"

namespace {

using quiztest::QuizHarness;
namespace color = games::ui::color;

eng::Color imageOf(QuizHarness& h, const std::string& path) { return h.node(path)->image->color; }

TEST(QuizRound, ARightAnswerOnTheFirstRungShowsAcertouAndLeadsToTheNextQuestion) {
    QuizHarness h;
    h.start();
    EXPECT_EQ(h.run("cues\ntext info\n"), "Bom jogo!\n");
    // No Coins cue for the first question; the ladder panel shows for 3.6 s.
    h.ok("wait 3.5\nexpect param painelValues Win true\nexpect shown painelValues\n");
    EXPECT_EQ(h.run("wait 0.5\ncues\n"), "");
    h.ok("expect param painelValues Win false\nexpect hidden painelValues\nexpect text Nome ANA\n");
    std::string r = h.right();
    EXPECT_EQ(h.run("tap " + r + "\ncues\n"), "Tap\nCorrect\n");
    h.ok("expect text InfoTxt Acertou!!!\nexpect shown Certo\n");
    EXPECT_EQ(imageOf(h, r), color::green);
    h.ok("wait 0.25");
    EXPECT_EQ(imageOf(h, r), color::blue);  // blinking
    EXPECT_EQ(h.run("wait 2.25\ncues\n"), "Pass\n");
    EXPECT_EQ(imageOf(h, r), color::green);  // ends in the right-answer pair
    EXPECT_EQ(h.node(r)->shadow->color, color::greenDark);
    EXPECT_EQ(h.node(r)->child(0)->outline->color, color::greenDark);
    h.ok("expect param painelResposta Open true\nexpect text btnProx Próxima pergunta\n"
         "expect text Reff \"" + h.round().question().reff + "\"\n");
    EXPECT_EQ(h.run("wait 0.3\ntap ProximoQuestao\ncues\n"), "Tap\n");
    EXPECT_EQ(h.run("wait 0.6\ncues\n"), "Coins\n");
    h.ok("expect param Values idQuestion 1\nexpect text Timer 45\n");
    EXPECT_EQ(h.round().rung(), 1);
    EXPECT_EQ(h.round().drawn().size(), 2u);
    EXPECT_FLOAT_EQ(h.round().prize(), 500);
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(QuizRound, AWrongAnswerOnTheFirstRungEndsWithZero) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    std::string r = h.right(), w = h.wrong();
    EXPECT_EQ(h.run("tap " + w + "\ncues\n"), "Tap\nError\n");
    h.ok("expect text InfoTxt Errou!\nexpect shown Errado\n");
    // The chosen and the right alternative blink together, each in its own pair.
    EXPECT_EQ(imageOf(h, w), color::red);
    EXPECT_EQ(imageOf(h, r), color::green);
    h.ok("wait 0.25");
    EXPECT_EQ(imageOf(h, w), color::blue);
    EXPECT_EQ(imageOf(h, r), color::blue);
    EXPECT_EQ(h.run("wait 2.25\ncues\n"), "Lose\n");
    EXPECT_EQ(imageOf(h, w), color::red);
    EXPECT_EQ(imageOf(h, r), color::green);
    EXPECT_EQ(h.node(w)->shadow->color, color::redDark);
    h.ok("expect text btnProx Conferir prêmio\n");
    EXPECT_TRUE(h.round().over());
    EXPECT_EQ(h.run("wait 0.3\ntap ProximoQuestao\ncues\n"), "Tap\nGameOver\n");
    h.ok("expect text Premio 0\nexpect param painelAcabou Open true\nexpect hidden Confets\n"
         "expect pref ScoreRank0 0\n");  // a prize of 0 never enters
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(QuizRound, ATimeOutOnRungSevenPaysHalfOfTheSixthValue) {
    QuizHarness h;
    h.start();
    h.climbTo(7);
    h.ok("expect text PerderTudo/Textos/Valor 10 MIL\nexpect text Parar/Textos/Valor 20 MIL\n"
         "expect text Acertar/Textos/Valor 30 MIL\n");
    h.run("cues");
    EXPECT_EQ(h.run("wait 44\ntext Timer\ncues\n"), "01\n");
    EXPECT_EQ(h.run("wait 1\ncues\n"), "Error\n");
    h.ok("expect text Timer 00\nexpect text info Tempo Esgotado!\nexpect text InfoTxt Tempo Esgotado!\n"
         "expect text btnProx Conferir prêmio\n");
    EXPECT_FALSE(h.round().playing());
    for (const char* b : {"A", "B", "C", "D"}) EXPECT_FALSE(h.node(b)->button->enabled) << b;
    EXPECT_EQ(h.run("wait 2.5\ncues\n"), "Time\n");
    EXPECT_EQ(imageOf(h, h.right()), color::green);  // the right answer is shown
    h.ok("expect param painelResposta Open true\n");
    EXPECT_EQ(h.run("tap ProximoQuestao\ncues\ntext info\n"), "Tap\nGameOver\nVocê entrou no Top 5!\n");
    h.ok("expect text Premio 10 MIL\nexpect pref NomeRank0 ANA\n");
    EXPECT_EQ(h.engine.prefs().getFloat("ScoreRank0"), 10000.f);
}

TEST(QuizRound, StoppingOnTheLastRungKeepsFiveHundredThousand) {
    QuizHarness h;
    h.start();
    h.climbTo(14);
    EXPECT_TRUE(h.round().lastQuestion());
    h.ok("expect text PerderTudo/Textos/Valor PERDE TUDO\nexpect shown PerderTudo/Textos/Marcador\n"
         "expect text Parar/Textos/Valor 500 MIL\nexpect text Acertar/Textos/Valor 1 MILHÃO\n");
    h.run("cues");
    EXPECT_EQ(h.run("tap Desistir\ncues\n"), "Tap\n");   // "Parar agora?" first
    h.ok("expect param painelParar Open true\nwait 0.3\nexpect text PararTxt Você leva 500 MIL.\n");
    EXPECT_EQ(h.run("tap painelParar/card/Desistir\ncues\n"), "Error\n");
    h.ok("expect text InfoTxt Parou!\nexpect text btnProx Conferir prêmio\n");
    EXPECT_EQ(imageOf(h, h.right()), color::green);
    EXPECT_EQ(h.run("wait 2.5\ncues\n"), "Stop\n");
    EXPECT_EQ(h.run("wait 0.3\ntap ProximoQuestao\ncues\n"), "Tap\nPass\n");
    h.ok("expect text Premio 500 MIL\nexpect hidden Confets\n");
}

TEST(QuizRound, FifteenRightAnswersWinTheMillionWithConfetti) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    std::set<std::string> asked{h.round().question().pergunta};
    std::string allCues;
    for (int rung = 0; rung < 14; ++rung) {
        h.climbOne();
        h.untilPlay();
        asked.insert(h.round().question().pergunta);
        allCues += h.run("cues\n");
    }
    EXPECT_EQ(asked.size(), 15u);  // no question twice
    std::string climb;
    for (int rung = 0; rung < 14; ++rung) climb += "Tap\nCorrect\nPass\nTap\nCoins\n";
    EXPECT_EQ(allCues, climb);  // Coins for questions 2 to 15
    EXPECT_EQ(h.run("tap " + h.right() + "\nwait 2.5\ncues\n"), "Tap\nCorrect\nPass\n");
    h.ok("expect text btnProx Conferir prêmio\n");
    EXPECT_EQ(h.run("wait 0.3\ntap ProximoQuestao\ncues\ntext info\n"), "Tap\nWin\nVocê entrou no Top 5!\n");
    h.ok("expect text Premio 1 MILHÃO\nexpect shown Confets\nexpect text painelAcabou/card/Titulo Parabéns!\n"
         "expect shown Celebracao\nexpect shown PremioFundo\n");
    EXPECT_EQ(h.engine.prefs().getFloat("ScoreRank0"), 1000000.f);
    EXPECT_TRUE(h.engine.busy());  // the confetti keeps the window drawing
    EXPECT_EQ(h.exitCode(), 0);
}

TEST(QuizRound, TheLastRungIsLoggedAndAnnouncedOnce) {
    QuizHarness h;
    h.start();
    h.engine.log().take();
    h.climbTo(14);
    auto lines = h.engine.log().take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Última pergunta"), 1);
}

TEST(QuizRound, TheLadderPanelCoversTheAlternativesUntilPlayIsOn) {
    QuizHarness h;
    h.start();
    // At 1 s the question is presented and its buttons are enabled, but the panel is over them.
    h.ok("wait 1\nexpect shown painelValues\n");
    EXPECT_NE(h.node("PerguntaTxt")->text(), "");
    EXPECT_TRUE(h.node("A")->button->enabled);
    for (const char* b : {"A", "B", "C", "D", "Pular", "Desistir"}) {
        h.tapWhere(b);
        EXPECT_EQ(h.run("cues\n"), "") << b;
        eng::Node* hit = h.engine.hitTest(h.node(b)->screenRect().center());
        while (hit && hit != h.node("painelValues")) hit = hit->parent();
        EXPECT_NE(hit, nullptr) << b << " is not under the ladder panel";
    }
    EXPECT_EQ(h.node("InfoTxt")->text(), "");
    EXPECT_FLOAT_EQ(h.round().timeLeft(), 45);
    EXPECT_EQ(h.round().skipsLeft(), 3);
    h.ok("wait 3\n");
    EXPECT_EQ(h.run("tap " + h.right() + "\ncues\n"), "Tap\nCorrect\n");
}

TEST(QuizRound, TheTimerRunsOnlyWhilePlayIsOn) {
    QuizHarness h;
    h.start();
    h.ok("wait 3.6\n");
    EXPECT_FLOAT_EQ(h.round().timeLeft(), 45);  // the ladder's 3.6 s do not count
    EXPECT_TRUE(h.round().playing());
    EXPECT_TRUE(h.quiz().busy());
    h.ok("wait 10\nexpect text Timer 35\n");
    h.ok("wait 26\nexpect text Timer 09\n");
    float left = h.round().timeLeft();
    h.ok("tap " + h.right() + "\n");
    EXPECT_FALSE(h.quiz().busy());
    h.ok("wait 10\nexpect text Timer 09\n");  // judging and the answer panel do not count
    EXPECT_FLOAT_EQ(h.round().timeLeft(), left);
    h.ok("tap ProximoQuestao\nexpect text Timer 45\nwait 3\n");
    EXPECT_FLOAT_EQ(h.round().timeLeft(), 45);
}

// In its last ten seconds the clock turns red and beats on every second; the next question
// starts with the usual clock.
TEST(QuizRound, TheClockTurnsRedAndBeatsInTheLastTenSeconds) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    eng::Node& clock = *h.node("Relogio");
    const std::string calm = "color=" + h.node("Timer")->label->color.toHex();
    h.ok("wait 34.4\n");  // 10.2 s left
    EXPECT_NE(h.run("dump Relogio\n").find(calm), std::string::npos);
    EXPECT_GT(h.engine.quietUntil(), 0);  // until then a window may sleep between seconds
    float low = 2, high = 0;
    for (int i = 0; i < 60; ++i) {
        h.frames(1);
        low = std::min(low, clock.scale);
        high = std::max(high, clock.scale);
    }
    EXPECT_EQ(h.node("Timer")->label->color, color::redDark);
    EXPECT_EQ(clock.outline->color, color::red);
    EXPECT_LT(low, 1.02f);
    EXPECT_GT(high, 1.08f);
    EXPECT_TRUE(h.engine.busy());
    EXPECT_LT(h.engine.quietUntil(), 0);  // a window draws every frame of the beat
    h.ok("tap " + h.right() + "\nwait 2.8\n");
    EXPECT_EQ(clock.scale, 1.f);          // judged: red, but still
    h.ok("tap ProximoQuestao\nwait 1\n");
    EXPECT_NE(h.run("dump Relogio\n").find(calm), std::string::npos);
}

// Once an answer is judged the right alternative carries a tick, not only its green: after a
// wrong answer, a time-out and a right answer; none shows while play is on.
TEST(QuizRound, TheRightAlternativeIsTickedWhenTheAnswerIsJudged) {
    for (const char* how : {"wrong", "time-out", "right"}) {
        QuizHarness h;
        h.start();
        h.untilPlay();
        const std::string right = h.right();
        for (const char* a : {"A", "B", "C", "D"}) h.ok(std::string("expect hidden Alternativas/") + a + "/Certa\n");
        std::string judge = how == std::string("wrong") ? "tap " + h.wrong() + "\n"
                            : how == std::string("right") ? "tap " + right + "\n"
                                                          : "wait 46\n";
        h.ok(judge + "wait 0.3\n");
        for (const char* a : {"A", "B", "C", "D"})
            h.ok(std::string(a == right ? "expect shown " : "expect hidden ") + "Alternativas/" + a + "/Certa\n");
        if (how == std::string("right")) {
            h.ok("wait 2.8\ntap ProximoQuestao\n");
            h.untilPlay();
            for (const char* a : {"A", "B", "C", "D"}) h.ok(std::string("expect hidden Alternativas/") + a + "/Certa\n");
        }
    }
}

// While a question waits, a window sleeps until the timer shows another second (or runs out):
// the quiz tells that time, and the label changes on the first frame at or after it, never before.
TEST(QuizRound, TheTimerTellsWhenItNextShowsAnotherSecond) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    auto nextChange = [&](const char* what) {
        double quiet = h.quiz().quietUntil();
        ASSERT_GT(quiet, h.engine.time()) << what;
        std::string shown = h.node("Timer")->text();
        bool playing = h.round().playing();
        while (h.node("Timer")->text() == shown && h.round().playing() == playing) {
            ASSERT_LT(h.engine.time(), quiet + 1e-6) << what << ": nothing changed by the announced time";
            h.frames(1);
        }
        EXPECT_GE(h.engine.time(), quiet - 1e-6) << what << ": changed before the announced time";
    };
    for (int k = 0; k < 3; ++k) nextChange("another second");
    while (h.round().timeLeft() > 0.3f) h.frames(1);
    nextChange("the time running out");
    EXPECT_FALSE(h.round().playing());
    EXPECT_LT(h.quiz().quietUntil(), 0);
}

TEST(QuizRound, ADoubleTapOnTheAnswerButtonMovesOnOnlyOnce) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    h.ok("tap " + h.right() + "\nwait 3\n");  // the answer panel has opened fully
    h.run("cues");
    h.run("tap ProximoQuestao");
    h.tapWhere("ProximoQuestao");
    EXPECT_EQ(h.run("cues\n"), "Tap\n");
    EXPECT_EQ(h.round().rung(), 1);
}

TEST(QuizRound, PlayAgainStartsAFreshRoundAndFecharGoesToTheMenu) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    h.ok("tap Pular\n");
    h.ok("tap " + h.wrong() + "\nwait 2.8\ntap ProximoQuestao\n");
    std::vector<int> first = h.round().drawn();
    h.run("cues");
    EXPECT_EQ(h.run("wait 0.3\ntap PlayAgain\ncues\nscene\n"), "Tap\nQuiz\n");
    EXPECT_EQ(h.round().skipsLeft(), 3);
    EXPECT_EQ(h.round().drawn().size(), 1u);
    EXPECT_FALSE(h.round().over());
    // The new round begins with a question the last one did not show.
    EXPECT_EQ(std::count(first.begin(), first.end(), h.round().drawn()[0]), 0);
    h.ok("expect param painelValues Win true\nexpect param painelAcabou Open false\n");
    h.untilPlay();
    h.ok("tap " + h.wrong() + "\nwait 2.8\ntap ProximoQuestao\nwait 0.3\ntap Fechar\nexpect scene Menu\n");
}

TEST(QuizRound, TheSceneLogsTheOrdinalsOfTheBank) {
    QuizHarness h;
    h.engine.log().take();
    h.start();
    EXPECT_EQ(h.engine.log().take(), (std::vector<std::string>{"5", "12"}));
}

// Every question of the bank but the one without a reference was seen: that one comes first.
TEST(QuizRound, AQuestionWithoutReferenceShowsADash) {
    QuizHarness h;
    games::quiz::SeenSet seen;
    for (int i = 0; i < 20; ++i)
        if (i != 7) seen.push_back({games::quiz::questionId("Pergunta de teste " + std::to_string(i)), 0});
    std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.id < b.id; });
    h.engine.prefs().set(games::quiz::kSeenKey, games::quiz::formatSeen(seen));
    h.start();
    EXPECT_EQ(h.round().drawn(), std::vector<int>{7});
    h.ok("wait 4\nexpect text Reff -\nexpect text PerguntaTxt Pergunta de teste 7\n");
}

TEST(QuizRound, TheMenuHandsTheNameToTheQuiz) {
    QuizHarness h;
    h.ok("wait 5\ntap SetPanel(2)\nwait 0.5\ntype nome maria\ntap JogarQuiz\nexpect scene Quiz\nwait 4\n"
         "expect text Nome MARIA\n");
}

}  // namespace
