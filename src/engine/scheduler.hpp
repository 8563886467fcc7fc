#pragma once
// Runs the routines and the delayed single calls of the live behaviours, between frames.
#include <functional>
#include <vector>

#include "routine.hpp"

namespace eng {

class Behaviour;

class Scheduler {
public:
    ~Scheduler();
    // Takes over a started routine for its owner. A routine that has already finished is dropped.
    void adopt(Routine&& r, Behaviour* owner);
    // Calls fn once, `seconds` of game time from now, unless its owner is removed first.
    void invoke(std::function<void()> fn, double seconds, Behaviour* owner);
    // Stops every routine and call of the owner; none of them will run again.
    void cancel(const Behaviour* owner);
    // Resumes what is due at game time `now` in frame `frame`.
    void tick(double now, long long frame);
    // Destroys the frames of finished and cancelled routines (never while one is running).
    void collect();
    // Earliest game time at which something is due; a negative value when nothing waits.
    double nextDue() const;
    std::size_t pending() const { return routines_.size() + calls_.size(); }

private:
    struct Entry { RoutineHandle h; Behaviour* owner; bool cancelled = false; };
    struct Call { std::function<void()> fn; double due; long long frame; Behaviour* owner; bool cancelled = false; bool done = false; };
    std::vector<Entry> routines_;
    std::vector<Call> calls_;
    bool ticking_ = false;
};

}  // namespace eng
