#pragma once
// Quiz: the controller of the "Quiz" scene. A round is a climb of fifteen questions, the rungs 0 to
// 14 of a prize ladder that ends at "1 MILHÃO", each with four alternatives and a 45-second timer.
// A right answer leads to the next rung; a wrong answer, a time-out or a stop ends the round with
// the prize of the rung (Perde, Para). Two lifelines are free but limited per round: three skips
// and two uses of remove-two-wrong-answers. The round's prize is offered to the top-five ranking
// the moment it is settled.
//
// The rules live in QuizRound (quiz_rules.hpp): every press becomes a call on it, and this
// controller paints the scene from it and plays the sequences that show what it decided (the
// blinks, the panels). quiz_scene.cpp builds the nodes and points the fields below at them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "games/common/game_scene.hpp"
#include "quiz_content.hpp"
#include "quiz_rules.hpp"

namespace games::quiz {

class RankingQuiz;

class Quiz : public eng::BehaviourOf<Quiz, GameScene> {
public:
    // --- found when the scene starts (the game-state controller: GameScene's gc()) ---
    RankingQuiz* rankingQuiz = nullptr;

    // --- scene content ---
    const LevelQuiz* Database = nullptr;   // the bank the scene was built with
    std::vector<float> valores = defaultValues();
    // colour pairs: (background, shadow and text outline)
    eng::Color btnDefault, btnDefault2, btnCorrect, btnCorrect2, btnError, btnError2;
    // a help that cannot be taken now, and a removed alternative: (background, caption), and
    // the removed alternative's shadow and outline
    eng::Color btnOff, btnOffText, btnOffShadow;

    // --- scene nodes ---
    eng::Node* painelValues = nullptr;    // animator bool "Win": the ladder panel
    eng::Node* Values = nullptr;          // animator int "idQuestion": the ladder display
    eng::Node* painelResposta = nullptr;  // animator bool "Open"
    eng::Node* painelAcabou = nullptr;    // animator bool "Open"
    eng::Node* painelParar = nullptr;     // animator bool "Open": "Parar agora?" before the stop
    eng::Node* painelSair = nullptr;      // animator bool "Open": "Parar agora?" before leaving
    eng::Node* Timer = nullptr;
    eng::Node* PerguntaTxt = nullptr;
    eng::Node* InfoTxt = nullptr;
    eng::Node* Reff = nullptr;
    eng::Node* btnProx = nullptr;
    eng::Node* Premio = nullptr;
    eng::Node* PuloTxt = nullptr;
    eng::Node* RemoveTxt = nullptr;
    eng::Node* Nome = nullptr;
    std::array<eng::Node*, 4> Alternativas{};
    eng::Node* PerderTudo = nullptr;      // prize cards: child 1 holds the texts
    eng::Node* Parar = nullptr;
    eng::Node* Acertar = nullptr;
    // The help buttons, painted as unavailable when they cannot be taken.
    eng::Node* btnPular = nullptr;
    eng::Node* btnRemover = nullptr;
    eng::Node* btnDesistir = nullptr;
    // What the confirmation panels say the player takes.
    eng::Node* PararTxt = nullptr;
    eng::Node* SairTxt = nullptr;
    // The end panel's parts that change with the result.
    eng::Node* FimTitulo = nullptr;
    eng::Node* FimSubtitulo = nullptr;
    eng::Node* PremioFundo = nullptr;
    eng::Node* Incentivo = nullptr;       // shown in the prize's place when nothing was won
    eng::Node* Celebracao = nullptr;      // shown only for "1 MILHÃO"
    // info and Confets (shown only when the round ends with "1 MILHÃO"): see GameScene.
    // Right and wrong badges (trigger "On"), fired when an answer is judged. Optional.
    eng::Node* feedbackCerto = nullptr;
    eng::Node* feedbackErrado = nullptr;

    void start() override;
    void update(float dt) override;
    // The timer needs frames while it runs; it shows whole seconds, so what shows changes only
    // when it passes the next half second or runs out.
    bool busy() const override { return round_.p && round_.p->playing(); }
    double quietUntil() const override;
    std::string describe() const override;

    // The round in play; null before the scene starts and with an empty bank.
    const QuizRound* round() const { return round_.p.get(); }
    QuizRound* round() { return round_.p.get(); }

    // --- bound to the scene's controls ---
    void SelectAlternative(eng::Node& box);
    void ProximoQuestao();
    void PlayAgain();
    void Fechar();
    void Pular();
    void Remover();
    // The Parar button: asks "Parar agora?" (refused on the first question).
    void askStop();
    // "Parar" on that panel: stops and keeps the stop prize.
    void Desistir();
    // The top bar's back control and the back key: asks "Parar agora?" before leaving.
    void askLeave();
    // "Sair" on that panel: leaves for the menu with the stop prize.
    void Sair();
    // "Continuar" on either panel: back to the question.
    void Continuar();
    // Starts the time-out at once, whatever is left on the clock.
    void timeOut();

private:
    struct Blink {
        int position;
        eng::Color c, c2;
    };
    eng::Routine StartGame();
    eng::Routine Acertou();
    eng::Routine Errou();
    eng::Routine TempoEsgotado();
    eng::Routine Desistiu();
    eng::Routine blink(std::vector<Blink> buttons);
    void backKey();
    void refuse(Help why, const char* onLast, const char* noneLeft);
    void present();
    void show();
    void showEnd();
    void paintCards();
    void paintHelp(int which, bool available);
    void paint(int position, eng::Color c, eng::Color c2);
    void disableAlternatives();
    void settle();
    void checkSound();
    static void setText(eng::Node* n, const std::string& t);
    eng::Node* alternative(int position) const;
    eng::Node* letterOf(int position) const;
    void judgeOn(eng::Node* badge, const eng::Node* target);

    struct HelpLook {
        eng::Node* button = nullptr;
        eng::Color bg, text;
    };
    std::array<HelpLook, 3> helpLooks_{};   // skip, remove, stop
    // The round of this visit; a copy of the controller (a template's) starts without one.
    struct RoundSlot {
        std::unique_ptr<QuizRound> p;
        RoundSlot() = default;
        RoundSlot(const RoundSlot&) {}
        RoundSlot& operator=(const RoundSlot&) { return *this; }
    } round_;
    bool enteredTop5_ = false;   // the prize entered the ranking: the end panel says so
};

}  // namespace games::quiz
