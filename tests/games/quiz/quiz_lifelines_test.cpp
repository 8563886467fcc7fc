// The quiz's lifelines and the stop: skip, remove two wrong alternatives, and every refusal.
#include <algorithm>

#include "quiz_harness.hpp"

namespace {

using games::quiz::Ending;
using quiztest::QuizHarness;
using quiztest::kStop;

// Removed alternatives keep their place, faded and crossed, and take no press.
bool removed(QuizHarness& h, const std::string& b) {
    // The cross decides whether the alternative counts as removed; its place, colour and disabled
    // button are then checked on the spot. Calling this is therefore a test in itself and not a
    // mere query.
    bool crossed = h.node(b + "/Removida")->shown;
    if (crossed) {
        EXPECT_TRUE(h.node(b)->shown) << b;
        EXPECT_EQ(h.node(b)->image->color, h.quiz().btnOff) << b;
        EXPECT_FALSE(h.node(b)->button->enabled) << b;
    }
    return crossed;
}

int removedAlternatives(QuizHarness& h) {
    int n = 0;
    // Goes through all four without stopping early, so each crossed alternative has its looks
    // checked on every count.
    for (const char* b : {"A", "B", "C", "D"}) n += removed(h, b) ? 1 : 0;
    return n;
}

TEST(QuizLifelines, OnTheFirstRungTheStopIsRefusedAndPlayGoesOn) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    h.ok("expect hidden Parar\n");
    EXPECT_EQ(h.run("tap Desistir\ncues\ntext info\n"), "Tap\nVocê não pode parar\n");
    h.ok("expect param painelParar Open false\n");   // refused without asking
    EXPECT_TRUE(h.round().playing());
    // A refusal must not pause the round: the clock is read after it and has to be lower a second
    // later.
    float t = h.round().timeLeft();
    h.ok("wait 1\n");
    EXPECT_LT(h.round().timeLeft(), t);
    EXPECT_NE(h.round().ending(), Ending::Stop);
}

TEST(QuizLifelines, SkipsRemovesAndTheirRefusals) {
    QuizHarness h;
    h.start();
    h.climbTo(1);
    // The five seconds bring the clock well below 45, so that the 45 expected after the skip
    // proves a restart.
    h.ok("expect text PuloTxt 3\nexpect text RemoveTxt 2\nwait 5\n");
    const std::string cards = "expect text PerderTudo/Textos/Valor 250\nexpect text Parar/Textos/Valor 500\n"
                              "expect text Acertar/Textos/Valor 1 MIL\n";
    h.ok(cards);
    // Reading the cues also empties them. The sounds of the climb are dropped here, and each later
    // check sees only its own press.
    h.run("cues");

    // A remove, then a second one on the same question is refused even with one left.
    EXPECT_EQ(h.run("tap Remover\ncues\n"), "Remove\n");
    EXPECT_EQ(removedAlternatives(h), 2);
    EXPECT_EQ(h.run("tap Remover\ncues\ntext info\n"), "Tap\nVocê não pode mais remover\n");
    EXPECT_EQ(h.round().removesLeft(), 1);

    // A skip: the next question of the order on the same rung, every alternative back, 45 s again.
    std::string before = h.round().question().pergunta;
    EXPECT_EQ(h.run("tap Pular\ncues\n"), "Help\n");
    EXPECT_NE(h.round().question().pergunta, before);
    EXPECT_EQ(h.round().rung(), 1);
    // One question for rung 0, one for rung 1 and one for the skip.
    EXPECT_EQ(h.round().drawn().size(), 3u);
    EXPECT_TRUE(h.round().playing());
    EXPECT_EQ(removedAlternatives(h), 0);
    for (const char* b : {"A", "B", "C", "D"}) EXPECT_TRUE(h.node(b)->button->enabled) << b;
    h.ok("expect text PuloTxt 2\nexpect text Timer 45\nexpect param painelValues Win false\n" + cards);
    EXPECT_EQ(h.node("PerguntaTxt")->text(), h.round().question().pergunta);

    // After the skip the remove is accepted again, and then none is left.
    EXPECT_EQ(h.run("tap Remover\ncues\n"), "Remove\n");
    // The count label is read a frame after the press.
    h.ok("frames 1\nexpect text RemoveTxt 0\n");
    EXPECT_EQ(h.run("tap Pular\ntap Pular\ncues\n"), "Help\nHelp\n");
    // The skips brought a fresh question, so this refusal comes from having no removes left, not
    // from the limit of one per question.
    EXPECT_EQ(h.run("tap Remover\ncues\ntext info\n"), "Tap\nVocê não pode mais remover\n");
    EXPECT_EQ(h.run("tap Pular\ncues\ntext info\n"), "Tap\nVocê não pode mais pular\n");
    h.ok("expect text PuloTxt 0\n");
    // Two rungs and three skips make five; the refused fourth skip drew nothing.
    EXPECT_EQ(h.round().drawn().size(), 5u);

    // The skipped questions never come back: the next rung draws another.
    h.climbOne();
    std::vector<int> drawn = h.round().drawn();
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), drawn.back()), 1);
    EXPECT_EQ(h.round().rung(), 2);
}

