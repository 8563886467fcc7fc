#pragma once
// Letter-columns levels, read from columns.json: {"niveis": [{"palavra", "historia", "categoria",
// "grid"}, ...]}. Level k is entry k. Every level is checked when the file loads, so the board
// building can rely on it: the word is made of letters of the 36-letter alphabet, every column has
// at least three boxes (with two, the word would stand spelled in the row the player does not
// look at), there are enough free letters to fill the other boxes without repeats, and the
// category, shown as the clue, fits its line.
#include <string>
#include <string_view>
#include <vector>

#include "games/common/content.hpp"

namespace games::columns {

// The letters a word may use and the filler letters are drawn from, in this order.
inline constexpr std::u32string_view kAlfabeto = U"ABCDEFGHIJKLMNOPQRSTUVWXYZÁÃÂÉÊÍÓÕÔÚ";

// The widest board that still fits the phone's width with letters that can be read.
inline constexpr int kMaxLetras = 8;
// Boxes a column needs at least.
inline constexpr int kMinBoxes = 3;
// The longest category the clue shows ("Dica: " and the category, on one line).
inline constexpr std::size_t kMaxCategoria = 30;

struct Level {
    std::string palavra, historia, categoria;
    int grid = 0;
};

struct ColumnsContent {
    std::vector<Level> niveis;
    bool ok = false;
    std::vector<ContentError> errors;
    int levelCount() const { return int(niveis.size()); }
};

// Reads and checks dir/columns.json. Never throws: a missing, malformed or unsound file comes back
// with ok = false and one error per problem (record, field and rule named).
ColumnsContent loadColumnsContent(const std::string& dir, const eng::AssetReader& assets = eng::fileAssets());

}  // namespace games::columns
