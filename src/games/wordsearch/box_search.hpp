#pragma once
// BoxSearch: one cell of the word-search board. It extends the selection when the pointer touches
// it (a press, or entering it while held) along the row or column the selection took, and on the
// release of a press that began on it compares the selected letters with the word: a match runs
// the success sequence (the word turns to the found colour, then the game moves on), a mismatch
// the error sequence (the selection flashes in the error colour and the board clears). Both
// sequences belong to this cell and end where they stand when the board is rebuilt.
#include <string>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"

namespace games::wordsearch {

class MyWordSearch;

class BoxSearch : public eng::BehaviourOf<BoxSearch> {
public:
    MyWordSearch* wordSearch = nullptr;  // set on the cell template; its game state is the cell's too
    eng::Image* img = nullptr;
    std::string letter;
    bool selecionavel = true;
    eng::Color Select, Default, Correct, Error;

    // Takes the cell's image and reads its letter.
    void start() override;
    // A touch: press on the cell, or the pointer entering it while held.
    void Jogada();
    // The release of a press that began on this cell: checks the selected letters.
    void Clear();
    eng::Routine acertou();
    eng::Routine errou();

    // The cell's board index (its object name), -1 when the name is not a number.
    int index() const;
    enum class Sequence { None, Success, Error };
    // The sequence this cell is running.
    Sequence running() const { return running_; }

private:
    void addToSelection();
    Sequence running_ = Sequence::None;
};

}  // namespace games::wordsearch
