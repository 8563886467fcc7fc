/*
 * Gathers the content of five games and turns it into named scenes. Loading fills a Content in
 * which each game keeps its own ok flag and error list. Registration logs the errors, tells the
 * menu which games can be played and why the others cannot, and gives the engine a builder for
 * each sound game. The builders run later and read the content through a pointer, so it must
 * neither move nor be destroyed before then.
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

std::vector<ContentError> Content::errors() const {
    std::vector<ContentError> all;
    // The lists are joined in the order in which loadContent fills them.
    for (auto* list : {&quiz.errors, &crossword.errors, &wordsearch.errors, &verse.errors, &columns.errors})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

std::string defaultContentDir() { return eng::dataDir() + "/content"; }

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
    // A game whose content failed is given one level instead of being asked for its count; the
    // third slot is a fixed 1.
    setup.qtdNiveis = {c->columns.ok ? c->columns.levelCount() : 1, c->crossword.ok ? c->crossword.levelCount() : 1,
                       1, c->verse.ok ? c->verse.levelCount() : 1};
    // The loop below uses one index for playable, problems and unavailable, so all three must keep
    // this order.
    setup.playable = {c->columns.ok, c->crossword.ok, c->quiz.ok, c->verse.ok, c->wordsearch.ok};
    // What a disabled card is owed in the log: the first problem of its game's content.
    const std::vector<ContentError>* problems[5] = {&c->columns.errors, &c->crossword.errors, &c->quiz.errors,
                                                    &c->verse.errors, &c->wordsearch.errors};
    for (std::size_t i = 0; i < 5; ++i) {
        if (setup.playable[i]) continue;
        const auto& list = *problems[i];
        // The fallback text covers a game that is not ok yet lists no error. With three errors the
        // text is the first message followed by " (and 2 more)".
        std::string why = list.empty() ? "its content did not load" : list.front().message();
        if (list.size() > 1) why += " (and " + std::to_string(list.size() - 1) + " more)";
        setup.unavailable[i] = why;
    }
    engine.registerScene("Intro", [](eng::Engine& e, eng::Node& root) { buildIntroScene(e, root); });
    // The setup is captured by value because this local is gone by the time the menu is built.
    engine.registerScene("Menu", [setup](eng::Engine& e, eng::Node& root) { buildMenuScene(e, root, setup); });
    // The same ok flags fill playable above, so a game marked playable has its scene registered
    // and a disabled one has none.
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
