#pragma once
// The window's clock: when the loop may sleep and how the time it slept is run. It knows nothing
// of a window system, so a test can drive it with a fake clock; the SDL window and the browser
// page both run on it.
//
// Game time follows the real clock. After a sleep, everything that fell due in the time slept runs
// at its time, in frames of at most kMaxStep; stretches in which nothing is due and nothing needs
// frames pass without frames at all. Only a true stall (the process suspended, a debugger) is
// shortened: the time beyond the planned wake-up, past kStall, is dropped.
#include <functional>

namespace eng {

class Engine;

class FramePacer {
public:
    static constexpr double kMaxStep = 0.1;   // the longest frame the engine runs
    static constexpr double kStall = 1.0;     // later than planned by this much: a stall
    static constexpr double kQuietNap = 0.5;  // the longest sleep while something quiet runs
    static constexpr double kStoreRetry = 1.0;  // a store with work left is retried this often

    FramePacer(Engine& engine, double now) : engine_(engine), last_(now) {}

    // Seconds the loop may sleep from `now` before the next frame is needed: 0 for a frame now,
    // negative when nothing will happen until input comes.
    double plan(double now);
    // Runs the game up to `now`. `input` is called before the last frame, so the events that
    // woke the loop come in a frame at `now`, after what fell due while it slept.
    void advance(double now, const std::function<void()>& input = {});
    // Forgets the time since the last frame (the game was in the background).
    void resume(double now) {
        last_ = now;
        planned_ = -1;
    }
    double lastFrame() const { return last_; }

private:
    Engine& engine_;
    double last_;           // real time of the last frame
    double planned_ = -1;   // real time the loop planned to wake at; negative: no plan
};

}  // namespace eng
