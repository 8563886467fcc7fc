#pragma once
// The busiest state of every scene, shared by the step benchmarks (headless) and the render
// benchmarks (software renderer): a game on the virtual clock brought into that state, and what
// the player does before each frame to keep it there.
//   - the menu's full level list of complete-the-verse (every level open), dragged up and down,
//   - a quiz question waiting with its timer running,
//   - a crossword word being typed (a letter typed, then erased, every other frame),
//   - a 144-cell word search while the held pointer sweeps a row,
//   - letter-columns boards of 3 columns of 12 boxes and of 7 columns of 5 boxes, every column
//     always snapping towards another box.
// The game's store is an in-memory one that counts the frames that wrote something, so a store
// write every frame shows in the figures.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run/script_runner.hpp"
#include "games/columns/rolvane.hpp"
#include "games/quiz/quiz.hpp"
#include "games/registry.hpp"
#include "games/start.hpp"
#include "games/state/game_controller.hpp"

namespace bench {

namespace fs = std::filesystem;

// An in-memory store that counts the commits that had something to write.
class CountingPrefs : public eng::MemoryPrefs {
public:
    void commit() override {
        if (dirty() > 0) ++writes;
        eng::MemoryPrefs::commit();
    }
    long writes = 0;
};

// A game on shipped content (or on a content folder made for the benchmark), at the menu.
struct Game {
    eng::Engine engine;
    games::Content content;
    std::ostringstream out;
    app::ScriptRunner runner{engine, out, {}};
    CountingPrefs* prefs = nullptr;
    int line = 0;
    explicit Game(const std::string& dir = games::defaultContentDir()) : content(games::loadContent(dir)) {
        auto p = std::make_unique<CountingPrefs>();
        prefs = p.get();
        games::start(engine, content, {.seed = 3, .echo = false, .prefs = std::move(p)});
        run("wait 5");
    }
    void run(const std::string& script) {
        std::istringstream in(script);
        std::string l;
        while (std::getline(in, l)) runner.line(l, ++line);
    }
    games::GameController& gc() { return *engine.find<games::GameController>(); }
    void enter(const std::string& scene, int level) {
        gc().idNivel = level;
        engine.loadNow(scene);
        run("frames 2");
    }
};

// A scene in its busiest state. input(i) is what the player does before frame i.
struct Busy {
    std::unique_ptr<Game> game;
    std::function<void(std::size_t)> input = [](std::size_t) {};
    fs::path contentDir;   // a content folder made for this state, removed with it
    Busy() = default;
    Busy(Busy&&) = default;
    Busy& operator=(Busy&&) = default;
    ~Busy() {
        game.reset();
        if (!contentDir.empty()) {
            std::error_code ec;
            fs::remove_all(contentDir, ec);
        }
    }
};

// The verse game's list of `levels` levels, every one open, held by the finger, which drags it up
// by six rows and back over two seconds.
inline void dragVerseList(Busy& b, int levels) {
    Game& g = *b.game;
    for (int k = 1; k < levels; ++k) g.engine.prefs().set("NivelComplete" + std::to_string(k), int32_t(k));
    g.run("tap SelectGame(3)\nwait 1");
    eng::Engine* e = &g.engine;
    eng::Vec2 at = eng::findPath(e->sceneRoot(), "Scroll")->screenRect().center();
    e->input().move(at);
    e->input().down();
    e->frame();
    b.input = [e, at](std::size_t i) {
        float t = float(i % 120) / 60.f;   // 0..2
        float up = 900.f * (t < 1 ? t : 2 - t);
        e->input().move({at.x, at.y - up});
    };
}

inline Busy menuFullLevelList() {
    Busy b;
    b.game = std::make_unique<Game>();
    dragVerseList(b, 90);
    return b;
}

// The verse game's level list with `levels` levels, every one open (the shipped levels repeated in
// a content folder made for it), scrolled by the finger as in menuFullLevelList: what a list of
// thousands of levels costs a frame.
inline Busy menuLevelList(int levels) {
    Busy b;
    b.contentDir = fs::temp_directory_path() /
                   ("bg-bench-list-" + std::to_string(::getpid()) + "-" + std::to_string(levels));
    fs::create_directories(b.contentDir);
    std::ifstream in(fs::path(games::defaultContentDir()) / "verses.json");
    nlohmann::json shipped = nlohmann::json::parse(in);
    nlohmann::json made = {{"Niveis", nlohmann::json::array()}, {"palavraDoNivel", nlohmann::json::array()}};
    for (int k = 0; k < levels; ++k) {
        std::size_t i = std::size_t(k) % shipped["Niveis"].size();
        made["Niveis"].push_back(shipped["Niveis"][i]);
        made["palavraDoNivel"].push_back(shipped["palavraDoNivel"][i]);
    }
    std::ofstream(b.contentDir / "verses.json") << made.dump();
    b.game = std::make_unique<Game>(b.contentDir.string());
    dragVerseList(b, levels);
    return b;
}

inline Busy quizQuestionWithTimer() {
    Busy b;
    b.game = std::make_unique<Game>();
    Game& g = *b.game;
    g.gc().nome = "JOÃO";
    g.enter("Quiz", 0);
    g.run("wait 4");
    auto* quiz = g.engine.find<games::quiz::Quiz>();
    b.input = [quiz](std::size_t i) {
        // The same question stays in play: the timer is wound back before it runs out.
        if (i % 2000 == 1999) quiz->round()->restartClock();
    };
    return b;
}

inline Busy crosswordTyping() {
    Busy b;
    b.game = std::make_unique<Game>();
    Game& g = *b.game;
    g.enter("Crossword", 10);
    g.run("wait 1");
    eng::Node* keys = eng::findPath(g.engine.sceneRoot(), "gridLetras");
    eng::Engine* e = &g.engine;
    b.input = [keys, e](std::size_t i) {
        // A letter typed and erased every other frame.
        if (i % 2 == 0) e->input().typeText(keys->child((i / 2) % keys->childCount())->name);
        else e->input().key("backspace");
    };
    return b;
}

inline Busy wordSearch144Drag() {
    Busy b;
    b.game = std::make_unique<Game>();
    Game& g = *b.game;
    int level = 0;
    for (std::size_t k = 0; k < g.content.wordsearch.niveis.size(); ++k)
        if (g.content.wordsearch.niveis[k].grid == 144) {
            level = int(k);
            break;
        }
    g.engine.prefs().set("WordSearch", int32_t(level));   // the word search opens at its saved level
    g.enter("WordSearch", level);
    g.run("wait 1\ntap painelHistoria/Jogar\nwait 1\ndown grid/0");
    eng::Node* grid = eng::findPath(g.engine.sceneRoot(), "grid");
    eng::Engine* e = &g.engine;
    b.input = [grid, e](std::size_t i) {
        // The held pointer sweeps along the first row and back.
        std::size_t c = i % 24 < 12 ? i % 12 : 11 - i % 12;
        e->input().move(grid->child(c)->screenRect().center());
    };
    return b;
}

inline Busy columnsBoard(const char* word, int boxes) {
    Busy b;
    b.contentDir = fs::temp_directory_path() /
                   ("bg-bench-cols-" + std::to_string(::getpid()) + "-" + word + "-" + std::to_string(boxes));
    fs::create_directories(b.contentDir);
    std::ofstream(b.contentDir / "columns.json")
        << "{\"niveis\": [{\"palavra\": \"" << word
        << "\", \"historia\": \"x (Gênesis 1:1)\", \"categoria\": \"x\", \"grid\": " << boxes << "}]}";
    b.game = std::make_unique<Game>(b.contentDir.string());
    Game& g = *b.game;
    g.enter("TypeShift", 0);
    g.run("wait 1.5");
    std::vector<games::columns::Rolvane*> cols;
    eng::Node* row = eng::findPath(g.engine.sceneRoot(), "parentScrolls");
    for (std::size_t i = 0; i < row->childCount(); ++i) cols.push_back(row->child(i)->get<games::columns::Rolvane>());
    b.input = [cols, boxes](std::size_t i) {
        // Every column always on its way to another box.
        if (i % 20 == 0)
            for (auto* c : cols) c->LerpToPage((c->BoxAtual + 1 + int(i / 20)) % boxes);
    };
    return b;
}

inline Busy columns3x12Snapping() { return columnsBoard("LUZ", 12); }
inline Busy columns7x5Snapping() { return columnsBoard("PROFETA", 5); }

}  // namespace bench
