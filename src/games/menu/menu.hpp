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
#include "games/common/game_id.hpp"

namespace games {

class GameController;
namespace quiz { class RankingQuiz; }

struct MenuSetup {
    PerGame<int> qtdNiveis{{1, 1, 1, 1, 1}};   // levels of each game (the quiz and the word search: 1)
    PerGame<bool> playable{{true, true, true, true, true}};
    PerGame<std::string> unavailable;           // why a game is not playable (its first content problem)
};

class Menu : public eng::BehaviourOf<Menu> {
public:
    bool mute = false;
    GameController* gameController = nullptr;
    int idJogo = 0;                 // the number of the game chosen (see GameId)
    PerGame<int> qtdNiveis;
    int lastLevel = 0;
    std::vector<std::string> jogos;
    eng::Node* grid = nullptr;
    eng::Node* box = nullptr;
    eng::Node* moedasTxt = nullptr;
    eng::Node* NivelAtual = nullptr;
    eng::Node* levelsTitle = nullptr;   // the level list's title: the game chosen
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
    eng::Node* painelZerar = nullptr;   // "Zerar o ranking?": asked before the reset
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
    // The reset button asks first (true); Cancelar closes the question (false).
    void AskReset(bool open);
    void ZerarRanking();
    // The device's back key (Escape): closes the topmost open panel, else goes back to the game
    // choice, and there opens the exit confirmation.
    void Back();

private:
    void AbrirNiveis();
    // Fills the level list of game `g` (its title, counter and buttons) without showing it.
    void prepareLevels(int g);
    void placeGrid();
    void showRowsInView();
    // Level k's button: open (its number, pressable, a tick once won) or locked.
    void showLevel(eng::Node& b, int k);
    void levelsChanged(const std::map<std::string, eng::PrefChange>& before);
    eng::PrefsListener changed_;
    // The level list of the game chosen: how many levels, the key prefix that opens them, and
    // the rows whose buttons are made.
    struct LevelList {
        int count = 0;
        std::string prefix;
        int firstRow = -1, lastRow = -1;
        bool made = false;
    };
    LevelList list_;
    static bool isOpen(const eng::Node* panel);
    std::string shownCoins_;
    bool rankingFromShow_ = true;   // the ranking was opened from the ShowBible panel
};

void buildMenuScene(eng::Engine& engine, eng::Node& root, const MenuSetup& setup);

}  // namespace games
