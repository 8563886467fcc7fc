// The quiz scene's layout, a TV quiz on a phone: the player's name and the timer at the top, the
// three prize cards, the question card, four large alternative buttons, the lifelines at the
// bottom; over them the ladder panel (shown at the start of every question, covering the
// alternatives until play is on), the answer panel, the end-of-round panel with its confetti and
// the info toast.
#include "quiz_scene.hpp"
#include "games/common/panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/format.hpp"
#include "games/common/ui.hpp"
#include "quiz.hpp"
#include "ranking_quiz.hpp"
#include "games/common/how_to_play.hpp"

namespace games::quiz {

using eng::Node;
using eng::Vec2;
using namespace ui;

namespace {

const Vec2 kTop{0.5f, 1.f};

// The ladder display: child i is rung i; the rung in play (int "idQuestion") is lit in gold, the
// rungs already climbed are green, the ones ahead plain.
class LadderLook : public eng::Look {
public:
    void changed(eng::Animator& a, Node& n, const std::string& p) override {
        if (p != param::idQuestion) return;
        int q = a.getInt(param::idQuestion);
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            Node& row = *n.child(i);
            int r = int(i);
            eng::Color bg = r == q ? color::gold : r < q ? color::green.withAlpha(0.45f) : color::faint;
            eng::Color fg = r == q ? color::ink : r == kLastRung ? color::gold : eng::Color::white();
            if (row.image) row.image->color = bg;
            if (row.outline) row.outline->enabled = r == q;
            for (std::size_t k = 0; k < row.childCount(); ++k)
                if (row.child(k)->label) row.child(k)->label->color = fg;
            row.scale = r == q ? 1.04f : 1.f;
        }
    }
    void step(eng::Animator&, Node&, float) override {}
    std::unique_ptr<eng::Look> clone() const override { return std::make_unique<LadderLook>(*this); }
};

// The clock in the last seconds of a question: red figures and rim, and a beat on every second
// while play is on. Before that, and from the next question on, its usual look.
class TimerUrgency : public eng::BehaviourOf<TimerUrgency> {
public:
    static constexpr float kUrgent = 10;   // seconds left
    Quiz* quiz = nullptr;
    Node* timer = nullptr;                 // the figures (a child of this clock)
    eng::Color ink, rim, urgentInk, urgentRim;

