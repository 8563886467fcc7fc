#pragma once
// The crossword levels, read from crossword.json: {"niveis": [{"nivel", "Letter": [{"word",
// "startPos", "vertical", "dica"}, ...]}, ...]}.
#include <string>
#include <vector>

#include "games/common/content.hpp"

namespace games::crossword {

struct CrosswordWord {
    std::string word;
    int startPos = 0;
    bool vertical = false;
    std::string dica;
};

struct CrosswordLevel {
    std::string nivel;
    std::vector<CrosswordWord> words;   // "Letter" in the file
};

struct CrosswordContent {
    std::vector<CrosswordLevel> niveis;
    bool ok = false;
    std::vector<ContentError> errors;
    int levelCount() const { return int(niveis.size()); }
};

// Reads and checks dir/crossword.json: every word fits the board and agrees with the words it
// crosses, and no clue names an answer of its level, its own or another (whole words, accents and
// case folded).
CrosswordContent loadCrosswordContent(const std::string& dir, const eng::AssetReader& assets = eng::fileAssets());

}  // namespace games::crossword
