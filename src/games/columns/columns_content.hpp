#pragma once
// Letter-columns levels, read from columns.json: {"niveis": [{"palavra", "historia", "categoria",
// "grid"}, ...]}.
#include <string>
#include <vector>

#include "games/common/content.hpp"

namespace games::columns {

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

// Reads and checks dir/columns.json.
ColumnsContent loadColumnsContent(const std::string& dir);

}  // namespace games::columns