TEST(QuizLifelines, OnTheLastRungSkipAndRemoveAreRefusedWhateverIsLeft) {
    QuizHarness h;
    h.start();
    h.climbTo(14);
    h.run("cues");
    EXPECT_EQ(h.run("tap Pular\ncues\ntext info\n"), "Tap\nVocê não pode pular a última pergunta\n");
    EXPECT_EQ(h.run("tap Remover\ncues\ntext info\n"), "Tap\nVocê não pode ter ajuda na última pergunta\n");
    // A refusal costs nothing: both counts are still those of a new round.
    EXPECT_EQ(h.round().skipsLeft(), 3);
    EXPECT_EQ(h.round().removesLeft(), 2);
    EXPECT_EQ(removedAlternatives(h), 0);
}

TEST(QuizLifelines, ATimeOutOnTheLastRungLosesEverything) {
    QuizHarness h;
    h.start();
    h.climbTo(14);
    // 46 seconds outlast the 45 on the clock, and 2.8 more let the answer panel open. Rung 14 has
    // a losing prize of 0, unlike the rungs just below it.
    h.ok("wait 46\nwait 2.8\ntap ProximoQuestao\nexpect text Premio 0\n");
}

TEST(QuizLifelines, PressesOutsidePlayAreIgnoredWithoutASound) {
    QuizHarness h;
    h.start();
    h.climbTo(1);
    h.ok("tap " + h.right() + "\nwait 2.5\n");
    h.run("cues");
    // The methods are called directly, past the buttons and whatever lies over them, so the
    // refusal has to come from the quiz itself. Desistir is tried without the question that
    // askStop would put first.
    h.quiz().Pular();
    h.quiz().Remover();
    h.quiz().askStop();
    h.quiz().Desistir();
    EXPECT_EQ(h.run("cues\n"), "");
    EXPECT_EQ(h.round().skipsLeft(), 3);
    EXPECT_EQ(h.round().removesLeft(), 2);
    // The late stop must not replace the ending already reached by the right answer.
    EXPECT_EQ(h.round().ending(), Ending::Right);
}

TEST(QuizLifelines, TheRemoveNeverHidesTheRightAnswerNorTheSameOneTwice) {
    // The choice is random, so one round would prove little; forty seeds each play a new round.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        QuizHarness h(seed);
        h.start();
        h.untilPlay();
        std::string right = h.right();
        h.ok("tap Remover\n");
        const auto& metade = h.round().removed();
        // Exactly two must be there before the next line indexes them.
        ASSERT_EQ(metade.size(), 2u) << "seed " << seed;
        EXPECT_NE(metade[0], metade[1]) << "seed " << seed;
        EXPECT_EQ(removedAlternatives(h), 2) << "seed " << seed;
        EXPECT_FALSE(removed(h, right)) << "seed " << seed;
        // The positions held by the round are compared as well as the buttons on the screen, so a
        // mismatch between the two would show.
        for (int r : metade) EXPECT_NE(r, h.round().rightPosition()) << "seed " << seed;
    }
}

TEST(QuizLifelines, StoppingKeepsThePrizeOfTheRungBelow) {
    // Rung 4 keeps valores[3]; a time-out there would pay valores[2].
    QuizHarness h;
    h.start();
    h.climbTo(4);
    h.ok("frames 1\n");
    EXPECT_FLOAT_EQ(h.round().prizes().Para, 3000);
    EXPECT_FLOAT_EQ(h.round().prizes().Perde, 2000);
    // The text tells the two endings apart: a time-out on this rung would read "2 MIL".
    h.ok(kStop + "wait 2.8\ntap ProximoQuestao\nexpect text Premio 3 MIL\n");
}

}  // namespace