    void update(float) override {
        if (!quiz || !timer || !timer->label || !quiz->round()) return;
        const games::quiz::QuizRound& r = *quiz->round();
        bool urgent = r.timeLeft() <= kUrgent;
        timer->label->color = urgent ? urgentInk : ink;
        if (node().outline) node().outline->color = urgent ? urgentRim : rim;
        // A beat that starts as the figure changes (the figures show the time rounded) and fades.
        float beat = 0;
        if (urgent && r.playing() && r.timeLeft() > 0) {
            float phase = std::fmod(r.timeLeft() + 0.5f, 1.f);
            beat = phase * phase;
        }
        node().scale = 1 + 0.12f * beat;
    }
    bool busy() const override { return quiz && quiz->busy() && quiz->round()->timeLeft() <= kUrgent; }
};

// The keyboard's answers: A to D, or 1 to 4, press that alternative as a finger would.
class AnswerKeys : public eng::BehaviourOf<AnswerKeys> {
public:
    Quiz* quiz = nullptr;
    void update(float) override {
        if (!quiz) return;
        for (const std::string& typed : engine().input().typed()) {
            static const std::string keys = "ABCD1234";
            std::size_t k = keys.find(eng::text::upper(typed));
            if (typed.size() != 1 || k == std::string::npos) continue;
            Node* b = quiz->Alternativas[k % 4];
            if (!b) continue;
            eng::AccessMirror& m = engine().access();
            for (std::size_t i = 0; i < m.items().size(); ++i)
                if (m.items()[i].node == b) m.press(engine(), int(i));
        }
    }
};

Node& topLabel(Node& parent, const std::string& name, const std::string& text, float size, eng::Color c, Vec2 pos,
               Vec2 box, eng::Align align = eng::Align::Center) {
    Node& l = label(parent, name, text, size, c, pos, box, align, kTop);
    return l;
}

// A prize card: child 0 its caption, child 1 the holder of its texts (value label; on the
// lose card a marker first).
Node& prizeCard(Node& parent, const std::string& name, const std::string& caption, float x, eng::Color c,
                eng::Color dark, bool marker, const std::string& value) {
    Node& card = rect(parent, name, {x, 0}, {208, 128}, c, 26, kTop);
    card.image->raycast = false;
    card.shadow = eng::Effect{dark, {0, -7}, 0, true};
    card.outline = eng::Effect{eng::Color::hex(0xFFFFFF, 0.35f), {0, 0}, 3, true};
    Node& cap = topLabel(card, "Titulo", caption, 24, eng::Color::white(), {0, -12}, {200, 34});
    cap.label->bold = true;
    Node& textos = card.add("Textos");
    textos.stretch = true;
    if (marker) {
        // Shown on the last question only: the lose card then reads "PERDE TUDO".
        Node& m = rect(textos, "Marcador", {10, 10}, {48, 48}, color::redDark, 24, {1.f, 1.f});
        m.image->raycast = false;
        m.outline = eng::Effect{eng::Color::white(), {0, 0}, 4, true};
        m.shown = false;
        label(m, "X", "✖", 26, eng::Color::white(), {0, 0}, {48, 48}).label->bold = true;
    }
    Node& v = label(textos, "Valor", value, 31, eng::Color::white(), {0, -22}, {200, 60});
    v.label->bold = true;
    v.outline = eng::Effect{dark, {0, 0}, 3, true};
    return card;
}

// A lifeline button with its counter badge at the top right.
Node& lifeline(Node& parent, const std::string& name, const std::string& caption, float x, eng::Color c,
               eng::Color fg, std::function<void(Node&)> fn, const std::string& counterName,
               const std::string& counter) {
    Node& b = button(parent, name, caption, {x, 78}, {204, 88}, c, fg, std::move(fn), 30, {0.5f, 0.f});
    if (!counterName.empty()) {
        Node& badge = rect(b, "Contador", {16, 18}, {56, 56}, color::gold, 28, {1.f, 1.f});
        badge.image->raycast = false;
        badge.outline = eng::Effect{color::goldDark, {0, 0}, 4, true};
        label(badge, counterName, counter, 30, color::ink, {0, 0}, {56, 56}).label->bold = true;
    }
    return b;
}

// A question put over the round: "Parar agora?", what the player takes (its label `textName`) and
// two controls, the first the one that acts.
Node& askPanel(Node& root, const std::string& name, const std::string& textName, Node*& text,
               const std::string& yesName, const std::string& yesCaption, std::function<void()> yes,
               std::function<void()> no) {
    Node& panel = modal(root, name, param::Open, {600, 460});
    Node& c = card(panel);
    topLabel(c, "Titulo", "Parar agora?", 50, color::ink, {0, -48}, {560, 76}).label->bold = true;
    Node& t = topLabel(c, textName, "", 32, color::muted, {0, -136}, {560, 90});
    t.label->bold = true;
    text = &t;
    Node& y = button(c, yesName, yesCaption, {-138, 48}, {250, 104}, color::gold, color::ink,
                     [fn = std::move(yes)](Node&) { fn(); }, 36, {0.5f, 0.f});
    y.shadow->color = color::goldDark;
    Node& n = button(c, "Continuar", "Continuar", {138, 48}, {250, 104}, color::green, eng::Color::white(),
                     [fn = std::move(no)](Node&) { fn(); }, 36, {0.5f, 0.f});
    n.shadow->color = color::greenDark;
    return panel;
}

}  // namespace

