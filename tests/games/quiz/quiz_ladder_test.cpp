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

// The prizes and the cards' texts of every rung; on rung 0 the stop card is hidden and its text
// is left alone (empty here).
TEST(QuizLadder, EveryRungSetsItsPrizesAndCards) {
    const auto valores = games::quiz::defaultValues();
    for (const Rung& r : kLadder) {
        SCOPED_TRACE("rung " + std::to_string(r.q));
        games::quiz::Prizes p = games::quiz::prizesOfRung(r.q, valores);
        EXPECT_FLOAT_EQ(p.Perde, r.perde);
        EXPECT_FLOAT_EQ(p.Para, r.para);
        EXPECT_FLOAT_EQ(p.Ganha, r.ganha);
        games::quiz::CardTexts t = games::quiz::cardTexts(r.q, p);
        EXPECT_EQ(t.perde, r.perdeTxt);
        EXPECT_EQ(t.para, r.paraTxt ? r.paraTxt : "");
        EXPECT_EQ(t.ganha, r.ganhaTxt);
    }
}

// The cards on the screen as the round climbs: the stop card hidden on the first rung, the
// marker only on the last.
TEST(QuizLadder, TheCardsShowTheRungInPlay) {
    QuizHarness h;
    h.start();
    h.untilPlay();
    h.ok("expect hidden Parar\nexpect text PerderTudo/Textos/Valor 0\nexpect text Acertar/Textos/Valor 500\n"
         "expect hidden PerderTudo/Textos/Marcador\n");
    h.climbTo(3);
    h.ok("expect shown Parar\nexpect text PerderTudo/Textos/Valor 1 MIL\nexpect text Parar/Textos/Valor 2 MIL\n"
         "expect text Acertar/Textos/Valor 3 MIL\nexpect hidden PerderTudo/Textos/Marcador\n");
}

TEST(QuizLadder, AFractionOfAThousandIsWrittenWithTheDecimalComma) {
    auto valores = games::quiz::defaultValues();
    valores[3] = 2500;
    valores[5] = 12500;
    EXPECT_EQ(games::quiz::cardTexts(3, games::quiz::prizesOfRung(3, valores)).ganha, "2,5 MIL");
    games::quiz::CardTexts six = games::quiz::cardTexts(6, games::quiz::prizesOfRung(6, valores));
    EXPECT_EQ(six.perde, "6,25 MIL");
    EXPECT_EQ(six.para, "12,5 MIL");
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
