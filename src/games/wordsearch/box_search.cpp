/*
 * Passes a cell's pointer events to the controller, if one is set.
 */
#include "box_search.hpp"

#include "my_word_search.hpp"

namespace games::wordsearch {

void BoxSearch::Jogada() {
    if (wordSearch) wordSearch->touch(cell);
}

void BoxSearch::Clear() {
    if (wordSearch) wordSearch->release();
}

}  // namespace games::wordsearch
