#include "columns_content.hpp"

namespace games::columns {

// Not built yet: the game stays disabled in the menu.
ColumnsContent loadColumnsContent(const std::string& dir) {
    (void)dir;
    ColumnsContent c;
    c.errors.push_back({"columns.json", "", "", "this game is not built yet"});
    return c;
}

}  // namespace games::columns
