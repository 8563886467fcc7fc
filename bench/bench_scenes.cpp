// The per-frame step of every scene in its busiest state, headless on the virtual clock. Each
// figure is the cost of one engine frame (input delivered, behaviours updated, routines resumed,
// looks stepped, the store committed); scripts/bench gives it as a share of the 16.7 ms budget.
// Besides the mean, each benchmark reports the median, 99th percentile and worst of its frames,
// the heap allocations per frame and the share of frames that wrote to the store.
#include <benchmark/benchmark.h>

#include "alloc_count.hpp"
#include "busy_scenes.hpp"
#include "frame_stats.hpp"

namespace {

// Ten minutes of play at 60 frames a second.
constexpr int kFrames = 36000;

void stepFrames(benchmark::State& st, bench::Busy (*make)()) {
    bench::Busy b = make();
    eng::Engine& e = b.game->engine;
    // Warm up: the first frames of a state may fill caches.
    for (std::size_t i = 0; i < 120; ++i) {
        b.input(i);
        e.frame();
    }
    bench::FrameTimes times("step", kFrames);
    long writes0 = b.game->prefs->writes;
    long long allocs0 = bench::allocations.load();
    std::size_t i = 120;
    for (auto _ : st) {
        auto t0 = bench::Clock::now();
        b.input(i++);
        e.frame();
        times.add(bench::nsSince(t0, bench::Clock::now()));
    }
    double n = double(st.iterations());
    st.counters["allocs_per_frame"] = double(bench::allocations.load() - allocs0) / n;
    st.counters["store_writes_per_frame"] = double(b.game->prefs->writes - writes0) / n;
    times.report(st);
}

void BM_Step_MenuFullLevelList(benchmark::State& st) { stepFrames(st, bench::menuFullLevelList); }
void BM_Step_QuizQuestionWithTimer(benchmark::State& st) { stepFrames(st, bench::quizQuestionWithTimer); }
void BM_Step_CrosswordTyping(benchmark::State& st) { stepFrames(st, bench::crosswordTyping); }
void BM_Step_WordSearch144Drag(benchmark::State& st) { stepFrames(st, bench::wordSearch144Drag); }
void BM_Step_Columns3x12Snapping(benchmark::State& st) { stepFrames(st, bench::columns3x12Snapping); }
void BM_Step_Columns7x5Snapping(benchmark::State& st) { stepFrames(st, bench::columns7x5Snapping); }

BENCHMARK(BM_Step_MenuFullLevelList)->Iterations(kFrames);
BENCHMARK(BM_Step_QuizQuestionWithTimer)->Iterations(kFrames);
BENCHMARK(BM_Step_CrosswordTyping)->Iterations(kFrames);
BENCHMARK(BM_Step_WordSearch144Drag)->Iterations(kFrames);
BENCHMARK(BM_Step_Columns3x12Snapping)->Iterations(kFrames);
BENCHMARK(BM_Step_Columns7x5Snapping)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
