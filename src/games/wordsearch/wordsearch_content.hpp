#pragma once
// The word-search levels: wordsearch.json {"level": [{"word", "versiculo", "referencias",
// "grid"}, ...]} and wordsearch_grids.json {"grids": [[["", "J", ...], ...], ...]} (level k's
// letter grid as rows of strings).
#include <string>
#include <vector>

#include "games/common/content.hpp"

namespace games::wordsearch {

struct Level {
    std::string word, versiculo, referencias;
    int grid = 0;
};

// One level's letter grid: rows of cells, "" where the board draws a filler.
using LetterGrid = std::vector<std::vector<std::string>>;

struct WordSearchContent {
    std::vector<Level> niveis;
    std::vector<LetterGrid> array2DBool;
    bool ok = false;
    std::vector<ContentError> errors;
    int levelCount() const { return int(niveis.size()); }
};

// Reads and checks dir/wordsearch.json and dir/wordsearch_grids.json. Every level must have a
// non-empty upper-case word that occurs in its upper-cased verse, each time as a whole word (the
// story panel highlights every occurrence), a verse, a reference and a board
// of 49, 64, 81, 100 or 144 cells; every level must have a square letter grid of that many cells,
// each cell empty or one letter, with the word in consecutive cells of one row or one column (read
// either way), in the same letters and case, and nowhere else spelled by the grid's letters (in any
// of the eight directions). Never throws: problems go to `errors` and `ok` is false.
WordSearchContent loadWordSearchContent(const std::string& dir, const eng::AssetReader& assets = eng::fileAssets());

// The verse as the story panel shows it and as the word is looked for in it: upper case, NFC.
std::string upperVerse(const std::string& versiculo);

}  // namespace games::wordsearch
