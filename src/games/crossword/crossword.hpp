#pragma once
// Crossword: the controller of the "Crossword" scene. Input from the keys and controls becomes a
// call on the rules (crossword_rules.hpp), which decide and save; the controller plays the cues,
// runs the timed feedbacks and coin counts, and paints the board, the keyboard, the clue, the
// caption and the panels from the rules in show(). The bonus of a level won is started in the
// move that wins it, so leaving during the win's animation keeps it.
//
// crossword_scene.cpp builds the nodes it paints and binds the controls to its operations.
#include <optional>
#include <string>
#include <vector>

#include "crossword_content.hpp"
#include "crossword_rules.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "games/common/game_scene.hpp"
#include "games/common/letter_keyboard.hpp"
#include "games/common/panel.hpp"

namespace games::crossword {

class Crossword : public eng::BehaviourOf<Crossword, GameScene> {
public:
    static constexpr int kCells = CrosswordRules::kCells;
    static constexpr int kKeys = CrosswordRules::kKeys;
    static constexpr double kFeedbackSeconds = 2;
    static constexpr float kBadgeSide = 56;   // the right / wrong badge at a judged word's end

    std::vector<CrosswordLevel> niveis;

    // Colour roles of the board and the coin label.
    eng::Color Default, DefaultOut, TextOff;                      // an active cell outside the word
    eng::Color Selecionado, SelecionadoOut, AtualBox, AtualBoxOut; // the word, its next cell
    eng::Color LetterWord;                                         // a letter the word found there
    eng::Color Correct, CorrectOut, Error, ErrorOut;               // the word judged
    eng::Color colorNull, clearColor;                              // a cell outside the level
    eng::Color CoinAdd, CoinDecrease;

    // Nodes set by the layout.
    eng::Node* grid = nullptr;         // the 63 cells by index
    eng::Node* gridLetras = nullptr;   // the 11 keys
    eng::Node* DicaTxt = nullptr;
    eng::Node* caption = nullptr;      // the level caption ("NivelTxt"), painted from the rules
    LetterKeyboard* keyboard = nullptr;
    Panel painelPassou, painelAcabou, Restart;   // level passed ("Win"), all done, restart ("Open")
    Panel Acertou, Errou;                        // the right and wrong badges ("On")
    // info, MoedasTxt and Confets: see GameScene.

    Crossword();

    // Builds level idNivel and greets the player. A level index outside the bank is logged and
    // level 0 is played instead.
    void start() override;

    // --- operations bound to the controls ---
    void pressKey(int key);         // a keyboard key (tap or its letter)
    void erase();                   // "Apagar"
    void nextWord();                // "Prox"
    void removeLetters();           // "Remover": hides the fillers for 10 coins, once per word
    void continueToNextLevel();     // "Proximo" on the level-passed panel
    void restartLevel();            // "Reiniciar" on the restart panel

    // The rules (present once the scene has started).
    bool started() const { return rules_.has_value(); }
    const CrosswordRules& rules() const { return *rules_; }
    // Paints everything from the rules.
    void show();

    static std::string solvedKey(int level, int word) { return CrosswordRules::solvedKey(level, word); }

private:
    void typed(CrosswordRules::Typed t);
    void endFeedback(int ticket);
    void paintCells();
    void paintPanels();
    void judge(const Panel& badge);
    eng::Node* cell(int index) const;

    std::optional<CrosswordRules> rules_;
};

}  // namespace games::crossword
