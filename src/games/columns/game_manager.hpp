#pragma once
// GameManager: the letter-columns scene's controller ("TypeShift"). One column of letter boxes per
// letter of a hidden word; the player drags the columns (Rolvane) until the centre row spells the
// word. The game's rules live in ColumnsRules: this controller builds the columns and boxes from
// its board, feeds it the box each column has at the centre, asks it for the word check and the
// hint, pays what it decides (the 15-coin bonus at the moment the word is found, the 5-coin hint),
// paints the boxes from it and runs the pictures: the word lit up, the level-passed panel with the
// word and its story, the all-done panel, the way back.
//
// The scene layout (columns_scene.cpp) builds the nodes, sets the colours and templates below and
// binds the controls to the operations.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "games/columns/columns_content.hpp"
#include "games/columns/columns_rules.hpp"
#include "games/common/game_scene.hpp"

namespace games::columns {

class Rolvane;

class GameManager : public eng::BehaviourOf<GameManager, GameScene> {
public:
    static constexpr int32_t kHintPrice = ColumnsRules::kHintPrice;
    static constexpr int32_t kBonus = ColumnsRules::kBonus;
    static constexpr double kReady = 1.0;       // a new board is playable after this
    static constexpr double kPanelAfter = 2.3;  // the level-passed panel opens this long after the find
    static constexpr double kClearAfter = 0.3;  // and the old columns go this long after that

    const ColumnsContent* database = nullptr;   // the checked level bank

    // --- scene parts (set by the layout) ---
    eng::Node* Colunas = nullptr;                // column template (scroll view + Rolvane)
    eng::Node* Boxes = nullptr;                  // box template
    eng::Node* parentScrolls = nullptr;          // column i is its child i
    eng::Node* painelCorreto = nullptr;          // bool "Win"
    eng::Node* painelAcabou = nullptr;           // bool "Open"
    eng::Node* acertou = nullptr;                // trigger "On"
    eng::Node* PalavraTxt = nullptr;
    eng::Node* HistoriaTxt = nullptr;
    eng::Node* CategoriaTxt = nullptr;           // the clue "Dica: " and the word's category, on its pill (the parent)
    eng::Node* Bonus = nullptr;                  // the level-passed panel's bonus tag (its first child the text)
    // info, MoedasTxt, NivelTxt and Confets: see GameScene.
    // Colours, set by the layout.
    eng::Color ColorCorrect, CorrectShadow, DicaColor, CoinAdd, CoinDecrease;
    // Called before the columns are made, so the layout can size the templates for a board of that
    // many columns and boxes.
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
    // The word check (a column asks for it 0.7 s after a drag): when the centre row spells the
    // word, the level is won at once (its key written, its bonus paid) and the board freezes.
    void Check();
    // 5 coins, checked against what running payments leave: colours the right box of the next
    // column in the hint order.
    void Hint();
    // From the level-passed panel: the next level's board, or the all-done panel.
    void ProximoNivel();

    eng::Routine Acertou();
    eng::Routine DiminuirCoins();
    eng::Routine AddCoins();

    // The game's rules (null before the scene starts).
    const ColumnsRules* rules() const { return rules_ ? &*rules_ : nullptr; }
    // Paints every box from the rules: its letter, and the right boxes of a found word or of the
    // hinted columns.
    void show();

    // The column q under parentScrolls and its Rolvane (null when there is none).
    eng::Node* column(int q) const;
    Rolvane* rolvane(int q) const;
    // Box d of column q (null when there is none).
    eng::Node* box(int q, int d) const;

private:
    void makeBoard();
    void clearColumns();
    std::optional<ColumnsRules> rules_;
    int tabuleiro_ = 0;         // counts the boards built; a success sequence clears only its own
};

}  // namespace games::columns
