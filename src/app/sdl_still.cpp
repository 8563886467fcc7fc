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

void NodeKeys::collect(eng::Node& n, float alpha, float look, uint64_t clip, std::vector<uint64_t>& items) const {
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
    if (!n.shown) return;
    float a = alpha * n.alpha, lk = look * n.scale;
    if (a <= 0.002f || lk <= 0.001f) return;   // the renderer draws nothing of the subtree
    if (n.clip) {
        eng::ScreenRect r = n.screenRect();
        Hasher mix{clip};
        mix(r.x); mix(r.y); mix(r.w); mix(r.h);
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), a, lk, clip, items);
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

namespace {

// An item keeps its key this many frames before it counts as still: what changes now is likely
// to change again soon.
constexpr uint16_t kSettle = 20;

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void StillLayer::skip() {
    keys_.clear();
    lastKeys_.clear();
    still_.clear();
    extents_.clear();
    for (Layer& l : layers_) l.keys.clear();
}

bool StillLayer::suits(eng::Node& root, int W, int H, int outW, int outH) const {
    if (root.childCount() == 0 || keys_.size() < 2) return false;
    eng::Node& back = *root.child(0);
    if (!back.shown || !back.stretch || !back.image || !back.image->enabled || back.image->raycast) return false;
    if (back.alpha != 1 || back.scale != 1 || colorByte(back.image->color.a) != 255) return false;
    eng::ScreenRect lr = back.screenRect();
    if (lr.x > 0 || lr.y > 0 || lr.x + lr.w < eng::kScreenW || lr.y + lr.h < eng::kScreenH) return false;
    // Item 0 is the root, item 1 the background.
    if (still_[1] < kSettle) return false;
    return W > 0 && H > 0 && W <= outW + 2 && H <= outH + 2;
}

std::size_t StillLayer::leftOut(const std::vector<uint64_t>& held) {
    // Valid when every item it holds still draws what it drew then, and none is drawn over a pixel
    // of an item before it that the layer leaves out.
    std::size_t n = keys_.size();
    if (held.size() != n) return SIZE_MAX;
    rects_.clear();
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_Rect& r = extents_[i].r;
        if (held[i] == 0) {
            ++out;
            if (!empty(r)) rects_.push_back(r);
            continue;
        }
        if (held[i] != keys_[i]) return SIZE_MAX;
        if (!empty(r))
            for (const SDL_Rect& m : rects_)
                if (overlap(r, m)) return SIZE_MAX;
    }
    return out;
}

void StillLayer::draw(eng::Node& root, const NodeKeys& keys, const Letterbox& box, int outW, int outH,
                      const Walk& walk) {
    ++frame_;
    if (box.scale != box_.scale || box.x0 != box_.x0 || box.y0 != box_.y0 || outW != outW_ || outH != outH_) {
        skip();   // extents and layers are in the pixels of another screen
        box_ = box;
        outW_ = outW;
        outH_ = outH;
    }
    std::swap(keys_, lastKeys_);
    keys_.clear();
    keys.collect(root, 1, 1, 0, keys_);
    std::size_t n = keys_.size();
    still_.resize(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        bool same = keys_[i] != 0 && i < lastKeys_.size() && keys_[i] == lastKeys_[i];
        still_[i] = same ? uint16_t(std::min<int>(still_[i] + 1, kSettle)) : 0;
    }
    extents_.resize(n);
    usedLayer_ = false;
    auto record = [&](const std::vector<char>& marks) {
        for (std::size_t i = 0; i < n; ++i)
            if (marks[i]) extents_[i] = {keys_[i], walked_[i]};
    };
    auto run = [&](const std::vector<char>& marks, Target target) {
        walked_.assign(n, SDL_Rect{0, 0, 0, 0});
        walk(marks, target, walked_);
        record(marks);
    };
    int W = px(eng::kScreenW * box.scale), H = px(eng::kScreenH * box.scale);
    if (!suits(root, W, H, outW, outH)) {
        marks_.assign(n, 1);
        run(marks_, Target::ClearScreen);
        drawnItems_ = n;
        return;
    }

    // Where the items draw that were not drawn with their key before.
    marks_.assign(n, 0);
    bool measure = false;
    for (std::size_t i = 0; i < n; ++i)
        if (keys_[i] == 0 || extents_[i].key != keys_[i]) marks_[i] = measure = 1;
    if (measure) run(marks_, Target::Measure);

    // What a new layer would hold: the items that kept still for a while, but for those drawn
    // over a pixel of an item before them that it leaves out.
    fresh_.assign(n, 0);
    rects_.clear();
    std::size_t freshOut = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_Rect& r = extents_[i].r;
        bool out = still_[i] < kSettle;
        if (!out && !empty(r))
            for (const SDL_Rect& m : rects_)
                if (overlap(r, m)) {
                    out = true;
                    break;
                }
        if (out) {
            ++freshOut;
            if (!empty(r)) rects_.push_back(r);
        } else {
            fresh_[i] = keys_[i];
        }
    }
    // The kept layer that leaves out the fewest items, unless a new one would leave out fewer and
    // none was drawn lately (what moves now and then is not drawn into a layer every time).
    Layer* use = nullptr;
    std::size_t useOut = SIZE_MAX;
    for (Layer& l : layers_) {
        if (!l.tex || l.w != W || l.h != H) continue;
        std::size_t out = leftOut(l.keys);
        if (out < useOut) {
            use = &l;
            useOut = out;
        }
    }
    if (!use || (freshOut < useOut && frame_ - lastBuilt_ >= kSettle)) {
        Layer* old = use;
        use = nullptr;
        for (Layer& l : layers_)
            if (&l != old && (!use || l.lastUse < use->lastUse)) use = &l;
        if (!use->tex || use->w != W || use->h != H) {
            if (use->tex) SDL_DestroyTexture(use->tex);
            use->keys.clear();
            use->tex = SDL_CreateTexture(renderer_, format(), SDL_TEXTUREACCESS_TARGET, W, H);
            use->w = W;
            use->h = H;
        }
        SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
        if (!use->tex || SDL_SetRenderTarget(renderer_, use->tex) != 0) {
            use->keys.clear();
            marks_.assign(n, 1);
            run(marks_, Target::ClearScreen);
            drawnItems_ = n;
            return;
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (std::size_t i = 0; i < n; ++i) marks_[i] = fresh_[i] != 0;
        run(marks_, Target::Layer);
        SDL_SetRenderTarget(renderer_, prev);
        use->keys = fresh_;
        lastBuilt_ = frame_;
    }
    use->lastUse = frame_;
    SDL_SetTextureBlendMode(use->tex, SDL_BLENDMODE_NONE);
    SDL_Rect dst{px(box.x0), px(box.y0), W, H};
    SDL_RenderCopy(renderer_, use->tex, nullptr, &dst);
    drawnItems_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        marks_[i] = use->keys[i] == 0;
        drawnItems_ += std::size_t(marks_[i]);
    }
    run(marks_, Target::Screen);
    usedLayer_ = true;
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
