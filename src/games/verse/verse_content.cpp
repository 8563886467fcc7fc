#include "verse_content.hpp"

namespace games::verse {

// Not built yet: the game stays disabled in the menu.
VerseContent loadVerseContent(const std::string& dir) {
    (void)dir;
    VerseContent c;
    c.errors.push_back({"verses.json", "", "", "this game is not built yet"});
    return c;
}

}  // namespace games::verse
