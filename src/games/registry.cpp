/*
 * Gathers the content of the five games into one Content and turns it into the scenes the engine
 * can load. loadContent runs one loader per game, and registerScenes then logs the problems, fills
 * the menu's setup and registers a builder under each scene's name. The ok flag of a game's
 * content decides both whether its card is playable and whether its scene exists. Intro and Menu
 * are registered even when no game loaded.
 */
#include "registry.hpp"

#include "games/columns/columns_scene.hpp"
#include "games/crossword/crossword_scene.hpp"
#include "games/menu/intro.hpp"
#include "games/menu/menu.hpp"
#include "games/quiz/quiz_scene.hpp"
#include "games/verse/verse_scene.hpp"
#include "games/wordsearch/wordsearch_scene.hpp"

namespace games {

// Joins the five lists in a fixed order, quiz first and columns last; the result is empty when no
// loader reported a problem.
std::vector<ContentError> Content::errors() const {
    std::vector<ContentError> all;
    for (auto* list : {&quiz.errors, &crossword.errors, &wordsearch.errors, &verse.errors, &columns.errors})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

std::string defaultContentDir() { return eng::dataDir() + "/content"; }

// Each result is kept whatever its ok flag says; registerScenes acts on the flags later.
Content loadContent(const std::string& dir, const eng::AssetReader& assets) {
    Content c;
    c.dir = dir;
    c.quiz = quiz::loadQuizContent(dir, assets);
    c.crossword = crossword::loadCrosswordContent(dir, assets);
    c.wordsearch = wordsearch::loadWordSearchContent(dir, assets);
    c.verse = verse::loadVerseContent(dir, assets);
    c.columns = columns::loadColumnsContent(dir, assets);
    return c;
}

void registerScenes(eng::Engine& engine, const Content& content) {
    for (const auto& e : content.errors()) engine.log().write("content: " + e.message());
    // The content lives as long as the run; the builders keep a pointer to it.
    const Content* c = &content;
    MenuSetup setup;
    // A game that did not load counts as one level here, not zero.
    setup.qtdNiveis[GameId::Columns] = c->columns.ok ? c->columns.levelCount() : 1;
    setup.qtdNiveis[GameId::Crossword] = c->crossword.ok ? c->crossword.levelCount() : 1;
    setup.qtdNiveis[GameId::Verse] = c->verse.ok ? c->verse.levelCount() : 1;
    // Whether each game's content loaded, and its problems.
    PerGame<const std::vector<ContentError>*> problems;
    // Stores the address of the list, not a copy. Every game in kGames must be noted before the
    // loop below, which dereferences its entry.
    auto note = [&](GameId g, bool ok, const std::vector<ContentError>& errors) {
        setup.playable[g] = ok;
        problems[g] = &errors;
    };
    note(GameId::Columns, c->columns.ok, c->columns.errors);
    note(GameId::Crossword, c->crossword.ok, c->crossword.errors);
    note(GameId::Quiz, c->quiz.ok, c->quiz.errors);
    note(GameId::Verse, c->verse.ok, c->verse.errors);
    note(GameId::WordSearch, c->wordsearch.ok, c->wordsearch.errors);
    // What a disabled card is owed in the log: the first problem of its game's content.
    for (GameId g : kGames) {
        if (setup.playable[g]) continue;
        const auto& list = *problems[g];
        // With three problems the text is the first message followed by " (and 2 more)"; with one
        // it is the message alone.
        std::string why = list.empty() ? "its content did not load" : list.front().message();
        if (list.size() > 1) why += " (and " + std::to_string(list.size() - 1) + " more)";
        setup.unavailable[g] = why;
    }
    engine.registerScene("Intro", [](eng::Engine& e, eng::Node& root) { buildIntroScene(e, root); });
    // Captures setup by value, because the local is gone by the time the builder runs.
    engine.registerScene("Menu", [setup](eng::Engine& e, eng::Node& root) { buildMenuScene(e, root, setup); });
    if (c->quiz.ok)
        engine.registerScene("Quiz", [c](eng::Engine& e, eng::Node& root) { quiz::buildQuizScene(e, root, c->quiz); });
    if (c->crossword.ok)
        engine.registerScene("Crossword", [c](eng::Engine& e, eng::Node& root) {
            crossword::buildCrosswordScene(e, root, c->crossword);
        });
    if (c->wordsearch.ok)
        engine.registerScene("WordSearch", [c](eng::Engine& e, eng::Node& root) {
            wordsearch::buildWordSearchScene(e, root, c->wordsearch);
        });
    // The scene names differ from the game ids here: Verse is loaded as "Complete" and Columns,
    // below, as "TypeShift".
    if (c->verse.ok)
        engine.registerScene("Complete", [c](eng::Engine& e, eng::Node& root) {
            verse::buildCompleteScene(e, root, c->verse);
        });
    if (c->columns.ok)
        engine.registerScene("TypeShift", [c](eng::Engine& e, eng::Node& root) {
            columns::buildTypeShiftScene(e, root, c->columns);
        });
}

}  // namespace games
