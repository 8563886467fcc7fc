#include "scheduler.hpp"

#include <algorithm>

namespace eng {

namespace {
constexpr double kEpsilon = 1e-6;  // rounding allowance of a wait
}

double RoutineClock::now = 0;
long long RoutineClock::frame = 0;

Scheduler::~Scheduler() {
    for (auto& e : routines_)
        if (e.h) e.h.destroy();
}

void Scheduler::adopt(Routine&& r, Behaviour* owner) {
    if (r.done()) return;  // finished in its first step: the Routine destroys it
    routines_.push_back({r.release(), owner});
}

void Scheduler::invoke(std::function<void()> fn, double seconds, Behaviour* owner) {
    calls_.push_back({std::move(fn), RoutineClock::now + (seconds < 0 ? 0 : seconds), RoutineClock::frame, owner});
}

void Scheduler::cancel(const Behaviour* owner) {
    for (auto& e : routines_)
        if (e.owner == owner) e.cancelled = true;
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

void Scheduler::tick(double now, long long frame) {
    ticking_ = true;
    // Entries added while ticking (routines started by routines) are looked at in this pass,
    // but they suspended in this frame, so they wait for a later one.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        Entry& e = routines_[i];
        if (e.cancelled || !e.h) continue;
        auto& root = e.h.promise();
        if (root.finished) continue;
        if (root.suspendFrame >= frame || root.due > now + kEpsilon) continue;
        // A routine that finishes hands over to the one awaiting it, which runs on at once, within
        // the same resumption. (`e` may dangle from here on: a resumed routine can start others.)
        do {
            root.resumeLeafNow = false;
            RoutineHandle leaf = root.leaf;
            leaf.resume();
        } while (root.resumeLeafNow && !root.finished);
    }
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].cancelled || calls_[i].done) continue;
        if (calls_[i].frame >= frame || calls_[i].due > now + kEpsilon) continue;
        calls_[i].done = true;
        auto fn = std::move(calls_[i].fn);  // the vector may grow while it runs
        fn();
    }
    ticking_ = false;
}

void Scheduler::collect() {
    if (ticking_) return;
    auto dead = [](Entry& e) {
        if (e.cancelled || e.h.promise().finished) {
            e.h.destroy();
            return true;
        }
        return false;
    };
    // Destroying a frame can run destructors that cancel other owners; do it in two steps.
    std::vector<Entry> keep;
    std::vector<Entry> drop;
    for (auto& e : routines_) (e.cancelled || e.h.promise().finished ? drop : keep).push_back(e);
    routines_ = std::move(keep);
    for (auto& e : drop) dead(e);
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || c.done; }),
                 calls_.end());
}

double Scheduler::nextDue() const {
    double best = -1;
    for (auto& e : routines_) {
        if (e.cancelled || e.h.promise().finished) continue;
        double d = e.h.promise().due;
        if (best < 0 || d < best) best = d;
    }
    for (auto& c : calls_) {
        if (c.cancelled || c.done) continue;
        if (best < 0 || c.due < best) best = c.due;
    }
    return best;
}

}  // namespace eng
