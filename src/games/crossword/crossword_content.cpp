#include "crossword_content.hpp"

namespace games::crossword {

// Not built yet: the game stays disabled in the menu.
CrosswordContent loadCrosswordContent(const std::string& dir) {
    (void)dir;
    CrosswordContent c;
    c.errors.push_back({"crossword.json", "", "", "this game is not built yet"});
    return c;
}

}  // namespace games::crossword
