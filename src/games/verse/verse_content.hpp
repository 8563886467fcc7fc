#pragma once
// Complete-the-verse levels, read from verses.json: {"Niveis": [{"verso", "reff"}, ...],
// "palavraDoNivel": ["...", ...]}.
#include <string>
#include <vector>

#include "games/common/content.hpp"

namespace games::verse {

struct Promises {
    std::string verso, reff;
};

struct VerseContent {
    std::vector<Promises> Niveis;
    std::vector<std::string> palavraDoNivel;
    bool ok = false;
    std::vector<ContentError> errors;
    int levelCount() const { return int(Niveis.size()); }
};

// Reads and checks dir/verses.json.
VerseContent loadVerseContent(const std::string& dir);

}  // namespace games::verse
