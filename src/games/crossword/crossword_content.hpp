#pragma once
// The crossword levels, read from crossword.json: {"niveis": [{"nivel", "Letter": [{"word",
// "startPos", "vertical", "dica"}, ...]}, ...]}.
#include <string>
#include <vector>

#include "games/common/content.hpp"

namespace games::crossword {

struct wordLevel {
    std::string word;
    int startPos = 0;
    bool vertical = false;
    std::string dica;
};

struct wordsCross {
    std::string nivel;
    std::vector<wordLevel> Letter;
};

struct CrosswordContent {
    std::vector<wordsCross> niveis;
    bool ok = false;
    std::vector<ContentError> errors;
    int levelCount() const { return int(niveis.size()); }
};

// Reads and checks dir/crossword.json: every word fits the board and agrees with the words it
// crosses, and no clue names an answer of its level, its own or another (whole words, accents and
// case folded).
CrosswordContent loadCrosswordContent(const std::string& dir, const eng::AssetReader& assets = eng::fileAssets());

}  // namespace games::crossword
