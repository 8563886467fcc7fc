#pragma once
// MyWordSearch: the word-search scene's controller. Each level is one verse with one word to find:
// the verse is shown first on the story panel with the word highlighted, then the word is named and
// the player drags across a square board of letters (cells carrying BoxSearch) to find it along a
// row or a column. The game's rules live in WordSearchRules; this controller turns the cells'
// pointer events and the buttons into calls on it, paints the board from it (show), and runs the
// pictures of what it decided: the found word turning green before the next verse, the wrong word's
// flash, the panels. wordsearch_scene.cpp builds the look and binds the controls.
#include <optional>
#include <string>

#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "games/common/game_scene.hpp"
#include "wordsearch_content.hpp"
#include "wordsearch_rules.hpp"

namespace games::wordsearch {

class MyWordSearch : public eng::BehaviourOf<MyWordSearch, GameScene> {
public:
    static constexpr double kBuildWait = 0.5;   // the new cells show this long after a build
    static constexpr double kFoundPause = 0.5;  // the found word turns green after this
    static constexpr double kFoundShow = 2.0;   // and stays green this long before the next verse
    static constexpr double kWrongShow = 1.0;   // a wrong word shows in red this long

    const WordSearchContent* Database = nullptr;  // the checked level bank and letter grids
    eng::Node* grid = nullptr;                    // parent of the cells, a grid layout
    eng::Node* box = nullptr;                     // the cell template (BoxSearch + letter label)
    eng::Node* palavras = nullptr;
    eng::Node* historiaTxt = nullptr;
    eng::Node* referenciasTxt = nullptr;
    eng::Node* painelAcabou = nullptr;
    eng::Node* painelHistoria = nullptr;
    // info, NivelTxt and Confets (shown from a found word until the next start of play): see GameScene.
    bool FirstLevel = false;
    // The right-word and wrong-word effects (trigger "On").
    eng::Node* Certo = nullptr;
    eng::Node* Errado = nullptr;

    MyWordSearch() { backKeyLeaves = true; }
    // Opens the level the saved key names (level 0 without one, or with one outside the bank,
    // logged), starts its board build and opens the story panel.
    void start() override;
    // The shared chores (level number, the back key), then: a selection whose release reached no
    // cell (the press began off the board) is ended as a release on a cell would end it.
    void update(float dt) override;

    // Closes the story panel and starts play ("Bom jogo!" the first time in this visit).
    void Jogar();
    // New filler letters for the current level. Ignored while a found word moves on.
    void New();
    // Back to the verse: the story panel opens again over a fresh board of the current level.
    // Ignored while a found word moves on.
    void Proximo();

    // A cell's pointer events: a touch (press, or entering while held) and the release.
    void touch(int cell);
    void release();

    // The timed board build: the old cells go at once, the new ones show 0.5 s later. Only the
    // latest of overlapping builds makes cells.
    eng::Routine LoadLevel();

    // The game's rules (null before the scene starts or without a level bank).
    const WordSearchRules* rules() const { return rules_ ? &*rules_ : nullptr; }
    // Paints every cell from the rules: its letter and the colour of its state.
    void show();

private:
    eng::Routine found();
    eng::Routine wrong();
    void openPanel(eng::Node* panel, bool open);
    std::optional<WordSearchRules> rules_;
    int builds_ = 0;          // board builds started; a waiting build that is no longer the latest stops
    int wrongs_ = 0;          // wrong words shown; only the latest one's end lets the board go
    bool foundShown_ = false; // the found word's cells show green (0.5 s after the find)
};

}  // namespace games::wordsearch
