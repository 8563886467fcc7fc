#include "wordsearch_content.hpp"

namespace games::wordsearch {

// Not built yet: the game stays disabled in the menu.
WordSearchContent loadWordSearchContent(const std::string& dir) {
    (void)dir;
    WordSearchContent c;
    c.errors.push_back({"wordsearch.json", "", "", "this game is not built yet"});
    return c;
}

}  // namespace games::wordsearch
