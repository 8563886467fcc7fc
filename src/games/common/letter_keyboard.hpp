#pragma once
// LetterKeyboard: the letter keys of a typing game (the crossword, complete-the-verse) on screen
// and on a desktop's keyboard, as one. Key k is child k of `keys`; a tap on it and a letter typed
// on the keyboard both end in `onPress(k)` (the first free key carrying the letter), Backspace in
// `onErase`, Tab and Enter in `onNext`. A physical key does only what a tap would do at that
// moment: it reaches a key (or the erase or next-word control) only when the engine would route a
// press there, so nothing is typed under an open panel, with no rule of its own about panels.
//
// paint() is the one place the keys' look is set: letter, name, colours, pressable and hidden,
// all from the LetterBoard.
#include <functional>
#include <optional>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "games/common/letter_board.hpp"

namespace games {

class LetterKeyboard : public eng::BehaviourOf<LetterKeyboard> {
public:
    struct Look {
        eng::Color free, used;                       // the key's face
        std::optional<eng::Color> freeEdge, usedEdge; // its shadow, when it changes
        eng::Color label = eng::Color::white(), usedLabel = eng::Color::white();
    };

    eng::Node* keys = nullptr;          // key k = child k, each a button with a first child label
    eng::Node* eraseControl = nullptr;  // Backspace goes where a tap on it would (none: never)
    eng::Node* nextControl = nullptr;   // Tab and Enter likewise
    std::function<const LetterBoard*()> board;
    std::function<void(int key)> onPress;
    std::function<void()> onErase, onNext;
    Look look;

    // Every key's tap calls onPress with its index.
    void bind();
    // The keys as the board has them.
    void paint(const LetterBoard& board) const;
    // The desktop's keys of this frame.
    void update(float dt) override;

    // A press at the node's centre would reach it now.
    static bool takesPress(eng::Engine& engine, eng::Node& node);
};

}  // namespace games
