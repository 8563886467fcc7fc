#include "quiz.hpp"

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
constexpr const char* kLetras[4] = {"A", "B", "C", "D"};
constexpr double kPiscada = 0.25;  // half a blink
}  // namespace

std::vector<float> valoresPadrao() {
    return {0, 1000, 2000, 3000, 5000, 10000, 20000, 30000, 50000, 100000, 150000, 200000, 300000, 500000};
}

Premios premiosDoDegrau(int q, const std::vector<float>& valores) {
    auto v = [&](int i) { return i >= 0 && std::size_t(i) < valores.size() ? valores[std::size_t(i)] : 0.f; };
    q = std::clamp(q, 0, kUltimoDegrau);
    if (q == 0) return {0, 0, 500};
    if (q == 1) return {250, 500, 1000};
    if (q == 2) return {500, 1000, 2000};
    if (q <= 5) return {v(q - 2), v(q - 1), v(q)};
    if (q <= 13) return {v(q - 1) * 0.5f, v(q - 1), v(q)};
    return {0, 500000, kMilhao};
}

// --- start and frames ---

void Quiz::start() {
    GameScene::start();
    rankingQuiz = engine().find<RankingQuiz>();
    if (Database) perguntas = Database->question;
    if (valores.size() < 14)
        engine().log().write("quiz: valores has " + std::to_string(valores.size()) +
                             " entries; the ladder needs 14, the missing ones count as 0");
    montarListaPerguntas();
    if (perguntas.empty()) {
        // Nothing to ask: the round cannot start. Open the end panel so the player can leave.
        engine().log().write("quiz: the question bank is empty; the round does not start");
        texto(Premio, prizeText(0));
        setPanel(painelAcabou, "Open", true);
        return;
    }
    startRoutine(StartGame());
    toast("Bom jogo!");
    // A content check for authors: ordinals in the first alternative.
    for (std::size_t i = 0; i < perguntas.size(); ++i)
        if (perguntas[i].respA.find("º") != std::string::npos) engine().log().write(std::to_string(i));
}

double Quiz::quietUntil() const {
    if (!Jogando) return -1;
    // mostrarTimer shows lround(time): s until time drops below s - 0.5; at 0 the time runs out.
    double left = double(time);
    double s = double(std::lround(left));
    double change = s >= 1 ? left - (s - 0.5) + 1e-4 : left;
    return engine().time() + std::max(0.0, change);
}

void Quiz::update(float dt) {
    GameScene::update(dt);
    if (!Jogando) return;
    if (!guideOpen(engine())) timerStep(dt);   // the clock waits while the guide is read
    texto(PuloTxt, std::to_string(pulos));
    texto(RemoveTxt, std::to_string(remover));
    CheckPremio();
    const listQuestions& q = perguntaAtual();
    for (int i = 0; i < 4; ++i)
        if (q.correta == kLetras[i]) respCorreta = i;
    texto(Reff, q.reff.empty() ? "-" : q.reff);
    texto(Nome, gc().nome);
}

std::string Quiz::describe() const {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", double(time));
    return std::string("idQuestion=") + std::to_string(idQuestion) + " idPergunta=" + std::to_string(idPergunta) +
           " Jogando=" + (Jogando ? "true" : "false") + " time=" + t + " pulos=" + std::to_string(pulos) +
           " remover=" + std::to_string(remover);
}

void Quiz::montarListaPerguntas() {
    listaPerguntas.clear();
    const int n = int(perguntas.size());
    std::vector<bool> tem(perguntas.size(), false);
    // Draw until every index is in: a uniformly random order, each index once.
    while (int(listaPerguntas.size()) < n) {
        int r = engine().random().range(0, n);
        if (tem[std::size_t(r)]) continue;
        tem[std::size_t(r)] = true;
        listaPerguntas.push_back(r);
    }
}

const listQuestions& Quiz::perguntaAtual() const {
    static const listQuestions vazia{};
    if (listaPerguntas.empty() || perguntas.empty()) return vazia;
    // The bank holds at least 18 questions, so the order never runs out; if it did, the last one
    // would stay rather than read past the end.
    std::size_t pos = std::size_t(std::clamp(idPergunta, 0, int(listaPerguntas.size()) - 1));
    std::size_t idx = std::size_t(listaPerguntas[pos]);
    return idx < perguntas.size() ? perguntas[idx] : vazia;
}

// --- the start of each question ---

eng::Routine Quiz::StartGame() {
    metade.clear();
    acertou = errou = parou = false;
    Jogando = false;
    setPanel(painelValues, "Win", true);
    co_await eng::wait(0.6);
    if (Values && Values->animator) Values->animator->setInt("idQuestion", idQuestion);
    if (idQuestion >= 1) gc().Coins();
    apresentarPergunta();
    co_await eng::wait(3);
    setPanel(painelValues, "Win", false);
    Jogando = true;
}

