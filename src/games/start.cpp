/*
 * Brings an engine from its bare state to a running game, in an order that matters: the run's
 * options and store go in first, then the scenes and the progress keeper, and the first scene is
 * loaded last, once its name is registered.
 */
#include "start.hpp"

#include "games/state/progress_keeper.hpp"
#include "games/menu/comfort.hpp"

namespace games {

void start(eng::Engine& engine, const Content& content, Start how) {
    engine.log().setEcho(how.echo);
    engine.setHeadless(how.headless);
    engine.random().reseed(how.seed);
    if (how.prefs) engine.setPrefs(std::move(how.prefs));
    loadComfort(engine);
    registerScenes(engine, content);
    ProgressKeeper::Setup record;
    auto levels = [&](GameId g, bool ok, int count) {
        record.playable[g] = ok;
        // Unlike the menu's setup, a game that did not load has 0 levels here.
        record.levelCounts[g] = ok ? count : 0;
    };
    levels(GameId::Columns, content.columns.ok, content.columns.levelCount());
    levels(GameId::Crossword, content.crossword.ok, content.crossword.levelCount());
    levels(GameId::Quiz, content.quiz.ok, content.quiz.levelCount());
    levels(GameId::Verse, content.verse.ok, content.verse.levelCount());
    levels(GameId::WordSearch, content.wordsearch.ok, content.wordsearch.levelCount());
    record.calendar = how.calendar;
    if (!record.calendar && how.headless)
        record.calendar = std::make_shared<progress::FixedCalendar>(progress::civilDay(2027, 1, 4));
    // An explicit choice wins; left unset, it is the opposite of headless.
    record.firstRun = how.firstRun.value_or(!how.headless);
    ProgressKeeper::create(engine, std::move(record));
    if (!how.firstScene.empty()) engine.loadNow(how.firstScene);
}

}  // namespace games
