// The prize ladder: the three prizes and the three cards of every rung, the ladder display and
// the prize texts.
#include "games/common/format.hpp"
#include "games/common/ui.hpp"
#include "quiz_harness.hpp"

namespace {

using quiztest::QuizHarness;

// One expected row of the ladder: the rung number as idQuestion counts it, from 0, the amounts
// CheckPremio must set in Perde, Para and Ganha, and the texts the three cards must show for them.
struct Rung {
    int q;
    float perde, para, ganha;
    const char *perdeTxt, *paraTxt, *ganhaTxt;  // paraTxt null: the stop card is hidden
};

// Each rung's para is the ganha of the rung before it. The perde is usually half of para, as on
// rung 8 (15000 of 30000), but rungs 4 and 5 lose only one step (2000 of 3000, 3000 of 5000) and
// rung 14 loses everything. A change to the quiz's prizes has to be made here too.
const Rung kLadder[] = {
    {0, 0, 0, 500, "0", nullptr, "500"},
    {1, 250, 500, 1000, "250", "500", "1 MIL"},
    {2, 500, 1000, 2000, "500", "1 MIL", "2 MIL"},
    {3, 1000, 2000, 3000, "1 MIL", "2 MIL", "3 MIL"},
    {4, 2000, 3000, 5000, "2 MIL", "3 MIL", "5 MIL"},
    {5, 3000, 5000, 10000, "3 MIL", "5 MIL", "10 MIL"},
    {6, 5000, 10000, 20000, "5 MIL", "10 MIL", "20 MIL"},
    {7, 10000, 20000, 30000, "10 MIL", "20 MIL", "30 MIL"},
    {8, 15000, 30000, 50000, "15 MIL", "30 MIL", "50 MIL"},
    {9, 25000, 50000, 100000, "25 MIL", "50 MIL", "100 MIL"},
    {10, 50000, 100000, 150000, "50 MIL", "100 MIL", "150 MIL"},
    {11, 75000, 150000, 200000, "75 MIL", "150 MIL", "200 MIL"},
    {12, 100000, 200000, 300000, "100 MIL", "200 MIL", "300 MIL"},
    {13, 150000, 300000, 500000, "150 MIL", "300 MIL", "500 MIL"},
    {14, 0, 500000, 1000000, "PERDE TUDO", "500 MIL", "1 MILHÃO"},
};

TEST(QuizLadder, EveryRungSetsItsPrizesAndCards) {
    QuizHarness h;
    h.start();
    games::quiz::Quiz& q = h.quiz();
    // The rungs run upward on one scene, so rung 1 also proves that the stop card hidden by rung 0
    // comes back.
    for (const Rung& r : kLadder) {
        SCOPED_TRACE("rung " + std::to_string(r.q));
        // Setting the rung by hand and calling CheckPremio tests the prizes without playing the
        // questions in between.
        q.idQuestion = r.q;
        q.CheckPremio();
        EXPECT_FLOAT_EQ(q.Perde, r.perde);
        EXPECT_FLOAT_EQ(q.Para, r.para);
        EXPECT_FLOAT_EQ(q.Ganha, r.ganha);
        EXPECT_EQ(h.node("PerderTudo/Textos/Valor")->text(), r.perdeTxt);
        EXPECT_EQ(h.node("Acertar/Textos/Valor")->text(), r.ganhaTxt);
        EXPECT_EQ(h.node("Parar")->shown, r.paraTxt != nullptr);
        // A null paraTxt means there is no text to compare, and rung 0 has its own test for what
        // the hidden card holds.
        if (r.paraTxt) {
            EXPECT_EQ(h.node("Parar/Textos/Valor")->text(), r.paraTxt);
        }
        // The marker belongs to the last rung alone, where the losing card reads PERDE TUDO
        // instead of an amount.
        EXPECT_EQ(h.node("PerderTudo/Textos/Marcador")->shown, r.q == 14);
        EXPECT_TRUE(h.node("PerderTudo")->shown);
        EXPECT_TRUE(h.node("Acertar")->shown);
    }
}

TEST(QuizLadder, OnTheFirstRungTheStopCardKeepsItsText) {
    QuizHarness h;
    h.start();
    games::quiz::Quiz& q = h.quiz();
    // Rung 5 first writes 5 MIL on the stop card, so the same text found after the move to rung 0
    // shows that CheckPremio hides the card without rewriting it.
    q.idQuestion = 5;
    q.CheckPremio();
    q.idQuestion = 0;
    q.CheckPremio();
    EXPECT_EQ(h.node("Parar/Textos/Valor")->text(), "5 MIL");
    EXPECT_FALSE(h.node("Parar")->shown);
}

TEST(QuizLadder, AFractionOfAThousandIsWrittenWithTheDecimalComma) {
    QuizHarness h;
    h.start();
    games::quiz::Quiz& q = h.quiz();
    // No regular prize of a thousand or more has a fraction, so two values are replaced. Rung 3
    // wins valores[3], giving 2,5 MIL. Rung 6 stops at valores[5] and loses half of it: 12500 / 2
    // = 6250, or 6,25 MIL.
    q.valores[3] = 2500;
    q.valores[5] = 12500;
    q.idQuestion = 3;
    q.CheckPremio();
    EXPECT_EQ(h.node("Acertar/Textos/Valor")->text(), "2,5 MIL");
    q.idQuestion = 6;
    q.CheckPremio();
    EXPECT_EQ(h.node("PerderTudo/Textos/Valor")->text(), "6,25 MIL");
    EXPECT_EQ(h.node("Parar/Textos/Valor")->text(), "12,5 MIL");
}

TEST(QuizLadder, PrizeTexts) {
    // The cases cover each form of the text: plain digits below a thousand, MIL from 1000 on, the
    // decimal comma, and the singular MILHÃO.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {250, "250"},         {500, "500"},         {1000, "1 MIL"},
        {2000, "2 MIL"},    {2500, "2,5 MIL"},    {10000, "10 MIL"},    {150000, "150 MIL"},
        {500000, "500 MIL"}, {1000000, "1 MILHÃO"},
    };
    for (auto& [p, t] : cases) EXPECT_EQ(games::prizeText(p), t) << p;
}

