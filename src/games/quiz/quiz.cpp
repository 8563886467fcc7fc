#include "quiz.hpp"
#include "games/common/panel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.hpp"
#include "games/common/format.hpp"
#include "games/state/game_controller.hpp"
#include "ranking_quiz.hpp"
#include "games/common/progress_hooks.hpp"
#include "games/common/how_to_play.hpp"

namespace games::quiz {

namespace {
constexpr double kHalfBlink = 0.25;

bool isOpen(const eng::Node* panel, const char* param = param::Open) {
    return panel && panel->animator && panel->animator->getBool(param);
}

// What the confirmation says the player keeps.
std::string takesText(float prize) {
    return prize > 0 ? "Você leva " + prizeText(prize) + "." : "Você sai sem prêmio.";
}
}  // namespace

// --- start and frames ---

void Quiz::start() {
    GameScene::start();
    rankingQuiz = engine().find<RankingQuiz>();
    if (valores.size() < 14)
        engine().log().write("quiz: valores has " + std::to_string(valores.size()) +
                             " entries; the ladder needs 14, the missing ones count as 0");
    const std::vector<listQuestions>* bank = Database ? &Database->question : nullptr;
    if (!bank || bank->empty()) {
        // Nothing to ask: the round cannot start. Open the end panel so the player can leave.
        engine().log().write("quiz: the question bank is empty; the round does not start");
        setText(Premio, prizeText(0));
        setPanel(painelAcabou, param::Open, true);
        return;
    }
    // The helps' own colours, which they take again whenever they can be used.
    std::size_t k = 0;
    for (eng::Node* b : {btnPular, btnRemover, btnDesistir}) {
        HelpLook& look = helpLooks_[k++];
        look.button = b;
        if (b && b->image) look.bg = b->image->color;
        if (eng::Node* c = b ? b->child(0) : nullptr; c && c->label) look.text = c->label->color;
    }
    round_.p = std::make_unique<QuizRound>(*bank, engine().random(), &engine().prefs(), &engine().log(), valores);
    startRoutine(StartGame());
    toast("Bom jogo!");
    // A content check for authors: ordinals in the first alternative.
    for (std::size_t i = 0; i < bank->size(); ++i)
        if ((*bank)[i].respA.find("º") != std::string::npos) engine().log().write(std::to_string(i));
    show();
}

double Quiz::quietUntil() const {
    if (!busy()) return -1;
    // The timer shows lround(time): s until time drops below s - 0.5; at 0 the time runs out.
    double left = double(round_.p->timeLeft());
    double s = double(std::lround(left));
    double change = s >= 1 ? left - (s - 0.5) + 1e-4 : left;
    return engine().time() + std::max(0.0, change);
}

void Quiz::update(float dt) {
    const bool back = engine().input().backDown();
    GameScene::update(dt);
    if (!round_.p) return;
    if (back) backKey();
    // The clock waits while the guide is read.
    if (!guideOpen(engine()) && round_.p->tick(dt)) {
        settle();
        startRoutine(TempoEsgotado());
    }
    show();
}

std::string Quiz::describe() const {
    if (!round_.p) return "";
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", double(round_.p->timeLeft()));
    return std::string("idQuestion=") + std::to_string(round_.p->rung()) +
           " idPergunta=" + std::to_string(round_.p->drawn().size() - 1) +
           " Jogando=" + (round_.p->playing() ? "true" : "false") + " time=" + t +
           " pulos=" + std::to_string(round_.p->skipsLeft()) + " remover=" + std::to_string(round_.p->removesLeft());
}

// The back key: the panel on top gives way, else the round asks whether to leave.
void Quiz::backKey() {
    if (isOpen(painelAcabou)) Fechar();
    else if (round_.p->asking() != Asking::Nothing) Continuar();
    else if (isOpen(painelResposta) && round_.p->over()) ProximoQuestao();
    else if (round_.p->phase() != Phase::Judging) askLeave();
}

// --- painting ---

void Quiz::show() {
    const QuizRound& r = *round_.p;
    long s = std::lround(double(r.timeLeft()));
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02ld", std::max(0L, s));
    setText(Timer, buf);
    setText(PuloTxt, std::to_string(r.skipsLeft()));
    setText(RemoveTxt, std::to_string(r.removesLeft()));
    paintCards();
    const listQuestions& q = r.question();
    setText(Reff, q.reff.empty() ? "-" : q.reff);
    setText(Nome, gc().nome);
    // A help that would be refused looks so (it still answers a press with why).
    paintHelp(0, r.canSkip());
    paintHelp(1, r.canRemove());
    paintHelp(2, r.canStop());
    // Once an answer is judged the right alternative carries a tick, not only its colour; a
    // removed one stays in its place, greyed and crossed, and takes no press.
    const bool judged = r.phase() != Phase::Starting && r.phase() != Phase::Playing;
    for (int p = 0; p < 4; ++p) {
        eng::Node* b = alternative(p);
        if (!b) continue;
        const bool removed = r.isRemoved(p);
        if (eng::Node* tick = b->find("Certa")) tick->shown = judged && p == r.rightPosition();
        if (eng::Node* mark = b->find("Removida")) mark->shown = removed;
        if (!removed) continue;
        paint(p, btnOff, btnOffShadow);
        if (eng::Node* text = b->child(0); text && text->label) text->label->color = btnOffText;
        if (b->button) b->button->enabled = false;
    }
    // The questions put over the round open and close with what the round asks, saying what the
    // player takes.
    for (auto [panel, asked] : {std::pair{painelParar, Asking::Stop}, std::pair{painelSair, Asking::Leave}}) {
        const bool ask = r.asking() == asked;
        if (isOpen(panel) == ask) continue;
        if (ask && asked == Asking::Stop) setText(PararTxt, takesText(r.prizes().Para));
        if (ask && asked == Asking::Leave) setText(SairTxt, takesText(r.leavePrize()));
        setPanel(panel, param::Open, ask);
    }
}

void Quiz::paintCards() {
    const int q = round_.p->rung();
    CardTexts t = cardTexts(q, round_.p->prizes());
    auto holder = [](eng::Node* card) { return card ? card->child(1) : nullptr; };
    eng::Node* perdeTxt = holder(PerderTudo) ? holder(PerderTudo)->child(1) : nullptr;
    eng::Node* marcador = holder(PerderTudo) ? holder(PerderTudo)->child(0) : nullptr;
    eng::Node* paraTxt = holder(Parar) ? holder(Parar)->child(0) : nullptr;
    eng::Node* ganhaTxt = holder(Acertar) ? holder(Acertar)->child(0) : nullptr;
    if (PerderTudo) PerderTudo->shown = true;
    if (Acertar) Acertar->shown = true;
    if (Parar) Parar->shown = q != 0;
    if (marcador) marcador->shown = q == kLastRung;
    setText(perdeTxt, t.perde);
    if (q != 0) setText(paraTxt, t.para);   // no stop on the first question: the hidden card keeps its text
    setText(ganhaTxt, t.ganha);
}

void Quiz::paintHelp(int which, bool available) {
    eng::Node* b = helpLooks_[std::size_t(which)].button;
    if (!b || !b->image) return;
    const HelpLook& look = helpLooks_[std::size_t(which)];
    b->image->color = available ? look.bg : btnOff;
    if (eng::Node* caption = b->child(0); caption && caption->label)
        caption->label->color = available ? look.text : btnOffText;
    if (eng::Node* badge = b->find("Contador")) badge->shown = available;
}

void Quiz::paint(int position, eng::Color c, eng::Color c2) {
    eng::Node* b = alternative(position);
    if (!b) return;
    if (b->image) b->image->color = c;
    if (b->shadow) b->shadow->color = c2;
    if (eng::Node* l = b->child(0))
        if (l->outline) l->outline->color = c2;
}

// The question in play on its card and its options in the order drawn, every one shown, enabled
// and in the normal pair.
void Quiz::present() {
    const QuizRound& r = *round_.p;
    setText(PerguntaTxt, r.question().pergunta);
    for (int p = 0; p < 4; ++p) {
        eng::Node* b = alternative(p);
        if (!b) continue;
        b->shown = true;
        if (b->button) b->button->enabled = true;
        paint(p, btnDefault, btnDefault2);
        if (eng::Node* text = b->child(0); text && text->label) text->label->color = eng::Color::white();
        setText(b->child(0), r.textAt(p));
    }
}

void Quiz::disableAlternatives() {
    for (int p = 0; p < 4; ++p)
        if (eng::Node* b = alternative(p); b && b->button) b->button->enabled = false;
}

eng::Node* Quiz::letterOf(int p) const {
    eng::Node* b = alternative(p);
    return b ? b->find("Letra") : nullptr;
}

// A judgement badge goes on what it judges, centred on its place on the screen.
void Quiz::judgeOn(eng::Node* badge, const eng::Node* target) {
    if (badge && target) {
        eng::Vec2 c = target->screenRect().center();
        badge->pos = {c.x - eng::kScreenW / 2.f, eng::kScreenH / 2.f - c.y};
    }
    fire(badge);
}

eng::Node* Quiz::alternative(int p) const { return p >= 0 && p < 4 ? Alternativas[std::size_t(p)] : nullptr; }

void Quiz::setText(eng::Node* n, const std::string& t) {
    if (n) n->setText(t);
}

// --- the start of each question ---

eng::Routine Quiz::StartGame() {
    setPanel(painelValues, param::Win, true);
    co_await eng::wait(0.6);
    if (Values && Values->animator) Values->animator->setInt(param::idQuestion, round_.p->rung());
    if (round_.p->rung() >= 1) gc().Coins();
    present();
    co_await eng::wait(3);
    setPanel(painelValues, param::Win, false);
    round_.p->play();
}

// --- answers ---

void Quiz::SelectAlternative(eng::Node& box) {
    gc().Tap();
    auto at = std::find(Alternativas.begin(), Alternativas.end(), &box);
    if (!round_.p || at == Alternativas.end() || !round_.p->playing()) return;
    bool right = round_.p->choose(int(at - Alternativas.begin()));
    disableAlternatives();
    settle();
    if (right) {
        setText(InfoTxt, "Acertou!!!");
        startRoutine(Acertou());
    } else {
        setText(InfoTxt, "Errou!");
        startRoutine(Errou());
    }
}

eng::Routine Quiz::Acertou() {
    gc().Correct();
    judgeOn(feedbackCerto, letterOf(round_.p->chosen()));
    std::vector<Blink> buttons;
    buttons.push_back({round_.p->chosen(), btnCorrect, btnCorrect2});
    co_await blink(std::move(buttons));
    round_.p->judged();
    setText(btnProx, round_.p->over() ? "Conferir prêmio" : "Próxima pergunta");
    setPanel(painelResposta, param::Open, true);
    gc().Pass();
}

eng::Routine Quiz::Errou() {
    gc().Error();
    judgeOn(feedbackErrado, letterOf(round_.p->chosen()));
    std::vector<Blink> buttons;
    buttons.push_back({round_.p->chosen(), btnError, btnError2});
    buttons.push_back({round_.p->rightPosition(), btnCorrect, btnCorrect2});
    co_await blink(std::move(buttons));
    round_.p->judged();
    setPanel(painelResposta, param::Open, true);
    setText(btnProx, "Conferir prêmio");
    gc().Lose();
}

eng::Routine Quiz::blink(std::vector<Blink> buttons) {
    for (auto& b : buttons) paint(b.position, b.c, b.c2);
    for (int i = 0; i < 5; ++i) {
        co_await eng::wait(kHalfBlink);
        for (auto& b : buttons) paint(b.position, btnDefault, btnDefault2);
        co_await eng::wait(kHalfBlink);
        for (auto& b : buttons) paint(b.position, b.c, b.c2);
    }
}

void Quiz::ProximoQuestao() {
    if (!round_.p || round_.p->phase() != Phase::Answered) return;
    gc().Tap();
    setPanel(painelResposta, param::Open, false);
    if (round_.p->next()) {
        if (round_.p->lastQuestion()) engine().log().write("Última pergunta");
        show();
        startRoutine(StartGame());
        return;
    }
    showEnd();
}

// The end panel fits the result: nothing won, a prize, or the million with its own celebration.
void Quiz::showEnd() {
    const float premio = round_.p->prize();
    const bool million = premio >= kMillion;
    setText(Premio, prizeText(premio));
    setText(FimTitulo, million ? "Parabéns!" : "Fim de jogo");
    setText(FimSubtitulo, premio <= 0 ? "Você não ganhou nada"
                          : million  ? "Você chegou ao topo e ganhou"
                                     : "Você ganhou");
    if (PremioFundo) PremioFundo->shown = premio > 0;
    if (Incentivo) Incentivo->shown = premio <= 0;
    if (Celebracao) Celebracao->shown = million;
    if (million) showConfets();
    else ClearConfets();
    // The round's right answers: the rungs climbed (a right last answer climbs the fifteenth).
    const bool endedRight = round_.p->ending() == Ending::Right;
    const bool endedWrong = round_.p->ending() == Ending::Wrong || round_.p->ending() == Ending::TimeOut;
    progress::quizRoundEnded(engine(), int32_t(premio), round_.p->rung() + (endedRight ? 1 : 0), endedWrong ? 1 : 0);
    setPanel(painelAcabou, param::Open, true);
    if (enteredTop5_) {
        // Over the end panel's dim layer, between the player's name and the card.
        if (info) {
            info->pos = {0, eng::kScreenH - 190};
            info->size = {600, 80};
        }
        toast("Você entrou no Top 5!");
    }
    checkSound();
}

// The round's prize is settled: it is offered to the ranking at once, so that leaving or a kill
// during what follows never loses it.
void Quiz::settle() {
    if (!round_.p->over()) return;
    if (!rankingQuiz) {
        engine().log().once("quiz-ranking", "quiz: no ranking holder in the scene; the prize is not ranked");
        return;
    }
    enteredTop5_ = rankingQuiz->offer(gc().nome, round_.p->prize());
}

void Quiz::checkSound() {
    const Ending e = round_.p->ending();
    if (round_.p->prize() == kMillion) gc().Win();
    if (e == Ending::Stop) gc().Pass();
    if (e == Ending::Wrong || e == Ending::TimeOut) gc().GameOver();
}

void Quiz::PlayAgain() {
    engine().load("Quiz");
    gc().Tap();
}

void Quiz::Fechar() { Voltar(); }

// --- the timer ---

void Quiz::timeOut() {
    if (!round_.p || !round_.p->timeOut()) return;
    settle();
    startRoutine(TempoEsgotado());
}

eng::Routine Quiz::TempoEsgotado() {
    gc().Error();
    toast("Tempo Esgotado!");
    disableAlternatives();
    setText(InfoTxt, "Tempo Esgotado!");
    setText(btnProx, "Conferir prêmio");
    judgeOn(feedbackErrado, Timer ? Timer->parent() : nullptr);   // the clock ran out
    std::vector<Blink> buttons;
    buttons.push_back({round_.p->rightPosition(), btnCorrect, btnCorrect2});
    co_await blink(std::move(buttons));
    round_.p->judged();
    setPanel(painelResposta, param::Open, true);
    gc().Time();
}

// --- lifelines, the stop and the way out ---

// A help refused is told in the info toast with the Tap cue; a press off play tells nothing.
void Quiz::refuse(Help why, const char* onLast, const char* noneLeft) {
    const char* message = why == Help::LastQuestion    ? onLast
                          : why == Help::NoneLeft      ? noneLeft
                          : why == Help::FirstQuestion ? "Você não pode parar"
                                                       : nullptr;
    if (message) toast(message, &GameController::Tap);
}

void Quiz::Pular() {
    if (!round_.p) return;
    Help h = round_.p->skip();
    if (h != Help::Done) return refuse(h, "Você não pode pular a última pergunta", "Você não pode mais pular");
    gc().Help();
    progress::helpUsed(engine());
    present();
    show();
}

void Quiz::Remover() {
    if (!round_.p) return;
    Help h = round_.p->remove();
    if (h != Help::Done)
        return refuse(h, "Você não pode ter ajuda na última pergunta", "Você não pode mais remover");
    gc().Remove();
    progress::helpUsed(engine());
    show();
}

void Quiz::askStop() {
    if (!round_.p) return;
    Help h = round_.p->askStop();
    if (h != Help::Done) return refuse(h, nullptr, nullptr);
    gc().Tap();
    show();
}

void Quiz::Desistir() {
    if (!round_.p || round_.p->asking() != Asking::Stop) return;
    if (round_.p->stop() != Help::Done) return;
    gc().Error();
    disableAlternatives();
    setText(InfoTxt, "Parou!");
    setText(btnProx, "Conferir prêmio");
    settle();
    show();
    startRoutine(Desistiu());
}

eng::Routine Quiz::Desistiu() {
    std::vector<Blink> buttons;
    buttons.push_back({round_.p->rightPosition(), btnCorrect, btnCorrect2});
    co_await blink(std::move(buttons));
    round_.p->judged();
    setPanel(painelResposta, param::Open, true);
    gc().Stop();
}

void Quiz::askLeave() {
    if (!round_.p || !round_.p->askLeave()) return;
    gc().Tap();
    show();
}

void Quiz::Sair() {
    if (!round_.p || round_.p->asking() != Asking::Leave) return;
    if (round_.p->leave()) settle();
    Voltar();
}

void Quiz::Continuar() {
    if (!round_.p) return;
    gc().Tap();
    round_.p->cancelAsking();
    show();
}

}  // namespace games::quiz
