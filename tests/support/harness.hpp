#pragma once
// A headless game for tests: an engine on the virtual clock with a fixed seed, content from a
// folder (a fixture folder may hold only the files a test needs), every scene registered and the
// start-up scene loaded. Scripts run through the same runner as `biblegames --script`.
#include <memory>
#include <sstream>
#include <string>

#include "run/script_runner.hpp"
#include "engine/engine.hpp"
#include "games/registry.hpp"
#include "games/start.hpp"
#include "games/state/game_controller.hpp"

namespace test {

inline std::string fixture(const std::string& rel) { return std::string(BG_FIXTURES) + "/" + rel; }
inline std::string shippedContent() { return std::string(BG_SOURCE_DIR) + "/assets/content"; }

class Harness {
public:
    explicit Harness(const std::string& contentDir = shippedContent(), uint64_t seed = 1,
                     std::unique_ptr<eng::Prefs> prefs = nullptr) {
        content = std::make_unique<games::Content>(games::loadContent(contentDir));
        games::start(engine, *content, {.seed = seed, .echo = false, .prefs = std::move(prefs)});
    }

    // A run set up as `how` says (its calendar, whether first-run guides show, the store).
    Harness(const std::string& contentDir, games::Start how) {
        content = std::make_unique<games::Content>(games::loadContent(contentDir));
        how.echo = false;
        games::start(engine, *content, std::move(how));
    }

    // Runs script lines and returns what they printed.
    std::string run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        std::string line;
        while (std::getline(in, line))
            if (!runner.line(line, ++lineNo)) break;
        return out.str();
    }
    int exitCode() const { return runner.exitCode(); }

    // Skips the start-up and the menu: idNivel and coins set, then the scene loaded.
    void enter(const std::string& scene, int idNivel = 0, int moedas = 0) {
        gc().idNivel = idNivel;
        gc().moedas = moedas;
        engine.loadNow(scene);
    }
    games::GameController& gc() { return *engine.find<games::GameController>(); }
    eng::Node* node(const std::string& path) {
        if (auto* n = eng::findPath(engine.sceneRoot(), path)) return n;
        return eng::findPath(engine.persistentRoot(), path);
    }
    void frames(int n) { for (int i = 0; i < n; ++i) engine.frame(); }
    // A tap where the node lies, taken by whatever is there (a press on a panel as it closes goes
    // through it), then one frame; `tap` in a script refuses a node that cannot take the pointer.
    void tapWhere(const std::string& path) {
        downWhere(path, false);
        engine.device().release(node(path)->screenRect().center());
        engine.frame();
    }
    // A press there, held (the frame runs only when `frame`).
    void downWhere(const std::string& path, bool frame = true) {
        engine.device().press(node(path)->screenRect().center());
        if (frame) engine.frame();
    }

    eng::Engine engine;
    std::unique_ptr<games::Content> content;
    std::ostringstream out;
    app::ScriptRunner runner{engine, out, {}};
    int lineNo = 0;
};

}  // namespace test
