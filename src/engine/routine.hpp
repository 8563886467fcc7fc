#pragma once
// Timed sequences as C++20 coroutines.
//
//   eng::Routine Quiz::blink() { paint(); co_await eng::wait(0.25); ... }
//   startRoutine(blink());            // from a Behaviour: owned by it, ends with it
//
// A routine runs its first step at once, when it is called (there is no initial suspension).
// `co_await wait(s)` resumes on the first frame at which s seconds of game time have passed
// (at least one frame later); `co_await next_frame()` resumes on the next frame. A routine may
// `co_await` another Routine, which then runs inside it and resumes it when it finishes.
// A routine that is not handed to the scheduler (Behaviour::startRoutine) is destroyed with its
// Routine object; a routine owned by a behaviour never resumes after that behaviour's node has
// been removed, and its frame is destroyed at the end of that frame.
//
// A routine that finishes never resumes the routine awaiting it from inside itself (that would
// need symmetric transfer, which some WebAssembly engines cannot do without tail calls): it
// marks the awaiting routine as the one to run next, and the scheduler resumes it at once, in
// the same pass (Scheduler::tick).
#include "coroutine_compat.hpp"
#include <exception>
#include <utility>

namespace eng {

class Scheduler;

struct RoutinePromise;
using RoutineHandle = co::coroutine_handle<RoutinePromise>;

struct RoutinePromise {
    // The outermost routine of a chain of awaited routines, and the innermost one, which is the
    // one the scheduler resumes.
    RoutinePromise* root = this;
    RoutineHandle leaf;
    RoutineHandle continuation;   // the routine awaiting this one, if any
    double due = 0;               // game time at which the leaf may resume
    long long suspendFrame = -1;  // frame in which it suspended (never resumed in that frame)
    bool finished = false;
    bool resumeLeafNow = false;   // the leaf is an awaiting routine whose awaited one has finished

    // Follows the chain of awaiting routines up to the one the scheduler holds.
    RoutinePromise* realRoot() {
        RoutinePromise* p = this;
        while (p->root != p) p = p->root;
        return p;
    }
    class Routine get_return_object();
    co::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(RoutineHandle h) noexcept {
            auto& p = h.promise();
            p.finished = true;
            if (p.continuation) {
                RoutinePromise* root = p.realRoot();
                root->leaf = p.continuation;
                root->resumeLeafNow = true;
            }
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
};

class Routine {
public:
    using promise_type = RoutinePromise;
    Routine() = default;
    explicit Routine(RoutineHandle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.promise().finished; }
    RoutineHandle release() { return std::exchange(h_, {}); }

    // Awaiting a routine from another routine: the caller resumes when it has finished.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(RoutineHandle caller) noexcept {
        auto& child = h_.promise();
        auto* root = caller.promise().realRoot();
        child.continuation = caller;
        // The child has already run its first step and is suspended at a wait of its own (or
        // inside a routine of its own); the chain now resumes through it, with its due time.
        child.root = root;
        root->leaf = child.leaf;
        root->due = child.due;
        root->suspendFrame = child.suspendFrame;
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (h_) { h_.destroy(); h_ = {}; }
    }
    RoutineHandle h_;
};

inline Routine RoutinePromise::get_return_object() {
    leaf = RoutineHandle::from_promise(*this);
    return Routine(RoutineHandle::from_promise(*this));
}

// The clock that waits read; set by the engine for the frame being run.
struct RoutineClock {
    static double now;
    static long long frame;
};

struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) noexcept {
        auto* root = h.promise().realRoot();
        root->leaf = h;
        root->due = RoutineClock::now + seconds;
        root->suspendFrame = RoutineClock::frame;
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait(double seconds) { return WaitAwaiter{seconds < 0 ? 0 : seconds}; }
inline WaitAwaiter next_frame() { return WaitAwaiter{0}; }

}  // namespace eng
