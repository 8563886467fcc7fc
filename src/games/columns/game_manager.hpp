#pragma once
// GameManager: the letter-columns game ("TypeShift"). One column of letter boxes per letter of a
// hidden word; each column holds the word's letter in one random box and different filler letters
// in the others. The player drags the columns (Rolvane); when the centre row spells the word the
// boxes light up, the columns freeze and the level-passed panel shows the word and its story.
// Around the board: the 5-coin hint that colours one right box, the coin counts, moving on to the
// next level with its 15-coin bonus and open-level key, the all-done panel and the way back.
//
// The controller holds the game's logic only; the scene layout (columns_scene.cpp) builds the
// nodes, sets the colours and templates below and binds the controls to the operations.
#include <functional>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "games/columns/columns_content.hpp"
#include "games/common/game_scene.hpp"

namespace games::columns {

class Rolvane;

class GameManager : public eng::BehaviourOf<GameManager, GameScene> {
public:
    static constexpr int32_t kHintPrice = 5;
    static constexpr int32_t kBonus = 15;   // for moving on to the next level

    // --- level bank ---
    const ColumnsContent* database = nullptr;   // read into niveis when the scene starts
    std::vector<Level> niveis;

    // --- board state ---
    std::string PalavraAtual;
    int32_t qtdColunas = 0;
    int32_t qtdBoxes = 0;
    std::vector<int> sequenciaExata;             // column i: index of the box with letter i
    std::vector<int> sequenciaAtual;             // column i: index of the box at the centre
    std::vector<std::string> letrasRestantes;    // filler letters still free on this board
    std::u32string alpha{kAlfabeto};
    bool Jogando = false;
    std::vector<int> helps;                      // hint j goes to column helps[j]
    int32_t indexHelp = 0;                       // hints used on this board

    // --- scene parts (set by the layout) ---
    eng::Node* Colunas = nullptr;                // column template (scroll view + Rolvane)
    eng::Node* Boxes = nullptr;                  // box template
    eng::Node* parentScrolls = nullptr;          // column i is its child i
    eng::Node* painelCorreto = nullptr;          // bool "Win"
    eng::Node* painelAcabou = nullptr;           // bool "Open"
    eng::Node* acertou = nullptr;                // trigger "On"
    eng::Node* PalavraTxt = nullptr;
    eng::Node* HistoriaTxt = nullptr;
    // info, MoedasTxt, NivelTxt and Confets: see GameScene.
    // Colours, set by the layout.
    eng::Color ColorCorrect, CorrectShadow, DicaColor, CoinAdd, CoinDecrease;
    // Called by LoadGame before the columns are made, so the layout can size the templates for a
    // board of that many columns and boxes.
    std::function<void(int colunas, int boxes)> onBoard;

    GameManager() {
        coinGame = true;
        backKeyLeaves = true;   // the back key does what the back button does
    }
    void start() override;
    void update(float dt) override;
    std::string describe() const override;

    // Builds the board of level idNivel (level 0, logged, when idNivel is outside the bank), after
    // taking away whatever columns are still under parentScrolls.
    void LoadGame();
    // The board becomes playable.
    void RestartLevel();
    // The word check: when every column's centre box is its right box, the word is found. Does
    // nothing while the board is not being played, so a second check of a found board is ignored.
    void Check();
    // 5 coins, checked against what running payments leave: colours the right box of the next
    // column in the hint order.
    void Hint();
    // From the level-passed panel: the next level with its bonus, or the all-done panel.
    void ProximoNivel();

    eng::Routine Acertou();
    eng::Routine DiminuirCoins();
    eng::Routine AddCoins();

    // The column q under parentScrolls and its Rolvane (null when there is none).
    eng::Node* column(int q) const;
    Rolvane* rolvane(int q) const;
    // Box d of column q (null when there is none).
    eng::Node* box(int q, int d) const;
    // The level the board on screen was built from.
    int nivel() const { return nivel_; }

private:
    int nivel_ = 0;
    int tabuleiro_ = 0;         // counts the boards built; a success sequence clears only its own
    bool painelAberto_ = false; // the level-passed panel is open and has not been left yet
};

}  // namespace games::columns
