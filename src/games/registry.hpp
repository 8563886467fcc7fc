#pragma once
// All the game content of a run and the registration of every scene.
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/engine.hpp"
#include "games/columns/columns_content.hpp"
#include "games/crossword/crossword_content.hpp"
#include "games/quiz/quiz_content.hpp"
#include "games/verse/verse_content.hpp"
#include "games/wordsearch/wordsearch_content.hpp"

namespace games {

struct Content {
    std::string dir;
    quiz::QuizContent quiz;
    crossword::CrosswordContent crossword;
    wordsearch::WordSearchContent wordsearch;
    verse::VerseContent verse;
    columns::ColumnsContent columns;
    // Every problem found, in file order.
    std::vector<ContentError> errors() const;
};

// The folder of the shipped content: content/ in the game's data folder (eng::dataDir()).
std::string defaultContentDir();
// Reads and checks the six content files of dir through `assets`.
Content loadContent(const std::string& dir, const eng::AssetReader& assets = eng::fileAssets());
// Registers "Intro", "Menu" and the scene of every game whose content is sound; each problem is
// logged, and a game with a broken file is left out (its menu card is disabled).
void registerScenes(eng::Engine& engine, const Content& content);

}  // namespace games
