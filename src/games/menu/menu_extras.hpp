#pragma once
// MenuExtras: what the menu shows of the player's own record, beside the game choice: the day's
// challenge card with the streak, each game's progress on its card (a tick on a finished game),
// the "Seu progresso" panel, the "Ajustes" panel (music and sound effects apart, "Apagar
// progresso" asked twice) and the first-run welcome with its coins.
#include <string>

#include "engine/node.hpp"
#include "games/common/game_id.hpp"
#include "games/state/progress.hpp"

namespace eng { class Engine; }

namespace games {

class GameController;
class Menu;
class ProgressKeeper;

class MenuExtras : public eng::BehaviourOf<MenuExtras> {
public:
    // The first-run balance: enough to try the helps.
    static constexpr int32_t kWelcomeCoins = 30;

    Menu* menu = nullptr;
    // The day's challenge card and its texts.
    eng::Node* Desafio = nullptr;
    eng::Node* DesafioJogo = nullptr;       // "Palavras Cruzadas · Nível 4"
    eng::Node* DesafioSequencia = nullptr;  // "3 dias seguidos"
    eng::Node* DesafioBonus = nullptr;      // "+50" before, "✔" once played
    // On each game's card: where the player stands, and the tick of a finished game.
    PerGame<eng::Node*> Progresso, Concluido;
    eng::Node* SeuProgresso = nullptr;      // the record panel (bool "Open")
    eng::Node* Linhas = nullptr;            // its rows: a caption and a value each
    eng::Node* Ajustes = nullptr;           // the settings panel (bool "Open")
    eng::Node* Musica = nullptr;            // the two sound switches' buttons
    eng::Node* Efeitos = nullptr;
    eng::Node* Apagar = nullptr;            // the erase confirmation (bool "Open")
    eng::Node* ApagarTexto = nullptr;
    eng::Node* ApagarSim = nullptr;
    int apagarPasso = 0;                    // 1: asked once, 2: asked again

    void start() override;
    void update(float dt) override;

    // Plays the day's challenge.
    void JogarDesafio();
    void OpenProgress(bool open);
    void OpenSettings(bool open);
    void ToggleMusic();
    void ToggleEffects();
    // "Apagar progresso": asks, asks again, then clears.
    void ApagarProgresso();
    void ConfirmarApagar();
    void CancelarApagar();
    // The back key on one of these panels closes it: true when it did.
    bool back();

    // Texts shown, worked out from the record (also for tests).
    static std::string streakText(int days);
    static std::string challengeText(const progress::Challenge& c);

private:
    void welcome();
    void refresh();
    void refreshChallenge();
    void refreshCards();
    void refreshRecord();
    void refreshSound();
    GameController* gc() const;
    ProgressKeeper* keeper() const;
    mutable GameController* gc_ = nullptr;      // both live for the whole run
    mutable ProgressKeeper* keeper_ = nullptr;
    bool welcomed_ = false;                     // the welcome was given or is not due
    progress::Day shownDay_ = -1;
    bool shownDone_ = false;
};

// Builds the challenge card, the card progress, the bottom buttons and the two panels into the
// menu scene (after its screens and panels, before its toast).
void buildMenuExtras(eng::Engine& engine, eng::Node& root, Menu& menu);

}  // namespace games
