#pragma once
// Complete: the complete-the-verse round. A verse is shown with its answer blanked out by "_"; the
// player fills the blank from 17 letter buttons (the answer's letters plus different filler
// letters, shuffled). A wrong word is wiped one frame later; the right word is highlighted, the
// reference is typed out and the level-passed panel opens. Continuing pays 15 coins and opens
// the next level in the menu; after the last level the all-done panel opens. Two paid helps:
// remove the filler letters (10 coins, once a round) and reveal the reference (20, once a level).
//
// Every index into the shown verse counts characters (code points), never bytes. The controller
// holds logic only; the layout (verse_scene.cpp) builds the nodes and binds them here. A letter
// typed on a physical keyboard presses the first pressable button with that letter; Backspace
// erases.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "games/common/game_scene.hpp"
#include "verse_content.hpp"

namespace games::verse {

class Complete : public eng::BehaviourOf<Complete, GameScene> {
public:
    // --- level content (level k is entry k) ---
    std::vector<Promises> Niveis;
    std::vector<std::string> palavraDoNivel;

    // --- round state ---
    bool Jogando = false;                    // the round accepts letters
    std::u32string palavra;                  // the answer, punctuation removed, upper case
    std::u32string digit;                    // the letters typed into the blank so far
    int32_t posUnderline = 0;                // character index of the next blank character
    std::vector<eng::Node*> sequenceButton;  // buttons pressed for this attempt, in order
    std::vector<int> sequenceGrid;           // the shuffle order of the 17 letters
    std::vector<std::string> letras;         // letter of button b at entry b
    std::vector<std::string> letrasCorretas; // the letters of palavra, repeats included
    std::vector<std::string> OutrasLetras;   // the filler letters, all different
    std::u32string alpha = U"ABCDEFGHIJKLMNOPQRSTUVWXYZÁÃÂÉÊÍÓÕÔÚ";
    bool Ajuda = false;                      // remove-letters help used in this round
    bool ViewReff = false;                   // reference revealed in this level

    // --- scene nodes and colours (set by the layout) ---
    eng::Node* Grid = nullptr;               // children 0..16: the letter buttons
    eng::Node* VersiculoTxt = nullptr;
    eng::Node* ReffTxt = nullptr;
    eng::Node* acertou = nullptr;            // trigger "On"
    eng::Node* Errou = nullptr;              // trigger "On"
    eng::Node* painelAcertou = nullptr;      // bool "Win"
    eng::Node* painelAcabou = nullptr;       // bool "Open"
    // info, MoedasTxt, NivelTxt and the confetti (Confets, the scene's "confets"): see GameScene.
    eng::Color TxtAlpha;                     // label of a pressed button
    eng::Color GanhaMoeda;                   // coins counting up
    eng::Color PerdeMoeda;                   // coins counting down

    Complete() {
        coinGame = true;
        backKeyLeaves = true;   // the back key does what the back button does
    }
    void start() override;
    void update(float dt) override;
    std::string describe() const override;

    // Round set-up for idNivel: buttons back, blank drawn, letters drawn and shuffled. An idNivel
    // outside the levels is logged and level 0 is played.
    void LoadLevel();
    // A letter button was pressed: its letter goes into the next blank character. Ignored (after
    // the Tap cue) while play is off, for a button that is not pressable, and while the blank is full.
    void DigitButton(eng::Node& button);
    // Erases the last typed letter (after the Erase cue; nothing to erase does nothing more).
    void Clear();
    // From the level-passed panel: the next level with its 15-coin bonus, or the all-done panel.
    // Does nothing but the Tap cue unless the level-passed panel is open.
    void Proximo();
    // Remove-letters help (10 coins, once a round).
    void Help();
    // Reveal-reference help (20 coins, once a level).
    void VerReff();

    eng::Routine errou();
    eng::Routine Acertou();
    eng::Routine AcrescentarCoins();
    eng::Routine verReferencia();
    eng::Routine DiminuirCoins(int coins);

    // Where the round is (the state table of the game; Wiping is Typing with a wipe pending).
    enum class Fase { Typing, Solved, Panel, Finished };
    Fase fase() const { return fase_; }

private:
    // The shown verse, as characters.
    std::u32string shown() const;
    void show(const std::u32string& text);
    // The level's verse with every occurrence of the answer replaced by the blank, upper case.
    std::u32string blankedVerse() const;
    bool validLevel() const;
    void typeKeys();
    eng::Node* letterButton(std::size_t b) const;

    Fase fase_ = Fase::Typing;
    bool wiping_ = false;       // a wrong word waits one frame to be wiped
    int reffTyping_ = 0;        // bumped to stop a reference being typed by the reveal help
};

}  // namespace games::verse
