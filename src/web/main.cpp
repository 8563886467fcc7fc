// The browser build of the five games: the same engine and games as the desktop window, with the
// page's canvas, text, Web Audio and storage (src/web/). The page (shell/app.js) loads the fonts,
// then starts this program, which draws the first frame and runs on the page's animation frames.
#include <emscripten.h>

#include <random>
#include <sstream>

#include "run/script_runner.hpp"
#include "games/registry.hpp"
#include "games/start.hpp"
#include "web/browser_prefs.hpp"
#include "web/web_front.hpp"

extern "C" {

// A headless script run in the page, as `biblegames --headless --seed SEED --content DIR --script`
// runs it: its own engine on the virtual clock, an in-memory store, the content of `contentDir`
// (a folder of the page's file system). Returns the exit code on the first line, then the output.
EMSCRIPTEN_KEEPALIVE const char* bg_run_script(const char* script, double seed, const char* contentDir) {
    static std::string result;
    eng::Engine engine;
    games::Content content = games::loadContent(contentDir);
    games::start(engine, content, {.seed = uint64_t(seed), .echo = false});
    std::ostringstream out;
    std::istringstream in(script);
    app::ScriptRunner runner(engine, out, {});
    int code = runner.run(in, false);
    result = std::to_string(code) + "\n" + out.str();
    return result.c_str();
}

}  // extern "C"

int main() {
    static eng::Engine engine;
    auto prefs = web::openBrowserPrefs(engine.log());
    if (!eng::dataDirFound()) engine.log().write("the game's data is missing from the page's files");
    static games::Content content = games::loadContent(games::defaultContentDir());
    // The front end loads the start-up scene once the page is ready.
    games::start(engine, content,
                 {.seed = uint64_t(std::random_device{}()), .headless = false, .prefs = std::move(prefs), .firstScene = ""});
    static web::WebFront front(engine);
    front.start();
    return 0;
}