void buildQuizScene(eng::Engine& engine, Node& root, const QuizContent& content) {
    (void)engine;
    background(root);
    Quiz& quiz = controller<Quiz>(root, "Quiz");
    Quiz* qz = &quiz;
    root.add("RankingQuiz").addBehaviour<RankingQuiz>();
    quiz.Database = &content.bank;
    quiz.valores = defaultValues();
    quiz.btnDefault = color::blue;
    quiz.btnDefault2 = color::blueDark;
    quiz.btnCorrect = color::green;
    quiz.btnCorrect2 = color::greenDark;
    quiz.btnError = color::red;
    quiz.btnError2 = color::redDark;
    quiz.btnOff = color::keyOff;
    quiz.btnOffText = eng::Color::hex(0xFFFFFF, 0.45f);
    quiz.btnOffShadow = eng::Color::hex(0x231B45);

    // --- top bar: the player and the timer ---
    Node& top = area(root, "TopBar", {0, 0}, {720, 150}, kTop);
    // The way out of the round: it asks first, and leaving keeps the stop prize.
    button(top, "Voltar", "←", {24, -26}, {kTopButton, kTopButton}, color::card, color::purpleDark,
           [qz](Node&) { qz->askLeave(); }, 46, {0.f, 1.f})
        .access = eng::Accessible{.name = "Voltar"};
    Node& pill = rect(top, "Jogador", {136, -34}, {308, 80}, color::pill, 40, {0.f, 1.f});
    pill.image->raycast = false;
    Node& star = rect(pill, "Icone", {12, 0}, {58, 58}, color::gold, 29, {0.f, 0.5f});
    star.image->raycast = false;
    label(star, "Estrela", "★", 34, color::goldInk, {0, 0}, {58, 58}).label->bold = true;
    Node& nome = label(pill, "Nome", "", 32, eng::Color::white(), {86, 0}, {208, 64}, eng::Align::Left, {0.f, 0.5f});
    nome.label->bold = true;
    nome.label->fit = true;
    quiz.Nome = &nome;
    // Centred on its pivot, so that its beat grows from the middle.
    Node& clock = rect(top, "Relogio", {-24 - 62, -18 - 62}, {124, 124}, color::card, 62, {1.f, 1.f});
    clock.pivot = {0.5f, 0.5f};
    clock.image->raycast = false;
    clock.outline = eng::Effect{color::gold, {0, 0}, 8, true};
    clock.shadow = eng::Effect{color::shadow, {0, -6}, 0, true};
    Node& timer = label(clock, "Timer", "45", 52, color::ink, {0, 0}, {124, 124});
    timer.access = eng::Accessible{.describe = [](const Node& n) { return n.label->text + " segundos"; },
                                   .urgentFrom = int(TimerUrgency::kUrgent)};
    timer.label->bold = true;
    quiz.Timer = &timer;
    TimerUrgency& urgency = clock.addBehaviour<TimerUrgency>();
    urgency.quiz = qz;
    urgency.timer = &timer;
    urgency.ink = color::ink;
    urgency.rim = color::gold;
    urgency.urgentInk = color::redDark;
    urgency.urgentRim = color::red;

    // --- the three prize cards ---
    Node& premios = area(root, "Premios", {0, -160}, {680, 128}, kTop);
    quiz.PerderTudo = &prizeCard(premios, "PerderTudo", "ERRAR", -224, color::red, color::redDark, true, "0");
    quiz.Parar = &prizeCard(premios, "Parar", "PARAR", 0, color::goldDark, eng::Color::hex(0x8A6200), false, "0");
    quiz.Parar->shown = false;  // no stop on the first question
    quiz.Acertar = &prizeCard(premios, "Acertar", "ACERTAR", 224, color::green, color::greenDark, false, "500");

    // --- the question card ---
    Node& qcard = rect(root, "Pergunta", {0, -312}, {668, 268}, color::card, 36, kTop);
    qcard.image->raycast = false;
    qcard.shadow = eng::Effect{color::shadow, {0, -10}, 0, true};
    qcard.outline = eng::Effect{color::gold, {0, 0}, 5, true};
    Node& perg = label(qcard, "PerguntaTxt", "", 34, color::ink, {0, 0}, {612, 236});
    perg.label->bold = true;
    quiz.PerguntaTxt = &perg;

    // --- the four alternatives ---
    Node& alts = area(root, "Alternativas", {0, -604}, {668, 4 * 108 + 3 * 16}, kTop);
    const char* letras[4] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        Node& b = button(alts, letras[i], "", {0, -i * 124.f}, {668, 108}, quiz.btnDefault, eng::Color::white(),
                         [qz](Node& self) { qz->SelectAlternative(self); }, 30, kTop);
        b.shadow->color = quiz.btnDefault2;
        b.shadow->offset = {0, -8};
        Node& t = *b.child(0);  // the alternative's text, with its outline
        // The whole width right of the letter: the tick and the removed mark sit on the letter.
        t.inset[0] = 120;   // clear of the judgement's shake too
        t.inset[2] = 24;
        t.label->align = eng::Align::Left;
        t.outline = eng::Effect{quiz.btnDefault2, {0, 0}, 3, true};
        Node& badge = rect(b, "Letra", {18, 0}, {78, 78}, color::card, 39, {0.f, 0.5f});
        badge.image->raycast = false;
        label(badge, "Texto", letras[i], 40, color::ink, {0, 0}, {78, 78}).label->bold = true;
        // The tick on the right alternative once an answer is judged, so the right one is told by
        // more than its colour; it takes the letter's place.
        Node& tick = rect(b, "Certa", {18, 0}, {78, 78}, color::card, 39, {0.f, 0.5f});
        tick.image->raycast = false;
        tick.outline = eng::Effect{color::greenDark, {0, 0}, 4, true};
        tick.shown = false;
        label(tick, "Texto", "✔", 46, color::greenDark, {0, 0}, {78, 78}).label->bold = true;
        // A removed alternative keeps its place, faded, with a cross on its letter.
        Node& gone = rect(b, "Removida", {18, 0}, {78, 78}, color::card, 39, {0.f, 0.5f});
        gone.image->raycast = false;
        gone.shown = false;
        label(gone, "Texto", "✖", 42, color::redDark, {0, 0}, {78, 78}).label->bold = true;
        quiz.Alternativas[std::size_t(i)] = &b;
        // "A: the answer", and which one was right once it is shown.
        b.access = eng::Accessible{.describe = [l = std::string(letras[i])](const Node& n) {
            const Node* text = n.child(0);
            const Node* tick = n.find("Certa");
            return l + ": " + (text ? eng::readText(*text) : "") +
                   (tick && tick->shown ? ", resposta certa" : "");
        }};
    }
    alts.addBehaviour<AnswerKeys>().quiz = qz;

    // --- lifelines and the stop ---
    Node& ajudas = root.add("Ajudas");
    ajudas.stretch = true;
    quiz.btnPular = &lifeline(ajudas, "Pular", "Pular", -226, color::purple, eng::Color::white(),
                              [qz](Node&) { qz->Pular(); }, "PuloTxt", "3");
    quiz.btnRemover = &lifeline(ajudas, "Remover", "Remover", 0, color::purple, eng::Color::white(),
                                [qz](Node&) { qz->Remover(); }, "RemoveTxt", "2");
    quiz.btnDesistir = &lifeline(ajudas, "Desistir", "Parar", 226, color::gold, color::ink,
                                 [qz](Node&) { qz->askStop(); }, "", "");
    quiz.PuloTxt = root.findDeep("PuloTxt");
    quiz.RemoveTxt = root.findDeep("RemoveTxt");

    // --- right and wrong badges: the controller puts them on what they judge (the letter of the
    // alternative chosen, or the clock), never over the question ---
    for (bool right : {true, false}) {
        Node& f = feedback(root, right ? "Certo" : "Errado", right, {0, 0});
        f.size = {84, 84};   // the letter's disc, a little larger
        f.image->radius = 42;
        f.outline->width = 5;
        f.label->size = 50;
        (right ? quiz.feedbackCerto : quiz.feedbackErrado) = &f;
    }

    // --- the answer panel ---
    Node& resposta = modal(root, "painelResposta", param::Open, {620, 560});
    // Said as it opens: right or wrong, the right answer after a wrong one, the reference.
    resposta.access = eng::Accessible{.role = eng::AccessRole::Dialog, .describe = [qz](const Node& n) {
        const Node* c = n.find("card");
        std::string said = c && c->find("InfoTxt") ? eng::readText(*c->find("InfoTxt")) : "";
        int right = qz->round() ? qz->round()->rightPosition() : -1;
        if (said.rfind("Acertou", 0) != 0 && right >= 0 && right < 4 && qz->Alternativas[std::size_t(right)])
            said += " A resposta certa era " + eng::readText(*qz->Alternativas[std::size_t(right)]->child(0)) + ".";
        if (c && c->find("Reff")) said += " Referência: " + eng::readText(*c->find("Reff"));
        return said;
    }};
    quiz.painelResposta = &resposta;
    Node& rc = card(resposta);
    Node& infoTxt = topLabel(rc, "InfoTxt", "", 56, color::ink, {0, -56}, {580, 80});
    infoTxt.label->bold = true;
    quiz.InfoTxt = &infoTxt;
    topLabel(rc, "Referencia", "Referência bíblica", 28, color::muted, {0, -170}, {580, 44});
    Node& reff = topLabel(rc, "Reff", "-", 38, color::purpleDark, {0, -216}, {580, 60});
    reff.label->bold = true;
    quiz.Reff = &reff;
    Node& prox = button(rc, "ProximoQuestao", "Próxima pergunta", {0, 56}, {480, 108}, color::green,
                        eng::Color::white(), [qz](Node&) { qz->ProximoQuestao(); }, 36, {0.5f, 0.f});
    prox.shadow->color = color::greenDark;
    prox.child(0)->name = "btnProx";
    quiz.btnProx = prox.child(0);

    // --- the ladder panel: over everything played, so nothing under it can be pressed ---
    Node& painelValues = modal(root, "painelValues", param::Win, {600, 950}, eng::Color::hex(0x1A1140),
                               eng::PanelLook::Style::Zoom);
    quiz.painelValues = &painelValues;
    Node& vc = card(painelValues);
    // Under the info toast, which shows "Bom jogo!" at the start.
    vc.outline = eng::Effect{color::gold, {0, 0}, 5, true};
    topLabel(vc, "Titulo", "Escada de prêmios", 42, color::gold, {0, -26}, {560, 60}).label->bold = true;
    Node& values = area(vc, "Values", {0, 26}, {540, 15 * 55}, {0.5f, 0.f});
    for (int r = 0; r <= kLastRung; ++r) {
        Node& row = rect(values, std::to_string(r), {0, r * 55.f}, {540, 49}, color::faint, 24,
                         {0.5f, 0.f});
        row.image->raycast = false;
        row.outline = eng::Effect{eng::Color::white(), {0, 0}, 3, false};
        Node& n = label(row, "Numero", std::to_string(r + 1), 30, eng::Color::white(), {28, 0}, {80, 49},
                        eng::Align::Left, {0.f, 0.5f});
        n.label->bold = true;
        Node& v = label(row, "Valor", prizeText(prizesOfRung(r, quiz.valores).Ganha), 30, eng::Color::white(),
                        {-28, 0}, {380, 49}, eng::Align::Right, {1.f, 0.5f});
        v.label->bold = true;
    }
    values.addAnimator().define(param::idQuestion, eng::Animator::Kind::Int, 0);
    values.animator->setLook(std::make_unique<LadderLook>());
    quiz.Values = &values;

    // --- the end of the round ---
    Node& acabou = modal(root, "painelAcabou", param::Open, {620, 650});
    quiz.painelAcabou = &acabou;
    Node& ac = card(acabou);
    Node& fimTitulo = topLabel(ac, "Titulo", "Fim de jogo", 56, color::ink, {0, -50}, {580, 80});
    fimTitulo.label->bold = true;
    quiz.FimTitulo = &fimTitulo;
    Node& fimSub = topLabel(ac, "Subtitulo", "Você ganhou", 30, color::muted, {0, -140}, {580, 44});
    fimSub.label->bold = true;
    quiz.FimSubtitulo = &fimSub;
    // The million's own celebration: a row of stars over the card.
    Node& celebra = label(ac, "Celebracao", "★ ★ ★", 64, color::goldDark, {0, 40}, {400, 90}, eng::Align::Center,
                          {0.5f, 1.f});
    celebra.label->bold = true;
    celebra.outline = eng::Effect{color::gold, {0, 0}, 3, true};
    celebra.shown = false;
    quiz.Celebracao = &celebra;
    Node& premioBox = rect(ac, "PremioFundo", {0, -200}, {500, 130}, color::gold, 36, kTop);
    quiz.PremioFundo = &premioBox;
    // In the prize's place when nothing was won.
    Node& cheer = topLabel(ac, "Incentivo", "Cada resposta certa sobe um degrau. Tente de novo!", 32, color::ink,
                           {0, -200}, {520, 130});
    cheer.shown = false;
    quiz.Incentivo = &cheer;
    premioBox.image->raycast = false;
    premioBox.outline = eng::Effect{color::goldDark, {0, 0}, 5, true};
    Node& premio = label(premioBox, "Premio", "0", 64, color::ink, {0, 0}, {480, 120});
    premio.label->bold = true;
    quiz.Premio = &premio;
    Node& again = button(ac, "PlayAgain", "Jogar de novo", {0, 176}, {480, 104}, color::green, eng::Color::white(),
                         [qz](Node&) { qz->PlayAgain(); }, 36, {0.5f, 0.f});
    again.shadow->color = color::greenDark;
    Node& fechar = button(ac, "Fechar", "Voltar ao menu", {0, 52}, {480, 104}, color::purple, eng::Color::white(),
                          [qz](Node&) { qz->Fechar(); }, 36, {0.5f, 0.f});
    fechar.shadow->color = color::purpleDark;
    quiz.Confets = &confetti(root, "Confets");

    // "Parar agora?" before the stop and before leaving the round; the clock runs on meanwhile.
    quiz.painelParar = &askPanel(root, "painelParar", "PararTxt", quiz.PararTxt, "Desistir", "Parar",
                                 [qz] { qz->Desistir(); }, [qz] { qz->Continuar(); });
    quiz.painelSair = &askPanel(root, "painelSair", "SairTxt", quiz.SairTxt, "Sair", "Sair", [qz] { qz->Sair(); },
                                [qz] { qz->Continuar(); });
    // The back key (handled by the controller): the panel on top gives way, else the round asks
    // whether to leave; on the end panel, back to the menu.

    // The guide's "?" sits between the player's name and the clock.
    howToPlay(root, quiz, GameId::Quiz, *root.find("TopBar"), {-164, -26}, {1.f, 1.f});
    // Notices show at the foot of the screen, under the lifelines and clear of every panel's card:
    // the player's name, the clock, the prizes, the question and the alternatives stay in view.
    // The longest notice takes one line.
    eng::Node& info = toast(root, {{0, 38}, 60, 25});
    quiz.info = &info;
}

}  // namespace games::quiz
