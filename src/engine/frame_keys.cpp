/*
 * Boils what decides a node's pixels down to 64-bit hashes. One running value is passed by
 * reference through Hasher, own and subtree, so the order of the mix calls is part of the key. own
 * hashes a single node; collect starts a fresh hash for each node it visits, while subtree folds a
 * whole tree into one value, which frameKey joins with the screen geometry.
 */
#include "engine/frame_keys.hpp"

#include <optional>
#include <string>

#include "engine/engine.hpp"

namespace eng::draw {

namespace {

struct Hasher {
    uint64_t& h;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void operator()(const T& v) { bytes(&v, sizeof v); }
    // The length goes in after the text so that neighbouring strings cannot run together: "ab"
    // then "c" would otherwise feed the same bytes as "a" then "bc".
    void operator()(const std::string& s) { bytes(s.data(), s.size()); (*this)(s.size()); }
    void operator()(const eng::Color& c) { (*this)(c.r); (*this)(c.g); (*this)(c.b); (*this)(c.a); }
    void operator()(const std::optional<eng::Effect>& e) {
        (*this)(e.has_value());
        if (e) { (*this)(e->color); (*this)(e->offset.x); (*this)(e->offset.y); (*this)(e->width); (*this)(e->enabled); }
    }
};

}  // namespace

bool NodeKeys::own(eng::Node& n, uint64_t& h) const {
    Hasher mix{h};
    mix(n.shown);
    if (!n.shown) return true;
    // By now h already holds the shown flag, so after a false its value means nothing: collect
    // stores 0 and subtree gives up.
    if (!n.particles.empty() || n.input) return false;   // these change on their own
    eng::ScreenRect r = n.screenRect();
    mix(r.x); mix(r.y); mix(r.w); mix(r.h);
    mix(n.alpha); mix(n.scale); mix(n.clip);
    mix(n.image.has_value());
    if (n.image) { mix(n.image->color); mix(n.image->radius); mix(n.image->enabled); }
    mix(n.shadow);
    mix(n.outline);
    mix(n.label.has_value());
    if (n.label) {
        const eng::Label& l = *n.label;
        mix(l.text); mix(l.color); mix(l.size); mix(l.align); mix(l.valign); mix(l.wrap); mix(l.fit); mix(l.fitMin); mix(l.rich); mix(l.bold); mix(l.enabled);
    }
    mix(n.slider.has_value());
    if (n.slider) { mix(n.slider->value); mix(n.slider->min); mix(n.slider->max); mix(n.slider->fill); }
    mix(&n == pressed);
    mix(n.childCount());
    return true;
}

void NodeKeys::collect(eng::Node& n, float alpha, float look, uint64_t clip, std::vector<uint64_t>& items,
                       std::vector<const eng::Node*>* nodes) const {
    // One item a node, in the order the renderer visits them: what the node itself draws (its
    // children are items of their own) with what it inherits.
    uint64_t h = 14695981039346656037ull;
    if (own(n, h)) {
        Hasher mix{h};
        mix(alpha); mix(look); mix(clip);
        items.push_back(h == 0 ? 1 : h);
    } else {
        items.push_back(0);
    }
    if (nodes) nodes->push_back(&n);
    if (!n.shown) return;
    float a = alpha * n.alpha, lk = look * n.scale;
    if (a <= 0.002f || lk <= 0.001f) return;   // the renderer draws nothing of the subtree
    if (n.clip) {
        eng::ScreenRect r = n.screenRect();
        // clip is this call's own copy, so the rectangle reaches only the descendants; the node's
        // item was pushed above with the clips it inherited.
        Hasher mix{clip};
        mix(r.x); mix(r.y); mix(r.w); mix(r.h);
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), a, lk, clip, items, nodes);
}

bool NodeKeys::subtree(eng::Node& n, float alpha, float look, uint64_t& h) const {
    if (!own(n, h)) return false;
    if (!n.shown) return true;
    float a = alpha * n.alpha, lk = look * n.scale;
    // own has already put each node's alpha and scale in h, so the products serve only to cut off
    // faint subtrees: 0.04 times 0.04 gives 0.0016, and the children are left out.
    if (a <= 0.002f || lk <= 0.001f) return true;
    for (std::size_t i = 0; i < n.childCount(); ++i)
        if (!subtree(*n.child(i), a, lk, h)) return false;
    return true;
}

uint64_t frameKey(eng::Engine& engine, const Letterbox& box, int outW, int outH, const NodeKeys& keys) {
    uint64_t h = 14695981039346656037ull;
    Hasher mix{h};
    mix(box.scale); mix(box.x0); mix(box.y0); mix(outW); mix(outH);
    if (!keys.subtree(engine.sceneRoot(), 1, 1, h) || !keys.subtree(engine.persistentRoot(), 1, 1, h)) return 0;
    return h == 0 ? 1 : h;
}

}  // namespace eng::draw
