// The per-frame step of every scene in its busiest state, headless on the virtual clock. Each
// figure is the cost of one engine frame; the report gives it as a share of the 16.7 ms budget.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script_runner.hpp"
#include "games/columns/rolvane.hpp"
#include "games/registry.hpp"
#include "games/state/game_controller.hpp"

namespace {

namespace fs = std::filesystem;

// A game on shipped content (or on a content folder made for the benchmark), at the menu.
struct Game {
    eng::Engine engine;
    games::Content content;
    std::ostringstream out;
    app::ScriptRunner runner{engine, out, {}};
    int line = 0;
    explicit Game(const std::string& dir = games::defaultContentDir()) : content(games::loadContent(dir)) {
        engine.log().setEcho(false);
        engine.random().reseed(3);
        games::registerScenes(engine, content);
        engine.loadNow("Intro");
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

// scripts/bench turns the time of a frame into a share of the 16.7 ms budget.
void report(benchmark::State&) {}

void BM_MenuFullLevelList(benchmark::State& st) {
    Game g;
    for (int k = 1; k < 90; ++k) g.engine.prefs().set("NivelComplete" + std::to_string(k), int32_t(k));
    g.run("tap SelectGame(3)\nwait 1");
    for (auto _ : st) g.engine.frame();
    report(st);
}
BENCHMARK(BM_MenuFullLevelList);

void BM_QuizQuestionWithTimer(benchmark::State& st) {
    Game g;
    g.gc().nome = "JOÃO";
    g.enter("Quiz", 0);
    g.run("wait 4");
    int n = 0;
    for (auto _ : st) {
        g.engine.frame();
        if (++n % 2000 == 0) {  // keep the timer from running out
            st.PauseTiming();
            g.run("tap Pular");
            st.ResumeTiming();
        }
    }
    report(st);
}
BENCHMARK(BM_QuizQuestionWithTimer);

void BM_CrosswordTyping(benchmark::State& st) {
    Game g;
    g.enter("Crossword", 10);
    g.run("wait 1");
    eng::Node* keys = eng::findPath(g.engine.sceneRoot(), "gridLetras");
    std::size_t i = 0;
    for (auto _ : st) {
        // A letter typed and erased every other frame.
        if (i % 2 == 0) g.engine.input().typeText(keys->child((i / 2) % 11)->name);
        else g.engine.input().key("backspace");
        ++i;
        g.engine.frame();
    }
    report(st);
}
BENCHMARK(BM_CrosswordTyping);

void BM_WordSearch144Drag(benchmark::State& st) {
    Game g;
    int level = 0;
    for (std::size_t k = 0; k < g.content.wordsearch.niveis.size(); ++k)
        if (g.content.wordsearch.niveis[k].grid == 144) { level = int(k); break; }
    g.enter("WordSearch", level);
    g.run("wait 1\ntap painelHistoria/Jogar\nwait 1\ndown grid/0");
    eng::Node* grid = eng::findPath(g.engine.sceneRoot(), "grid");
    std::size_t i = 0;
    for (auto _ : st) {
        // The held pointer sweeps along the first row and back.
        std::size_t c = i % 24 < 12 ? i % 12 : 11 - i % 12;
        g.engine.input().move(grid->child(c)->screenRect().center());
        ++i;
        g.engine.frame();
    }
    report(st);
}
BENCHMARK(BM_WordSearch144Drag);

void columnsBoard(benchmark::State& st, const char* word, int boxes) {
    fs::path dir = fs::temp_directory_path() / ("bg-bench-cols-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "columns.json") << "{\"niveis\": [{\"palavra\": \"" << word
                                       << "\", \"historia\": \"x (Gênesis 1:1)\", \"categoria\": \"x\", \"grid\": " << boxes
                                       << "}]}";
    Game g(dir.string());
    g.enter("TypeShift", 0);
    g.run("wait 1.5");
    std::vector<games::columns::Rolvane*> cols;
    eng::Node* row = eng::findPath(g.engine.sceneRoot(), "parentScrolls");
    for (std::size_t i = 0; i < row->childCount(); ++i) cols.push_back(row->child(i)->get<games::columns::Rolvane>());
    int n = 0;
    for (auto _ : st) {
        if (n++ % 20 == 0)  // every column always on its way to another box
            for (auto* c : cols) c->LerpToPage((c->BoxAtual + 1 + n) % boxes);
        g.engine.frame();
    }
    report(st);
    fs::remove_all(dir);
}

void BM_Columns3x12Snapping(benchmark::State& st) { columnsBoard(st, "LUZ", 12); }
BENCHMARK(BM_Columns3x12Snapping);
void BM_Columns7x5Snapping(benchmark::State& st) { columnsBoard(st, "PROFETA", 5); }
BENCHMARK(BM_Columns7x5Snapping);

}  // namespace

BENCHMARK_MAIN();
