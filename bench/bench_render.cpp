// One frame of every scene in its busiest state (the states of bench_scenes), drawn by the game's
// renderer with SDL's software renderer on the offscreen video driver: no display, no GPU, the
// pixels computed by the CPU as on the slowest machine the game runs on. A frame is the engine's
// step, the draw of the whole tree (flushed, so the software renderer has done its work) and the
// present. Each benchmark reports the median, 99th percentile and worst frame and, apart, of the
// step and of the draw; the text textures rasterised and the heap allocations per frame.
//   bench_render [google benchmark flags]
// The argument pair of each benchmark is the output size in pixels: 450 x 800 is the window the
// game opens, 720 x 1280 the logical screen at one pixel a unit.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

#include "alloc_count.hpp"
#include "sdl/sdl_assets.hpp"
#include "sdl/sdl_render.hpp"
#include "sdl/sdl_text.hpp"
#include "busy_scenes.hpp"
#include "frame_stats.hpp"

namespace {

// Twenty seconds of play at 60 frames a second.
constexpr int kFrames = 1200;

struct Sdl {
    bool ok = false;
    Sdl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The window surface stays a plain surface: no GL texture (and its driver threads) to show it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ok = SDL_Init(SDL_INIT_VIDEO) == 0 && TTF_Init() == 0;
        if (!ok) std::fprintf(stderr, "bench_render: %s\n", SDL_GetError());
    }
    ~Sdl() {
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
};

Sdl& sdl() {
    static Sdl s;
    return s;
}

// A window of the size with the software renderer, the game's fonts and its scene renderer.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    app::Fonts fonts;
    std::unique_ptr<app::SceneRenderer> scene;
    int w = 0, h = 0;
    std::string error;
    Window(int width, int height) {
        if (!sdl().ok) { error = "no SDL"; return; }
        window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) { error = std::string("no software renderer: ") + SDL_GetError(); return; }
        if (!fonts.load(app::sdlAssets(), eng::dataDir(), error)) return;
        scene = std::make_unique<app::SceneRenderer>(renderer, fonts);
        SDL_GetRendererOutputSize(renderer, &w, &h);
    }
    ~Window() {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

void renderFrames(benchmark::State& st, bench::Busy (*make)()) {
    Window win(int(st.range(0)), int(st.range(1)));
    if (!win.scene) {
        st.SkipWithError(win.error.c_str());
        return;
    }
    bench::Busy b = make();
    eng::Engine& e = b.game->engine;
    app::Letterbox box = app::letterbox(win.w, win.h);
    double clock = 0;
    auto one = [&](std::size_t i, long long* stepNs, long long* drawNs, long long* drawAllocs) {
        b.input(i);
        auto t0 = bench::Clock::now();
        e.frame();
        auto t1 = bench::Clock::now();
        long long a0 = bench::allocations.load();
        win.scene->draw(e, box, win.w, win.h, clock);
        SDL_RenderFlush(win.renderer);
        long long a1 = bench::allocations.load();
        auto t2 = bench::Clock::now();
        SDL_RenderPresent(win.renderer);
        auto t3 = bench::Clock::now();
        clock += 1.0 / 60;
        if (stepNs) *stepNs = bench::nsSince(t0, t1);
        if (drawNs) *drawNs = bench::nsSince(t1, t3);
        if (drawAllocs) *drawAllocs = a1 - a0;
        return bench::nsSince(t0, t3);
    };
    // Warm up: the first frames rasterise the scene's texts and build the still layer.
    for (std::size_t i = 0; i < 120; ++i) one(i, nullptr, nullptr, nullptr);
    bench::FrameTimes frame("frame", kFrames), step("step", kFrames), draw("draw", kFrames);
    std::size_t texts0 = win.scene->text().rasterised();
    long long drawAllocs = 0;
    std::size_t i = 120;
    for (auto _ : st) {
        long long s = 0, d = 0, a = 0;
        long long f = one(i++, &s, &d, &a);
        st.SetIterationTime(double(f) / 1e9);
        frame.add(f);
        step.add(s);
        draw.add(d);
        drawAllocs += a;
    }
    double n = double(st.iterations());
    st.counters["texts_per_frame"] = double(win.scene->text().rasterised() - texts0) / n;
    st.counters["draw_allocs_per_frame"] = double(drawAllocs) / n;
    frame.report(st);
    step.report(st);
    draw.report(st);
    st.SetLabel(std::to_string(win.w) + "x" + std::to_string(win.h));
}

void BM_Render_MenuFullLevelList(benchmark::State& st) { renderFrames(st, bench::menuFullLevelList); }
void BM_Render_QuizQuestionWithTimer(benchmark::State& st) { renderFrames(st, bench::quizQuestionWithTimer); }
void BM_Render_CrosswordTyping(benchmark::State& st) { renderFrames(st, bench::crosswordTyping); }
void BM_Render_WordSearch144Drag(benchmark::State& st) { renderFrames(st, bench::wordSearch144Drag); }
void BM_Render_Columns3x12Snapping(benchmark::State& st) { renderFrames(st, bench::columns3x12Snapping); }
void BM_Render_Columns7x5Snapping(benchmark::State& st) { renderFrames(st, bench::columns7x5Snapping); }

// The verse game's level list of 100, 1,000 and 10,000 levels at 720 x 1280: its frame should not
// grow with the list. Reports the process's resident memory after the frames too.
void BM_Render_LevelList(benchmark::State& st) {
    int levels = int(st.range(0));
    Window win(720, 1280);
    if (!win.scene) {
        st.SkipWithError(win.error.c_str());
        return;
    }
    bench::Busy b = bench::menuLevelList(levels);
    eng::Engine& e = b.game->engine;
    app::Letterbox box = app::letterbox(win.w, win.h);
    double clock = 0;
    auto one = [&](std::size_t i) {
        b.input(i);
        auto t0 = bench::Clock::now();
        e.frame();
        win.scene->draw(e, box, win.w, win.h, clock);
        SDL_RenderFlush(win.renderer);
        SDL_RenderPresent(win.renderer);
        clock += 1.0 / 60;
        return bench::nsSince(t0, bench::Clock::now());
    };
    for (std::size_t i = 0; i < 30; ++i) one(i);
    bench::FrameTimes frame("frame", kFrames);
    std::size_t i = 30;
    for (auto _ : st) {
        long long f = one(i++);
        st.SetIterationTime(double(f) / 1e9);
        frame.add(f);
    }
    frame.report(st);
    st.counters["rss_mib"] = bench::residentMiB();
    st.SetLabel(std::to_string(levels) + " levels");
}
BENCHMARK(BM_Render_LevelList)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(240)->UseManualTime()->Unit(benchmark::kMicrosecond);

#define BG_RENDER(fn) BENCHMARK(fn)->Args({450, 800})->Args({720, 1280})->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond)
BG_RENDER(BM_Render_MenuFullLevelList);
BG_RENDER(BM_Render_QuizQuestionWithTimer);
BG_RENDER(BM_Render_CrosswordTyping);
BG_RENDER(BM_Render_WordSearch144Drag);
BG_RENDER(BM_Render_Columns3x12Snapping);
BG_RENDER(BM_Render_Columns7x5Snapping);

}  // namespace

BENCHMARK_MAIN();