TEST(QuizLadder, TheLadderDisplayListsTheFifteenRungsAndLightsTheOneInPlay) {
    QuizHarness h;
    h.start();
    eng::Node* values = h.node("Values");
    ASSERT_EQ(values->childCount(), 15u);
    // The display shows what a right answer on each rung wins, so its texts must match the winning
    // card's.
    for (const Rung& r : kLadder) EXPECT_EQ(values->child(std::size_t(r.q))->find("Valor")->text(), r.ganhaTxt);
    // Numero counts from 1 while idQuestion counts from 0, so child 14 reads 15.
    EXPECT_EQ(values->child(14)->find("Numero")->text(), "15");
    // Rung 0 lit at the start, then the rung in play after each right answer.
    EXPECT_EQ(values->child(0)->image->color, games::ui::color::gold);
    // Rung 2 leaves a climbed rung below and an unplayed one above, so all three looks can be
    // compared.
    h.climbTo(2);
    h.ok("expect param Values idQuestion 2\n");
    EXPECT_EQ(values->child(2)->image->color, games::ui::color::gold);
    EXPECT_NE(values->child(1)->image->color, games::ui::color::gold);
    EXPECT_NE(values->child(3)->image->color, games::ui::color::gold);
    EXPECT_NE(values->child(1)->image->color, values->child(3)->image->color);  // climbed and ahead differ
}

TEST(QuizLadder, TheLayoutFitsThePortraitScreen) {
    QuizHarness h;
    h.start();
    for (const char* path : {"TopBar/Relogio", "Jogador", "PerderTudo", "Acertar", "Pergunta", "A", "D", "Pular",
                             "Desistir", "painelValues/card", "painelResposta/card", "painelAcabou/card"}) {
        // The cards of the panels are measured too, so a layout change to a panel can fail here
        // although the round has only just started.
        eng::ScreenRect r = h.node(path)->screenRect();
        EXPECT_GE(r.x, 0) << path;
        EXPECT_GE(r.y, 0) << path;
        EXPECT_LE(r.x + r.w, eng::kScreenW) << path;
        EXPECT_LE(r.y + r.h, eng::kScreenH) << path;
    }
    // The alternatives and the lifelines do not overlap.
    eng::ScreenRect d = h.node("D")->screenRect(), p = h.node("Pular")->screenRect();
    // The y axis grows downward: the bottom edge of D may touch the top edge of Pular but not pass
    // it.
    EXPECT_LE(d.y + d.h, p.y);
}

}  // namespace
