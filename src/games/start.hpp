#pragma once
// How every run of the game begins, in one place for the desktop and browser programs, the tests,
// the benchmarks and the fuzzer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/prefs.hpp"
#include "games/registry.hpp"
#include "games/state/progress.hpp"

namespace games {

struct Start {
    uint64_t seed = 1;                     // of the one random source
    bool headless = true;                  // the virtual clock; a window run says false when it takes over
    bool echo = true;                      // the log also goes to standard error
    std::unique_ptr<eng::Prefs> prefs;     // the store; null keeps the engine's in-memory one
    std::string firstScene = "Intro";      // loaded at once; "" loads none (the front end does)
    // The date the day's challenge and the streak go by: null is the device's local date in a
    // window run and a fixed day (2027-01-04) in a headless one.
    std::shared_ptr<progress::Calendar> calendar;
    // The first-run welcome and the how-to-play guides, when due: on in a window run, off in a
    // headless one unless asked for (scripts drive the games directly).
    std::optional<bool> firstRun;
};

// Sets the engine up for a run on `content`, which must outlive it: log, clock, seed and store,
// every scene registered (each problem of the content logged), the first scene loaded.
void start(eng::Engine& engine, const Content& content, Start how);

}  // namespace games
