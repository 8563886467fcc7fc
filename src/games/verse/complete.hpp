#pragma once
// Complete: the controller of the "Complete" scene (complete-the-verse). Input from the letter
// keys and the controls becomes a call on the rules (verse_rules.hpp), which decide and save; the
// controller plays the cues, runs what takes time (the wrong word shown a moment, the reference
// typed out, the coin counts) and paints the verse, the reference, the keys and the panels from
// the rules in show(). The right word pays the level's bonus in the move that wins it, so leaving
// during the animation that follows keeps it.
//
// The layout (verse_scene.cpp) builds the nodes and binds them here.
#include <optional>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "games/common/game_scene.hpp"
#include "games/common/letter_keyboard.hpp"
#include "games/common/panel.hpp"
#include "verse_content.hpp"
#include "verse_rules.hpp"

namespace games::verse {

class Complete : public eng::BehaviourOf<Complete, GameScene> {
public:
    // How long a wrong word stays on the verse, marked, before the blank is emptied.
    static constexpr double kWrongSeconds = 1.0;

    // --- level content (level k is entry k) ---
    std::vector<Promises> Niveis;
    std::vector<std::string> palavraDoNivel;

    // --- scene nodes and colours (set by the layout) ---
    eng::Node* Grid = nullptr;               // children 0..16: the letter keys
    eng::Node* VersiculoTxt = nullptr;
    eng::Node* ReffTxt = nullptr;
    eng::Node* bonusTag = nullptr;           // the level-passed panel's bonus tag
    LetterKeyboard* keyboard = nullptr;
    Panel acertou, Errou;                    // the right and wrong badges ("On")
    Panel painelAcertou, painelAcabou;       // level passed ("Win"), all done ("Open")
    // info, MoedasTxt, NivelTxt and the confetti (Confets, the scene's "confets"): see GameScene.
    eng::Color GanhaMoeda;                   // coins counting up
    eng::Color PerdeMoeda;                   // coins counting down

    Complete() {
        coinGame = true;
        backKeyLeaves = true;   // the back key does what the back button does
    }
    void start() override;
    std::string describe() const override;

    // --- operations bound to the controls ---
    void pressKey(int key);      // a letter key (tap or its letter); the Tap cue always
    void erase();                // "Clear"; the Erase cue always
    void continueToNextLevel();  // "Proximo" on the level-passed panel
    void removeLetters();        // "Help": 10 coins, once a round
    void revealReference();      // "VerReff": 20 coins, once a level

    bool started() const { return rules_.has_value(); }
    const VerseRules& rules() const { return *rules_; }
    // Paints the verse, the keys and the panels from the rules.
    void show();

private:
    void openLevel(int level);
    eng::Routine rightWord();
    eng::Routine typeReference();
    eng::Routine wrongWord();

    std::optional<VerseRules> rules_;
    int referenceTyping_ = 0;   // bumped to stop a reference being typed
};

}  // namespace games::verse
