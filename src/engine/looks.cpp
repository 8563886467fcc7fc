#include "looks.hpp"

#include <algorithm>
#include <cmath>

#include "engine.hpp"

namespace eng {

namespace {

// The player asked for less motion: what slides, zooms, pops or shakes only fades.
bool still(const Node& n) { return n.engine() && n.engine()->comfort().still(); }

}  // namespace

float easeOutCubic(float t) {
    t = std::clamp(t, 0.f, 1.f);
    float u = 1 - t;
    return 1 - u * u * u;
}

void PanelLook::changed(Animator& a, Node& n, const std::string& p) {
    if (p != param_) return;
    // Only the goal changes here; t_ stays where it is, so a panel reversed halfway moves back
    // from that point without a jump.
    target_ = a.getBool(param_) ? 1.f : 0.f;
    if (target_ > 0) n.shown = true;
    // An already closed panel must be hidden here, because step() returns early when t_ equals
    // target_.
    if (target_ == 0 && t_ == 0) n.shown = false;
    apply(n);
}

void PanelLook::step(Animator&, Node& n, float dt) {
    if (t_ == target_) return;
    float d = dt / seconds_;
    // The clamp lands t_ exactly on target_, which the equality tests rely on. With seconds_ 0.25
    // and dt 0.1, opening goes 0, 0.4, 0.8, 1.
    t_ = target_ > t_ ? std::min(target_, t_ + d) : std::max(target_, t_ - d);
    apply(n);
    if (t_ == 0 && target_ == 0) n.shown = false;
}

void PanelLook::apply(Node& n) const {
    float e = easeOutCubic(t_);
    n.alpha = e;
    // A modal panel's backdrop only fades; its card zooms or slides.
    Node* moving = n.find("card");
    if (!moving) moving = &n;
    switch (still(n) ? Style::Fade : style_) {
    case Style::Zoom: moving->scale = 0.85f + 0.15f * e; break;
    case Style::SlideUp: moving->offset = {0, -(1 - e) * 300}; break;
    case Style::Fade:
        // Also what a panel keeps when less motion is asked for halfway through its slide.
        moving->scale = 1;
        moving->offset = {0, 0};
        break;
    }
    if (t_ == 1) { n.alpha = 1; moving->scale = 1; moving->offset = {0, 0}; }
}

void ToastLook::changed(Animator&, Node& n, const std::string& p) {
    if (p != param_) return;
    n.shown = true;
    // The hold is followed by a 0.35 s fade: a hold of 2 gives 2.35 s in all, with the fade
    // starting at age 2.
    left_ = hold_ + 0.35f;
    age_ = 0;
    n.alpha = 0.f;
}

void ToastLook::step(Animator&, Node& n, float dt) {
    if (left_ <= 0) return;
    age_ += dt;
    left_ -= dt;
    if (age_ < 0.15f) n.alpha = easeOutCubic(age_ / 0.15f);
    else if (left_ < 0.35f) n.alpha = std::max(0.f, left_ / 0.35f);
    else n.alpha = 1;
    // It settles from a little above, so a notice at the bottom of the screen stays on it.
    n.offset = {0, still(n) ? 0.f : (1 - std::min(1.f, age_ / 0.15f)) * 20};
    if (left_ <= 0) {
        left_ = 0;
        n.shown = false;
        n.alpha = 1;
        n.offset = {0, 0};
    }
}

void ScreensLook::changed(Animator& a, Node& n, const std::string& p) {
    if (p != param_) return;
    int v = a.getInt(param_);
    // A value that matches no child index hides all the children.
    for (std::size_t i = 0; i < n.childCount(); ++i) n.child(i)->shown = int(i) == v;
    if (v != current_) {
        current_ = v;
        t_ = 0;
        if (Node* c = n.child(std::size_t(std::max(0, v)))) { c->alpha = 0; c->offset = {60, 0}; }
    }
}

void ScreensLook::step(Animator&, Node& n, float dt) {
    if (t_ >= 1) return;
    t_ = std::min(1.f, t_ + dt / 0.25f);
    if (current_ >= 0)
        if (Node* c = n.child(std::size_t(current_))) {
            float e = easeOutCubic(t_);
            c->alpha = e;
            c->offset = {still(n) ? 0.f : (1 - e) * 60, 0};
        }
}

void FlashLook::changed(Animator&, Node& n, const std::string& p) {
    if (p != param_) return;
    n.shown = true;
    left_ = seconds_;
}

void FlashLook::step(Animator&, Node& n, float dt) {
    if (left_ <= 0) return;
    left_ = std::max(0.f, left_ - dt);
    float age = seconds_ - left_;
    bool calm = still(n);
    n.scale = age < 0.2f && !calm ? 0.5f + 0.5f * easeOutCubic(age / 0.2f) * 1.1f : 1.f;
    n.alpha = left_ < 0.3f ? left_ / 0.3f : calm && age < 0.2f ? age / 0.2f : 1.f;
    n.offset = {shake_ && !calm && age < 0.5f ? std::sin(age * 60) * 14 * (1 - age / 0.5f) : 0.f, 0};
    if (left_ <= 0) {
        n.shown = false;
        n.scale = 1;
        n.alpha = 1;
        n.offset = {0, 0};
    }
}

void Confetti::spawn(Node::Particle& p, bool anywhere) {
    static const Color colors[] = {Color::hex(0xFD1E54), Color::hex(0xFFC93C), Color::hex(0x3CCF91),
                                   Color::hex(0x3FA7FF), Color::hex(0xB46BFF), Color::hex(0xFFFFFF)};
    // Particles use their own cheap generator so that they never shift the game's random draws.
    static uint32_t seed = 12345;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    auto rnd = [&]() { seed = seed * 1664525u + 1013904223u; return float(seed >> 8) / float(1u << 24); };
    p.p = {rnd() * kScreenW, anywhere ? rnd() * kScreenH : -20 - rnd() * 200};
    p.v = {(rnd() - 0.5f) * 120, 160 + rnd() * 260};
    p.angle = rnd() * 6.28f;
    p.spin = (rnd() - 0.5f) * 12;
    p.w = 10 + rnd() * 10;
    p.h = 6 + rnd() * 8;
    p.color = colors[int(rnd() * 6) % 6];
}

void Confetti::start() {}

bool Confetti::busy() const { return node().shownInHierarchy() && !still(node()); }

void Confetti::update(float dt) {
    Node& n = node();
    if (still(n)) {
        // With less motion nothing falls: the level's panel and its sound say it.
        n.particles.clear();
        return;
    }
    // Shown again after a pause: a fresh burst from the top.
    if (engine().frameCount() - lastFrame_ > 1 || n.particles.empty()) {
        n.particles.resize(std::size_t(count));
        for (auto& p : n.particles) spawn(p, false);
    }
    lastFrame_ = engine().frameCount();
    for (auto& p : n.particles) {
        p.p = p.p + p.v * dt;
        p.angle += p.spin * dt;
        p.v.x += std::sin(p.angle) * 30 * dt;
        if (p.p.y > kScreenH + 30) spawn(p, false);
    }
    // What lies in front of the pieces, where it shows now (a panel's card zooms as it opens).
    std::vector<ScreenRect> front;
    for (const Node* b : behind)
        if (b && b->shownInHierarchy()) front.push_back(b->screenRect());
    for (auto& p : n.particles) {
        const float r = std::hypot(p.w, p.h) / 2;
        bool covered = false;
        for (const ScreenRect& f : front)
            covered = covered || (p.p.x + r > f.x && p.p.x - r < f.x + f.w && p.p.y + r > f.y && p.p.y - r < f.y + f.h);
        p.color.a = covered ? 0.f : 1.f;
    }
}

}  // namespace eng