void Quiz::apresentarPergunta() {
    const listQuestions& q = perguntaAtual();
    texto(PerguntaTxt, q.pergunta);
    const std::string* resp[4] = {&q.respA, &q.respB, &q.respC, &q.respD};
    for (int i = 0; i < 4; ++i) {
        eng::Node* b = alternativa(i);
        if (!b) continue;
        b->shown = true;
        if (b->button) b->button->enabled = true;
        paint(b, btnDefault, btnDefault2);
        texto(b->child(0), *resp[i]);
    }
    // The right alternative of the new question at once, so that a sequence that needs it before
    // the next frame (a time-out called from outside) never shows the previous question's answer.
    for (int i = 0; i < 4; ++i)
        if (q.correta == kLetras[i]) respCorreta = i;
}

// --- answers ---

void Quiz::SelectAlternative(eng::Node& box) {
    gc().Tap();
    Jogando = false;
    BtnSelected = &box;
    desabilitarAlternativas();
    if (box.name == perguntaAtual().correta) {
        texto(InfoTxt, "Acertou!!!");
        startRoutine(Acertou());
    } else {
        texto(InfoTxt, "Errou!");
        startRoutine(Errou());
    }
}

eng::Routine Quiz::Acertou() {
    gc().Correct();
    fire(feedbackCerto);
    std::vector<Piscar> botoes;
    botoes.push_back({BtnSelected, btnCorrect, btnCorrect2});
    co_await blink(std::move(botoes));
    if (idQuestion + 1 > kUltimoDegrau) {
        texto(btnProx, "Conferir prêmio");
        Acabou = true;
    } else {
        texto(btnProx, "Próxima pergunta");
    }
    acertou = true;
    setPanel(painelResposta, "Open", true);
    gc().Pass();
}

eng::Routine Quiz::Errou() {
    gc().Error();
    fire(feedbackErrado);
    std::vector<Piscar> botoes;
    botoes.push_back({BtnSelected, btnError, btnError2});
    botoes.push_back({alternativa(respCorreta), btnCorrect, btnCorrect2});
    co_await blink(std::move(botoes));
    errou = true;
    setPanel(painelResposta, "Open", true);
    texto(btnProx, "Conferir prêmio");
    Acabou = true;
    gc().Lose();
}

eng::Routine Quiz::blink(std::vector<Piscar> botoes) {
    for (auto& p : botoes) paint(p.botao, p.c, p.c2);
    for (int i = 0; i < 5; ++i) {
        co_await eng::wait(kPiscada);
        for (auto& p : botoes) paint(p.botao, btnDefault, btnDefault2);
        co_await eng::wait(kPiscada);
        for (auto& p : botoes) paint(p.botao, p.c, p.c2);
    }
}

void Quiz::ProximoQuestao() {
    gc().Tap();
    setPanel(painelResposta, "Open", false);
    removeu = false;
    if (acertou) premio = Ganha;
    if (errou) premio = Perde;
    if (parou) premio = Para;
    if (!Acabou) {
        if (idQuestion + 1 > kUltimoDegrau) {
            engine().log().write("Acabou");
            return;
        }
        time = kTempoPergunta;
        mostrarTimer();
        ++idPergunta;
        ++idQuestion;
        if (idQuestion == kUltimoDegrau) {
            final = true;
            engine().log().write("Última pergunta");
        }
        startRoutine(StartGame());
        return;
    }
    texto(Premio, prizeText(premio));
    progress::quizRoundEnded(engine(), int32_t(premio), idQuestion + (acertou ? 1 : 0), errou ? 1 : 0);
    if (premio == kMilhao) showConfets();
    else ClearConfets();
    setPanel(painelAcabou, "Open", true);
    checkRanking();
    checkSound();
}

void Quiz::checkRanking() {
    if (!rankingQuiz) {
        engine().log().once("quiz-ranking", "quiz: no ranking holder in the scene; the prize is not ranked");
        return;
    }
    if (rankingQuiz->offer(gc().nome, premio)) toast("Você entrou no Top 5!");
}

void Quiz::checkSound() {
    if (premio == kMilhao) gc().Win();
    if (parou) gc().Pass();
    if (errou || time <= 0) gc().GameOver();
}

void Quiz::PlayAgain() {
    engine().load("Quiz");
    gc().Tap();
}

void Quiz::Fechar() { Voltar(); }

// --- the ladder and the timer ---

