#pragma once
// What the window and the page do alike around the engine's frames, kept here once so that the
// two front ends cannot drift apart: noticing scene loads (a new scene's looks start on its first
// frames, so a load asks for frames) and working out how long the front end may sleep.
#include <functional>
#include <string>

#include "engine/engine.hpp"

namespace run {

// Sets `flag` after every scene load, still calling what the engine called before. The
// destructor puts the earlier callback back.
class SceneLoadWatch {
public:
    SceneLoadWatch(eng::Engine& engine, bool& flag) : engine_(engine), chained_(engine.onSceneLoaded) {
        engine_.onSceneLoaded = [&flag, chained = chained_](const std::string& name) {
            flag = true;
            if (chained) chained(name);
        };
    }
    ~SceneLoadWatch() { engine_.onSceneLoaded = chained_; }
    SceneLoadWatch(const SceneLoadWatch&) = delete;
    SceneLoadWatch& operator=(const SceneLoadWatch&) = delete;

private:
    eng::Engine& engine_;
    std::function<void(const std::string&)> chained_;
};

// How long the front end may wait before its next frame, in seconds (negative: until an event):
// the frame pacer's plan, nothing when a frame is wanted now (input, a load, a redraw), and never
// past the text caret's next blink while a caret shows.
inline double frontNap(double planned, bool wantedNow, bool caretShown, double nextBlink, double now) {
    double nap = wantedNow ? 0 : planned;
    if (caretShown) {
        double b = nextBlink - now > 0 ? nextBlink - now : 0;
        nap = nap < 0 ? b : (nap < b ? nap : b);
    }
    return nap;
}

}  // namespace run
