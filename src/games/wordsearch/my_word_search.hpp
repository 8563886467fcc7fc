#pragma once
// MyWordSearch: the word-search scene's controller. Each level is one verse with one word to find:
// the verse is shown first on the story panel with the word highlighted, then the word is named and
// the player drags across a square board of letters (cells carrying BoxSearch) to find it along a
// row or a column. The controller loads the level bank, builds the board, runs the panels and moves
// on to the next level when the word is found. It holds logic only; wordsearch_scene.cpp builds the
// look and binds the controls.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "games/common/game_scene.hpp"
#include "wordsearch_content.hpp"

namespace games::wordsearch {

class BoxSearch;

class MyWordSearch : public eng::BehaviourOf<MyWordSearch, GameScene> {
public:
    const WordSearchContent* Database = nullptr;  // the checked level bank and letter grids
    eng::Node* grid = nullptr;                    // parent of the cells, a grid layout
    eng::Node* box = nullptr;                     // the cell template (BoxSearch + letter label)
    int32_t currentPoint = 0;
    std::vector<LetterGrid> array2DBool;
    std::string digit;
    eng::Node* palavras = nullptr;
    eng::Node* historiaTxt = nullptr;
    eng::Node* referenciasTxt = nullptr;
    bool jogando = false;
    std::vector<BoxSearch*> boxSelected;
    bool vertical = false;
    std::vector<Level> niveis;
    eng::Node* painelAcabou = nullptr;
    eng::Node* painelHistoria = nullptr;
    // info, NivelTxt and Confets (shown from a found word until the next start of play): see GameScene.
    bool FirstLevel = false;
    float limit = 0;
    // The right-word and wrong-word effects (trigger "On"), fired with the cells' sequences.
    eng::Node* Certo = nullptr;
    eng::Node* Errado = nullptr;
    // Error sequences started; only the latest one ends (clears the board, gives play back), so
    // two never overlap.
    int errorSequences = 0;

    MyWordSearch() { backKeyLeaves = true; }
    // Reads the bank, starts the first board build and opens the story panel. A level index
    // outside the bank is logged and the game starts at level 0.
    void start() override;
    // The shared chores (level number, the back key), then: a selection whose release reached no
    // cell (the press began off the board) is ended as a release on a cell would end it.
    void update(float dt) override;

    // Closes the story panel and starts play ("Bom jogo!" the first time in this visit).
    void Jogar();
    // Builds the board of the current level again. Ignored while a found word is moving on.
    void New();
    // Turns play on and builds the board of the current level again.
    void Proximo();
    // Called at the end of a success sequence: the next level, or the end panel after the last.
    void Acertou();

    // The timed board build (0.5 s wait). Only the latest of overlapping builds makes cells.
    eng::Routine LoadLevel();

    // The level being played, or null when the bank does not hold idNivel.
    const Level* currentLevel() const;
    int idNivel() const;

private:
    void openPanel(eng::Node* panel, bool open);
    int builds_ = 0;  // board builds started; a waiting build that is no longer the latest stops
};

}  // namespace games::wordsearch