void Quiz::CheckPremio() {
    const int q = std::clamp(idQuestion, 0, kUltimoDegrau);
    Premios p = premiosDoDegrau(q, valores);
    Perde = p.Perde;
    Para = p.Para;
    Ganha = p.Ganha;
    auto holder = [](eng::Node* card) { return card ? card->child(1) : nullptr; };
    eng::Node* perdeTxt = holder(PerderTudo) ? holder(PerderTudo)->child(1) : nullptr;
    eng::Node* marcador = holder(PerderTudo) ? holder(PerderTudo)->child(0) : nullptr;
    eng::Node* paraTxt = holder(Parar) ? holder(Parar)->child(0) : nullptr;
    eng::Node* ganhaTxt = holder(Acertar) ? holder(Acertar)->child(0) : nullptr;
    if (PerderTudo) PerderTudo->shown = true;
    if (Acertar) Acertar->shown = true;
    if (Parar) Parar->shown = q != 0;
    if (marcador) marcador->shown = q == kUltimoDegrau;
    if (q == 0) {
        texto(perdeTxt, "0");
        texto(ganhaTxt, "500");
    } else if (q <= 2) {
        texto(perdeTxt, prizeText(Perde));
        texto(paraTxt, prizeText(Para));
        texto(ganhaTxt, prizeText(Ganha));
    } else if (q < kUltimoDegrau) {
        texto(perdeTxt, thousandsText(Perde));
        texto(paraTxt, thousandsText(Para));
        texto(ganhaTxt, thousandsText(Ganha));
    } else {
        texto(perdeTxt, "PERDE TUDO");
        texto(paraTxt, "500 MIL");
        texto(ganhaTxt, "1 MILHÃO");
    }
}

void Quiz::timerStep(float dt) {
    time -= dt;
    mostrarTimer();
    if (time <= 0) {
        texto(Timer, "00");
        startRoutine(TempoEsgotado());
        Jogando = false;
    }
}

void Quiz::mostrarTimer() {
    long s = std::lround(double(time));
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02ld", std::max(0L, s));
    texto(Timer, buf);
}

eng::Routine Quiz::TempoEsgotado() {
    gc().Error();
    toast("Tempo Esgotado!");
    desabilitarAlternativas();
    texto(InfoTxt, "Tempo Esgotado!");
    texto(btnProx, "Conferir prêmio");
    fire(feedbackErrado);
    std::vector<Piscar> botoes;
    botoes.push_back({alternativa(respCorreta), btnCorrect, btnCorrect2});
    co_await blink(std::move(botoes));
    errou = true;
    Acabou = true;
    setPanel(painelResposta, "Open", true);
    gc().Time();
}

// --- lifelines and the stop ---

void Quiz::Pular() {
    if (!Jogando) return;
    if (final) {
        gc().Tap();
        toast("Você não pode pular a última pergunta");
        return;
    }
    if (pulos >= 1) {
        gc().Help();
        progress::helpUsed(engine());
        time = kTempoPergunta;
        --pulos;
        ++idPergunta;
        removeu = false;
        metade.clear();
        acertou = errou = parou = false;
        apresentarPergunta();
        return;
    }
    gc().Tap();
    toast("Você não pode mais pular");
}

void Quiz::Remover() {
    if (!Jogando) return;
    if (final) {
        gc().Tap();
        toast("Você não pode ter ajuda na última pergunta");
        return;
    }
    if (remover >= 1 && !removeu) {
        --remover;
        removeu = true;
        for (int k = 0; k < 2; ++k) {
            int r = engine().random().range(0, 4);
            while (r == respCorreta || std::find(metade.begin(), metade.end(), r) != metade.end()) {
                engine().log().write("Igual a resposta");
                r = engine().random().range(0, 4);
            }
            metade.push_back(r);
            if (eng::Node* b = alternativa(r)) b->shown = false;
        }
        gc().Remove();
        progress::helpUsed(engine());
        return;
    }
    gc().Tap();
    toast("Você não pode mais remover");
}

void Quiz::Desistir() {
    if (!Jogando) return;
    if (idQuestion < 1) {
        gc().Tap();
        toast("Você não pode parar");
        return;
    }
    gc().Error();
    desabilitarAlternativas();
    Jogando = false;
    texto(InfoTxt, "Parou!");
    texto(btnProx, "Conferir prêmio");
    startRoutine(Desistiu());
}

eng::Routine Quiz::Desistiu() {
    std::vector<Piscar> botoes;
    botoes.push_back({alternativa(respCorreta), btnCorrect, btnCorrect2});
    co_await blink(std::move(botoes));
    parou = true;
    Acabou = true;
    setPanel(painelResposta, "Open", true);
    gc().Stop();
}

// --- helpers ---

void Quiz::paint(eng::Node* b, eng::Color c, eng::Color c2) {
    if (!b) return;
    if (b->image) b->image->color = c;
    if (b->shadow) b->shadow->color = c2;
    if (eng::Node* l = b->child(0))
        if (l->outline) l->outline->color = c2;
}

void Quiz::desabilitarAlternativas() {
    for (int i = 0; i < 4; ++i)
        if (eng::Node* b = alternativa(i); b && b->button) b->button->enabled = false;
}

eng::Node* Quiz::alternativa(int i) const { return i >= 0 && i < 4 ? Alternativas[std::size_t(i)] : nullptr; }

void Quiz::texto(eng::Node* n, const std::string& t) {
    if (n) n->setText(t);
}

}  // namespace games::quiz
