#pragma once
// Menu: the hub every game returns to. It shows the coins, toggles the sound, lets the player pick
// a game and one of its open levels, asks for the quiz player's name, opens the information,
// ranking and exit panels, and hands the chosen level to the game through the game-state controller.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/prefs.hpp"

namespace games {

class GameController;
namespace quiz { class RankingQuiz; }

struct MenuSetup {
    std::array<int, 4> qtdNiveis{1, 1, 1, 1};     // levels of columns, crossword, quiz, verse
    std::array<bool, 5> playable{true, true, true, true, true};  // columns, crossword, quiz, verse, word search
    std::array<std::string, 5> unavailable;   // why a game is not playable (its first content problem)
};

class Menu : public eng::BehaviourOf<Menu> {
public:
    bool mute = false;
    GameController* gameController = nullptr;
    int idJogo = 0;
    std::vector<int> qtdNiveis;
    int lastLevel = 0;
    std::vector<std::string> jogos;
    eng::Node* grid = nullptr;
    eng::Node* box = nullptr;
    eng::Node* moedasTxt = nullptr;
    eng::Node* NivelAtual = nullptr;
    eng::Node* info = nullptr;
    eng::Node* Screens = nullptr;
    eng::Node* painelExit = nullptr;
    eng::Node* ShowBible = nullptr;
    eng::Node* nome = nullptr;
    eng::Node* off = nullptr;
    std::string cena;
    // Ranking panel.
    eng::Node* Ranking = nullptr;
    eng::Node* List = nullptr;
    eng::Node* InfoRank = nullptr;
    eng::Node* btnZerar = nullptr;
    quiz::RankingQuiz* rankingQuiz = nullptr;

    void start() override;
    void update(float dt) override;

    void SelectGame(int g);
    void SetPanel(int panel);
    void OpenShow(bool open);
    void JogarQuiz();
    void Jogar(eng::Node& levelButton);
    void CarregaCena(const std::string& scene);
    void Exit(bool open);
    void Sair();
    void Mutar();
    void ExibirInfo(const std::string& message);
    void OpenRanking(bool open);
    void ZerarRanking();
    // The device's back key (Escape): closes the topmost open panel, else goes back to the game
    // choice, and there opens the exit confirmation.
    void Back();

private:
    void AbrirNiveis();
    void placeGrid();
    // Level k's button under `prefix`: open (its number, pressable) or locked.
    void showLevel(eng::Node& b, int k, const char* prefix);
    void levelsChanged(const std::map<std::string, eng::PrefChange>& before);
    eng::PrefsListener changed_;
    static bool isOpen(const eng::Node* panel);
    std::string shownCoins_;
    bool rankingFromShow_ = true;   // the ranking was opened from the ShowBible panel
};

void buildMenuScene(eng::Engine& engine, eng::Node& root, const MenuSetup& setup);

}  // namespace games
