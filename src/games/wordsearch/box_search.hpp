#pragma once
// BoxSearch: one cell of the word-search board. It knows which cell of the board it is and how the
// cell's states look (the template's colours); its pointer events go to the word-search controller:
// a touch (a press on the cell, or the pointer entering it while held) and the release of a press
// that began on it. What a touch or a release means is decided by the game's rules, and the
// controller paints the cell from them.
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace games::wordsearch {

class MyWordSearch;

class BoxSearch : public eng::BehaviourOf<BoxSearch> {
public:
    MyWordSearch* wordSearch = nullptr;  // set on the cell template
    int cell = -1;                       // the board index, set when the board is built
    // Backgrounds of a cell at rest, selected, in the found word and in a wrong selection; the
    // letter's colour at rest (white in the found word).
    eng::Color Select, Default, Correct, Error, Ink;

    // A touch: press on the cell, or the pointer entering it while held.
    void Jogada();
    // The release of a press that began on this cell: the selection is judged.
    void Clear();
};

}  // namespace games::wordsearch
