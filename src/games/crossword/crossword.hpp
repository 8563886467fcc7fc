#pragma once
// Crossword: the controller of the "Crossword" scene. It lays a level's words out on the 9 x 7
// board (`grid`, cells by child index 9 * row + column), restores the words solved on an earlier
// visit from their keys ("Level L Palavra W"), makes one word current at a time with its clue and
// an 11-letter keyboard (`gridLetras`, the word's letters mixed with random fillers), checks each
// word when its last letter is placed, and moves on: to the next unsolved word, to the next level
// (open-level key "Crossword" + k, level-passed panel, 30 coins on continuing) or, after the last
// level, to the all-done panel. The remove-letters help costs 10 coins once per word. A level that
// is already complete opens the restart panel.
//
// The controller holds the game's logic only; crossword_scene.cpp builds the nodes it works on and
// binds the controls to its operations.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "games/common/game_scene.hpp"
#include "crossword_content.hpp"

namespace games::crossword {

class Crossword : public eng::BehaviourOf<Crossword, GameScene> {
public:
    static constexpr int kCells = 63;      // 9 columns x 7 rows
    static constexpr int kKeys = 11;       // keyboard buttons
    static constexpr int kRemoveCost = 10;
    static constexpr int kLevelBonus = 30;

    bool Jogando = false;   // typing, erasing and the remove help are accepted
    bool acabou = false;    // the last level was completed during this visit
    bool removeu = false;   // the remove help was used on the current word
    bool pass = false;      // set by acertou just before it calls Prox (no tap cue then)
    eng::Node* grid = nullptr;
    eng::Node* gridLetras = nullptr;
    int32_t indexWord = 0;
    std::u32string digit;   // letters typed so far for the current word
    int32_t letraPos = 0;   // letters typed: the position of the next letter
    std::u32string alpha = U"ABCDEFGHIJLMNOPQRSTUVZÁÃÂÉÊÍÓÔÕÚ";  // the 32 filler letters
    int32_t indexList = 0;  // position in palavrasFaltam last reached by Prox
    bool LastWord = false;  // the current word is the only unsolved one
    int32_t somaIndex = 1;  // index step of the current word: 1 across, 9 down

    // Colour roles of the board, the keyboard and the coin label.
    eng::Color Default, DefaultOut, TextOff;
    eng::Color Selecionado, SelecionadoOut, AtualBox, AtualBoxOut, LetterWord;
    eng::Color Correct, CorrectOut, Error, ErrorOut;
    eng::Color colorNull, clearColor, TxtAlpha, CoinAdd, CoinDecrease;

    // Nodes whose animators drive the panels and effects.
    eng::Node* painelPassou = nullptr;   // bool "Win"
    eng::Node* painelAcabou = nullptr;   // bool "Open"
    eng::Node* Restart = nullptr;        // bool "Open"
    eng::Node* Acertou = nullptr;        // trigger "On"
    eng::Node* Errou = nullptr;          // trigger "On"

    std::vector<wordsCross> niveis;
    std::vector<int32_t> sequenceWord;         // cells of the current word, in letter order
    std::vector<int32_t> sequence;             // keyboard positions holding the word's letters
    std::vector<std::string> letras;           // the 11 keyboard letters by position (UTF-8)
    std::vector<eng::Node*> sequenceButton;    // buttons pressed for the current word, in order
    std::vector<int32_t> palavrasFaltam;       // unsolved word numbers, ascending
    eng::Node* DicaTxt = nullptr;
    // info, MoedasTxt, NivelTxt and Confets: see GameScene.

    Crossword();

    // Builds level idNivel and greets the player. A level index outside the bank is logged and
    // level 0 is played instead. (The frame's chores, the back key included, are GameScene's.)
    void start() override;

    // Builds level idNivel for this visit: layout, solved words restored, the lowest unsolved word
    // made current, or the restart panel opened when no word is left.
    void Inicio();
    // Makes word indexWord current: highlight, a fresh keyboard, the clue. Nothing without a word left.
    void LoadLevel();
    // A keyboard button pressed: its name is the letter typed into the next cell.
    void Digitar(eng::Node& box);
    // Takes back the last letter typed.
    void Apagar();
    // Skips to the next unsolved word (after the one last reached).
    void Prox();
    // The remove-letters help: hides the fillers for 10 coins, once per word.
    void Remover();
    // Continue from the level-passed panel: the 30-coin bonus and the next level's word.
    void Proximo();
    // Restart of a complete level: its solved-word keys deleted, the level built again.
    void Reiniciar();
    // The end of a level: the next one laid out behind the level-passed panel, or the all-done panel.
    void NewLevel();

    // Timed sequences (started by the operations above).
    eng::Routine errou();
    eng::Routine acertou();
    eng::Routine DiminuirCoins();
    eng::Routine AddCoins();

    // The solved-word key "Level L Palavra W".
    static std::string solvedKey(int level, int word);
    // Word indexWord of level idNivel, or null when either index is outside the content.
    const wordLevel* currentWord() const;

private:
    int level() const;
    eng::Node* cell(int index) const;
    eng::Node* key(int index) const;
    static eng::Label* labelOf(eng::Node* n);
    static void paint(eng::Node* c, const eng::Color& bg, const eng::Color& out);
    static void showKey(eng::Node& b, bool show);
    void levelLayout();
    void restartEntry();
    void fillKeyboard(const std::u32string& word);
    void resetLevel();
    void openNextLevel();
    int feedbacks_ = 0;   // feedback sequences started; only the latest one finishes its second half
};

}  // namespace games::crossword
