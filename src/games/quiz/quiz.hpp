#pragma once
// Quiz: the controller of the "Quiz" scene. A round is a climb of fifteen questions, the rungs 0 to
// 14 of a prize ladder that ends at "1 MILHÃO", each with four alternatives and a 45-second timer.
// A right answer leads to the next rung; a wrong answer, a time-out or a stop ends the round with
// the prize of the rung (Perde, Para). Two lifelines are free but limited per round: three skips
// and two uses of remove-two-wrong-answers. The round's prize is offered to the top-five ranking.
//
// The controller holds the logic only; quiz_scene.cpp builds the nodes and points the fields below
// at them.
#include <array>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "games/common/game_scene.hpp"
#include "quiz_content.hpp"

namespace games::quiz {

class RankingQuiz;

inline constexpr int kUltimoDegrau = 14;    // rungs 0 to 14
inline constexpr float kTempoPergunta = 45;  // seconds per question
inline constexpr float kMilhao = 1000000;

// The middle rungs of the ladder as the scene ships them: entry q is the prize for a right answer
// on rung q (3 to 13); entry 0 is never read.
std::vector<float> valoresPadrao();

// What the question in play is worth: answered wrong (or timed out), stopped, answered right.
struct Premios {
    float Perde = 0, Para = 0, Ganha = 0;
};
// The ladder for rung q (clamped to 0..14). A missing entry of `valores` reads as 0.
Premios premiosDoDegrau(int q, const std::vector<float>& valores);

class Quiz : public eng::BehaviourOf<Quiz, GameScene> {
public:
    // --- found when the scene starts (the game-state controller: GameScene's gc()) ---
    RankingQuiz* rankingQuiz = nullptr;

    // --- round state (one visit of the scene) ---
    bool final = false;      // rung 14 is in play
    bool removeu = false;    // the remove lifeline was used on the question in play
    const LevelQuiz* Database = nullptr;   // the bank the scene was built with
    std::vector<listQuestions> perguntas;
    std::vector<int> listaPerguntas;       // the round's order of bank indexes
    std::vector<int> metade;               // alternatives hidden by the remove lifeline
    int idPergunta = 0;                    // position in listaPerguntas of the question in play
    int idQuestion = 0;                    // rung in play
    float premio = 0;
    float time = kTempoPergunta;
    int pulos = 3;
    int remover = 2;
    int respCorreta = 0;
    float Perde = 0, Para = 0, Ganha = 0;
    std::vector<float> valores = valoresPadrao();
    bool Jogando = false;
    bool Acabou = false;
    bool acertou = false, errou = false, parou = false;
    eng::Node* BtnSelected = nullptr;

    // --- colour pairs: (background, shadow and text outline) ---
    eng::Color btnDefault, btnDefault2, btnCorrect, btnCorrect2, btnError, btnError2;

    // --- scene nodes ---
    eng::Node* painelValues = nullptr;    // animator bool "Win": the ladder panel
    eng::Node* Values = nullptr;          // animator int "idQuestion": the ladder display
    eng::Node* painelResposta = nullptr;  // animator bool "Open"
    eng::Node* painelAcabou = nullptr;    // animator bool "Open"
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
    // info and Confets (shown only when the round ends with "1 MILHÃO"): see GameScene.
    // Right and wrong badges (trigger "On"), fired when an answer is judged. Optional.
    eng::Node* feedbackCerto = nullptr;
    eng::Node* feedbackErrado = nullptr;

    void start() override;
    void update(float dt) override;
    // The timer needs frames while it runs; it shows whole seconds, so what shows changes only
    // when it passes the next half second or runs out.
    bool busy() const override { return Jogando; }
    double quietUntil() const override;
    std::string describe() const override;

    // --- bound to the scene's controls ---
    void SelectAlternative(eng::Node& box);
    void ProximoQuestao();
    void PlayAgain();
    void Fechar();
    void Pular();
    void Remover();
    void Desistir();

    // --- internal steps, public for tests ---
    // Fills listaPerguntas with every bank index once, in a uniformly random order.
    void montarListaPerguntas();
    // Sets Perde, Para and Ganha for the rung in play and writes the three prize cards.
    void CheckPremio();
    // The question in play (an empty one when the bank has none).
    const listQuestions& perguntaAtual() const;

private:
    struct Piscar {
        eng::Node* botao;
        eng::Color c, c2;
    };
    eng::Routine StartGame();
    eng::Routine Acertou();
    eng::Routine Errou();
    eng::Routine TempoEsgotado();
    eng::Routine Desistiu();
    eng::Routine blink(std::vector<Piscar> botoes);
    void apresentarPergunta();
    void paint(eng::Node* botao, eng::Color c, eng::Color c2);
    void desabilitarAlternativas();
    void timerStep(float dt);
    void mostrarTimer();
    void checkRanking();
    void checkSound();
    static void texto(eng::Node* n, const std::string& t);
    eng::Node* alternativa(int i) const;
};

}  // namespace games::quiz
