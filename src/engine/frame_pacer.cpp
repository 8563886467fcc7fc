#include "frame_pacer.hpp"

#include <algorithm>

#include "engine.hpp"

namespace eng {

double FramePacer::plan(double now) {
    Engine& e = engine_;
    double wake = -1;
    auto sooner = [&](double t) { wake = wake < 0 ? t : std::min(wake, t); };
    if (double due = e.nextDue(); due >= 0) sooner(last_ + (due - e.time()));
    if (e.busy()) {
        // Something that shows nothing new until a known time (a timer between two seconds) lets
        // the loop nap until then; anything else needs the next frame now.
        double quiet = e.quietUntil();
        if (quiet >= 0) sooner(std::min(last_ + (quiet - e.time()), last_ + kQuietNap));
        else sooner(now);
    }
    // A store with changes it could not write, or a file it could not read yet, is retried by the
    // commit of a frame about once a second, idle or not, so what a file read late holds shows; a
    // store another copy of the game may write is looked at as often, so what it wrote shows.
    if (e.prefs().pending() || e.prefs().shared()) sooner(std::max(now, last_ + kStoreRetry));
    planned_ = wake;
    return wake < 0 ? -1 : std::max(0.0, wake - now);
}

void FramePacer::advance(double now, const std::function<void()>& input) {
    Engine& e = engine_;
    double elapsed = std::max(0.0, now - last_);
    if (planned_ >= 0 && now > planned_ + kStall) elapsed = std::max(0.0, planned_ - last_) + kMaxStep;
    double target = e.time() + elapsed;
    while (!e.quitRequested() && target - e.time() > kMaxStep) {
        if (!e.busy()) {
            // Nothing moves until the next due time: pass the time up to one step before it at once.
            double due = e.nextDue();
            double until = (due < 0 ? target : std::min(target, due)) - kMaxStep;
            if (until - e.time() > 1e-9) {
                e.idle(until - e.time());
                continue;
            }
        }
        e.frame(kMaxStep);
    }
    if (input) input();
    if (!e.quitRequested()) e.frame(std::max(0.0, target - e.time()));
    last_ = now;
    planned_ = -1;
}

}  // namespace eng
