#include "start.hpp"

#include "games/menu/comfort.hpp"

namespace games {

void start(eng::Engine& engine, const Content& content, Start how) {
    engine.log().setEcho(how.echo);
    engine.setHeadless(how.headless);
    engine.random().reseed(how.seed);
    if (how.prefs) engine.setPrefs(std::move(how.prefs));
    loadComfort(engine);
    registerScenes(engine, content);
    if (!how.firstScene.empty()) engine.loadNow(how.firstScene);
}

}  // namespace games
