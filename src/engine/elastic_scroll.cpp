#include "elastic_scroll.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The signed distance of v past the range [lo, hi] (0 inside).
float past(float v, float lo, float hi) { return v < lo ? v - lo : v > hi ? v - hi : 0.f; }

// The position that shows for a finger at `pulled`, given the range.
float resisted(float pulled, float lo, float hi, float reach) {
    float over = past(pulled, lo, hi);
    if (over == 0) return pulled;
    float shown = ElasticScroll::rubber(std::fabs(over), reach);
    return over < 0 ? lo - shown : hi + shown;
}

}  // namespace

float ElasticScroll::rubber(float pull, float reach) {
    if (pull <= 0 || reach <= 0) return 0;
    return reach * (1 - 1 / (pull * 0.55f / reach + 1));
}

void ElasticScroll::update(float dt) {
    ScrollView* sv = node().scroll ? &*node().scroll : nullptr;
    if (!sv || !sv->content) {
        springing_ = false;
        return;
    }
    Vec2& p = sv->content->pos;
    float hiY = std::max(sv->minPos.y, sv->maxPos.y), hiX = std::max(sv->minPos.x, sv->maxPos.x);
    if (sv->dragging) {
        // What the finger moved since the last frame goes to the unresisted position.
        if (!dragging_) pulled_ = p;
        else pulled_ = pulled_ + (p - shown_);
        dragging_ = true;
        springing_ = false;
        p = {resisted(pulled_.x, sv->minPos.x, hiX, reach), resisted(pulled_.y, sv->minPos.y, hiY, reach)};
        shown_ = p;
        return;
    }
    dragging_ = false;
    float keep = std::exp(-springRate * dt);
    bool out = false;
    auto spring = [&](float& v, float& vel, float lo, float hi) {
        float over = past(v, lo, hi);
        if (over == 0) return;
        vel = 0;   // a fling stops at the end it reached
        float end = over < 0 ? lo : hi;
        over = std::clamp(over, -reach, reach) * keep;
        if (std::fabs(over) < 0.5f) over = 0;
        v = end + over;
        out = out || over != 0;
    };
    spring(p.x, sv->velocity.x, sv->minPos.x, hiX);
    spring(p.y, sv->velocity.y, sv->minPos.y, hiY);
    springing_ = out;
}

}  // namespace eng
