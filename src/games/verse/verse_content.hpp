#pragma once
// Complete-the-verse levels, read from verses.json: {"Niveis": [{"verso", "reff"}, ...],
// "palavraDoNivel": ["...", ...]}. Level k shows Niveis[k].verso with its answer,
// palavraDoNivel[k] without the punctuation . , ; : ! ?, blanked out.
//
// The loader checks what the game relies on: at least one level, an answer for every level, an
// answer that is not empty, is one word of at most 17 characters and occurs in its verse with the
// same letters and case, never inside a longer word, and no "_" in a verse (it draws the blank).
#include <string>
#include <string_view>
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

// The 17 letter buttons hold the answer and the filler letters.
inline constexpr std::size_t kLetterButtons = 17;

// Reads and checks dir/verses.json. Never throws; every problem is listed in `errors`.
VerseContent loadVerseContent(const std::string& dir, const eng::AssetReader& assets = eng::fileAssets());

// The answer as the game uses it: the entry with every . , ; : ! ? removed.
std::u32string stripAnswer(std::u32string_view entry);

// The whole-word rule every content file shares (games/common/content.hpp).
using games::isWordChar;
using games::standsAlone;

}  // namespace games::verse
