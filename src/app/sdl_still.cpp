#include "sdl_still.hpp"

#include <algorithm>
#include <optional>

#include "app/sdl_shapes.hpp"
#include "engine/engine.hpp"

namespace app {

namespace {

struct Hasher {
    uint64_t& h;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void operator()(const T& v) { bytes(&v, sizeof v); }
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

bool NodeKeys::collect(eng::Node& n, float alpha, float look, std::vector<uint64_t>& items) const {
    // One item a node, in the order the renderer visits them: what the node itself draws (its children
    // are items of their own) and what it passes down to them.
    uint64_t h = 14695981039346656037ull;
    if (!own(n, h)) return false;
    items.push_back(h);
    if (!n.shown) return true;
    float a = alpha * n.alpha, lk = look * n.scale;
    if (a <= 0.002f || lk <= 0.001f) return true;   // the renderer draws nothing of the subtree
    for (std::size_t i = 0; i < n.childCount(); ++i)
        if (!collect(*n.child(i), a, lk, items)) return false;
    return true;
}

bool NodeKeys::subtree(eng::Node& n, float alpha, float look, uint64_t& h) const {
    if (!own(n, h)) return false;
    if (!n.shown) return true;
    float a = alpha * n.alpha, lk = look * n.scale;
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

StillLayer::StillLayer(SDL_Renderer* renderer) : renderer_(renderer) {}

StillLayer::~StillLayer() {
    for (Layer& l : layers_)
        if (l.tex) SDL_DestroyTexture(l.tex);
}

std::size_t StillLayer::show(eng::Node& root, const NodeKeys& keys, const Letterbox& box, int outW, int outH,
                              const DrawItems& draw) {
    ++frame_;
    // What each node of the scene draws now, in drawing order, up to the first that changes on
    // its own (particles, a text field's caret).
    std::swap(items_, lastItems_);
    items_.clear();
    keys.collect(root, 1, 1, items_);
    if (root.childCount() == 0) return 0;
    eng::Node& back = *root.child(0);
    if (!back.shown || !back.stretch || !back.image || !back.image->enabled || back.image->raycast) return 0;
    if (back.alpha != 1 || back.scale != 1 || colorByte(back.image->color.a) != 255) return 0;
    eng::ScreenRect lr = back.screenRect();
    if (lr.x > 0 || lr.y > 0 || lr.x + lr.w < eng::kScreenW || lr.y + lr.h < eng::kScreenH) return 0;
    // The layer holds what is drawn before the first node that changed since the last frame (what
    // changes now is likely to change again next frame): the pixels up to there depend on nothing
    // else. Item 0 is the root, item 1 the background, which is always in the layer.
    if (items_.size() < 2) return 0;
    std::size_t count = 0;
    while (count < items_.size() && count < lastItems_.size() && items_[count] == lastItems_[count]) ++count;
    count = std::max<std::size_t>(count, 2);
    // A layer's key: what its items draw, how many they are, and the scale.
    prefix_.assign(1, 14695981039346656037ull);
    for (std::size_t i = 0; i < count; ++i) {
        uint64_t h = prefix_.back();
        Hasher{h}(items_[i]);
        prefix_.push_back(h);
    }
    auto keyOf = [&](std::size_t n) {
        uint64_t h = prefix_[n];
        Hasher mix{h};
        mix(n);
        mix(box.scale);
        return h;
    };
    uint64_t h = keyOf(count);
    int W = px(eng::kScreenW * box.scale), H = px(eng::kScreenH * box.scale);
    if (W <= 0 || H <= 0 || W > outW + 2 || H > outH + 2) return 0;
    // A few layers are kept, so that a menu going back and forth between two still states, and the
    // background alone while something slides, need no new drawing.
    Layer* use = nullptr;
    for (Layer& l : layers_)
        if (l.tex && l.key == h && l.w == W && l.h == H) use = &l;
    if (!use) {
        // A new layer starts from the kept one that holds the most of what it will hold, so only
        // the nodes after those are drawn again.
        Layer* base = nullptr;
        for (Layer& l : layers_)
            if (l.tex && l.w == W && l.h == H && l.count >= 2 && l.count <= count && l.key == keyOf(l.count) &&
                (!base || l.count > base->count))
                base = &l;
        for (Layer& l : layers_)
            if (&l != base && (!use || l.lastUse < use->lastUse)) use = &l;
        if (!use->tex || use->w != W || use->h != H) {
            if (use->tex) SDL_DestroyTexture(use->tex);
            use->tex = SDL_CreateTexture(renderer_, format(), SDL_TEXTUREACCESS_TARGET, W, H);
            use->w = W;
            use->h = H;
            use->key = 0;
            if (!use->tex) return 0;
        }
        SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, use->tex) != 0) return 0;
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (base) {
            SDL_SetTextureBlendMode(base->tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, base->tex, nullptr, nullptr);
        } else {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        draw(base ? base->count : 0, count, W, H);
        SDL_SetRenderTarget(renderer_, prev);
        use->key = h;
        use->count = count;
    }
    use->lastUse = frame_;
    SDL_SetTextureBlendMode(use->tex, SDL_BLENDMODE_NONE);
    SDL_Rect dst{px(box.x0), px(box.y0), W, H};
    SDL_RenderCopy(renderer_, use->tex, nullptr, &dst);
    return count;
}

Uint32 StillLayer::format() const {
    // The window's own format when the renderer takes it: copying the layer to the window is then
    // a plain copy of rows, and what is drawn into the layer blends as it would on the window.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
    SDL_RendererInfo info{};
    if (format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_FOURCC(format) && SDL_BYTESPERPIXEL(format) == 4 &&
        SDL_GetRendererInfo(renderer_, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == format) return format;
    return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace app
