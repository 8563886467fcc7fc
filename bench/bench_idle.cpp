// A window run of the game left alone in one state, for scripts/measure to read its CPU share:
//   bench_idle menu   the menu, as it shows after the start-up screen
//   bench_idle quiz   a quiz question waiting, its 45-second timer running
// The state is reached on the virtual clock (as in the benchmarks), then the real front end takes
// over: the real window, renderer, audio and frame loop on the real clock, with the game's store
// in memory. It prints "measure idle-ready" on standard error when the window loop starts and
// runs until it is closed (SIGTERM or SIGINT ends it cleanly).
#include <cstdio>
#include <string>

#include "sdl/sdl_front.hpp"
#include "busy_scenes.hpp"

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "menu";
    bench::Busy b;
    if (what == "quiz") {
        b = bench::quizQuestionWithTimer();
    } else if (what == "menu") {
        b.game = std::make_unique<bench::Game>();
        b.game->run("wait 2");
    } else {
        std::fprintf(stderr, "usage: bench_idle menu|quiz\n");
        return 2;
    }
    std::fprintf(stderr, "measure idle-ready %s\n", b.game->engine.sceneName().c_str());
    app::Options opt;
    return app::runWindow(b.game->engine, opt, nullptr, false);
}
