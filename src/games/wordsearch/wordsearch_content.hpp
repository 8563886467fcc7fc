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

// Reads and checks dir/wordsearch.json and dir/wordsearch_grids.json.
WordSearchContent loadWordSearchContent(const std::string& dir);

}  // namespace games::wordsearch
