#include "sdl_render.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

namespace {

uint32_t rgbOf(const eng::Color& c) {
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

Uint8 byte(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

int px(float v) { return int(std::lround(v)); }

float luminance(const eng::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Coverage of a disc of radius `radius` at distance `d` from its centre, with an edge `feather` wide.
float coverage(float radius, float d, float feather) {
    if (radius <= 0) return 0;
    return std::clamp((radius + 0.5f - d) / feather, 0.f, 1.f);
}

}  // namespace

Letterbox letterbox(int w, int h) {
    Letterbox b;
    if (w <= 0 || h <= 0) return b;
    b.scale = std::min(float(w) / eng::kScreenW, float(h) / eng::kScreenH);
    b.x0 = std::floor((float(w) - eng::kScreenW * b.scale) / 2);
    b.y0 = std::floor((float(h) - eng::kScreenH * b.scale) / 2);
    return b;
}

eng::Vec2 windowToLogical(float x, float y, int w, int h) {
    Letterbox b = letterbox(w, h);
    return {(x - b.x0) / b.scale, (y - b.y0) / b.scale};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), text_(renderer, fonts) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SceneRenderer::~SceneRenderer() {
    for (auto& [k, s] : shapes_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    for (auto& [k, s] : solids_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    for (Layer& l : layers_)
        if (l.tex) SDL_DestroyTexture(l.tex);
}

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

bool SceneRenderer::own(eng::Node& n, uint64_t& h) const {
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
        mix(l.text); mix(l.color); mix(l.size); mix(l.align); mix(l.valign); mix(l.wrap); mix(l.rich); mix(l.bold); mix(l.enabled);
    }
    mix(n.slider.has_value());
    if (n.slider) { mix(n.slider->value); mix(n.slider->min); mix(n.slider->max); mix(n.slider->fill); }
    mix(&n == pressed);
    mix(n.childCount());
    return true;
}

bool SceneRenderer::collect(eng::Node& n, float alpha, float look) {
    // One item a node, in the order node() visits them: what the node itself draws (its children
    // are items of their own) and what it passes down to them.
    uint64_t h = 14695981039346656037ull;
    if (!own(n, h)) return false;
    items_.push_back(h);
    if (!n.shown) return true;
    float a = alpha * n.alpha, lk = look * n.scale;
    if (a <= 0.002f || lk <= 0.001f) return true;   // node() draws nothing of the subtree
    for (std::size_t i = 0; i < n.childCount(); ++i)
        if (!collect(*n.child(i), a, lk)) return false;
    return true;
}

bool SceneRenderer::subtree(eng::Node& n, float alpha, float look, uint64_t& h) const {
    if (!own(n, h)) return false;
    if (!n.shown) return true;
    float a = alpha * n.alpha, lk = look * n.scale;
    if (a <= 0.002f || lk <= 0.001f) return true;
    for (std::size_t i = 0; i < n.childCount(); ++i)
        if (!subtree(*n.child(i), a, lk, h)) return false;
    return true;
}

uint64_t SceneRenderer::frameKey(eng::Engine& engine, const Letterbox& box, int outW, int outH) const {
    uint64_t h = 14695981039346656037ull;
    Hasher mix{h};
    mix(box.scale); mix(box.x0); mix(box.y0); mix(outW); mix(outH);
    if (!subtree(engine.sceneRoot(), 1, 1, h) || !subtree(engine.persistentRoot(), 1, 1, h)) return 0;
    return h == 0 ? 1 : h;
}

std::size_t SceneRenderer::layered(eng::Node& root, int outW, int outH) {
    // What each node of the scene draws now, in drawing order, up to the first that changes on
    // its own (particles, a text field's caret).
    std::swap(items_, lastItems_);
    items_.clear();
    collect(root, 1, 1);
    if (root.childCount() == 0) return 0;
    eng::Node& back = *root.child(0);
    if (!back.shown || !back.stretch || !back.image || !back.image->enabled || back.image->raycast) return 0;
    if (back.alpha != 1 || back.scale != 1 || byte(back.image->color.a) != 255) return 0;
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
        mix(box_.scale);
        return h;
    };
    uint64_t h = keyOf(count);
    int W = px(eng::kScreenW * box_.scale), H = px(eng::kScreenH * box_.scale);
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
            use->tex = SDL_CreateTexture(renderer_, layerFormat(), SDL_TEXTUREACCESS_TARGET, W, H);
            use->w = W;
            use->h = H;
            use->key = 0;
            if (!use->tex) return 0;
        }
        SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, use->tex) != 0) return 0;
        Letterbox saved = box_;
        std::vector<SDL_Rect> savedClips = std::move(clips_);
        clips_.clear();
        box_.x0 = box_.y0 = 0;
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (base) {
            SDL_SetTextureBlendMode(base->tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, base->tex, nullptr, nullptr);
        } else {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        pushClip({0, 0, W, H});
        item_ = 0;
        skip_ = base ? base->count : 0;
        limit_ = count;
        node(root, 1, 1);
        skip_ = 0;
        limit_ = SIZE_MAX;
        clips_ = std::move(savedClips);
        box_ = saved;
        SDL_SetRenderTarget(renderer_, prev);
        SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
        use->key = h;
        use->count = count;
    }
    use->lastUse = frame_;
    SDL_SetTextureBlendMode(use->tex, SDL_BLENDMODE_NONE);
    SDL_Rect dst{px(box_.x0), px(box_.y0), W, H};
    SDL_RenderCopy(renderer_, use->tex, nullptr, &dst);
    return count;
}

Uint32 SceneRenderer::layerFormat() const {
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

double SceneRenderer::nextBlink() const {
    constexpr double half = 0.53;
    return caretEpoch_ + (std::floor((clock_ - caretEpoch_) / half) + 1) * half;
}

SDL_Texture* SceneRenderer::corner(int radius, int feather, int ring) {
    auto key = std::make_tuple(radius, feather, ring);
    auto it = shapes_.find(key);
    if (it != shapes_.end()) {
        it->second.lastUse = frame_;
        return it->second.tex;
    }
    // A disc (or a ring) of the radius, white, its coverage in the alpha: the four corners of the
    // shape are its quarters, the straight edges stretch its middle row and column.
    int n = 2 * radius;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = nullptr;
    if (s) {
        float f = float(std::max(1, feather));
        for (int y = 0; y < n; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < n; ++x) {
                float dx = float(x) + 0.5f - float(radius), dy = float(y) + 0.5f - float(radius);
                float d = std::sqrt(dx * dx + dy * dy);
                float a = coverage(float(radius), d, f);
                if (ring > 0) a = std::max(0.f, a - coverage(float(radius - ring), d, 1.f));
                row[x] = (uint32_t(std::lround(a * 255)) << 24) | 0xFFFFFFu;
            }
        }
        tex = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        }
    }
    shapes_[key] = Shape{tex, frame_};
    return tex;
}

SDL_Texture* SceneRenderer::solid(uint32_t rgb, int width) {
    auto it = solids_.find(rgb);
    if (it != solids_.end() && it->second.w >= width) {
        it->second.lastUse = frame_;
        return it->second.tex;
    }
    if (it != solids_.end()) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        solids_.erase(it);
    }
    int w = std::max(width, px(eng::kScreenW * box_.scale));
    std::vector<uint32_t> pixels(std::size_t(w) * kSolidRows, 0xFF000000u | rgb);
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, kSolidRows);
    if (tex && SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4) == 0) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    } else if (tex) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    solids_[rgb] = Solid{tex, w, frame_};
    return tex;
}

void SceneRenderer::fill(const SDL_Rect& q, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (q.w <= 0 || q.h <= 0) return;
    if (a != 255 || !software_) {
        SDL_RenderFillRect(renderer_, &q);
        return;
    }
    // With the software renderer, an opaque rectangle is copied a band at a time from a strip of
    // its colour: the same pixels as a fill, which SDL writes several times slower.
    SDL_Rect c = q;
    if (!clips_.empty() && !SDL_IntersectRect(&q, &clips_.back(), &c)) return;
    SDL_Texture* tex = solid((uint32_t(r) << 16) | (uint32_t(g) << 8) | b, c.w);
    if (!tex) {
        SDL_RenderFillRect(renderer_, &q);
        return;
    }
    for (int y = 0; y < c.h; y += kSolidRows) {
        int h = std::min(kSolidRows, c.h - y);
        SDL_Rect src{0, 0, c.w, h}, dst{c.x, c.y + y, c.w, h};
        SDL_RenderCopy(renderer_, tex, &src, &dst);
    }
}

namespace {

// The parts of r that lie outside every rectangle of `hidden`.
std::vector<SDL_Rect> uncovered(const SDL_Rect& r, const std::vector<SDL_Rect>& hidden) {
    std::vector<SDL_Rect> parts{r};
    for (const SDL_Rect& h : hidden) {
        std::vector<SDL_Rect> next;
        for (const SDL_Rect& p : parts) {
            SDL_Rect i;
            if (!SDL_IntersectRect(&p, &h, &i)) {
                next.push_back(p);
                continue;
            }
            if (i.y > p.y) next.push_back({p.x, p.y, p.w, i.y - p.y});
            if (i.y + i.h < p.y + p.h) next.push_back({p.x, i.y + i.h, p.w, p.y + p.h - i.y - i.h});
            if (i.x > p.x) next.push_back({p.x, i.y, i.x - p.x, i.h});
            if (i.x + i.w < p.x + p.w) next.push_back({i.x + i.w, i.y, p.x + p.w - i.x - i.w, i.h});
        }
        parts = std::move(next);
    }
    return parts;
}

}  // namespace

void SceneRenderer::shape(int x0, int y0, int x1, int y1, int radius, eng::Color c, int feather, int ring,
                          const std::vector<SDL_Rect>& hidden) {
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    Uint8 a = byte(c.a);
    if (a == 0) return;
    Uint8 r = byte(c.r), g = byte(c.g), b = byte(c.b);
    int R = std::clamp(radius, 0, std::min(w, h) / 2);
    if (ring > 0 && ring * 2 >= std::min(w, h)) ring = 0;  // a border that fills it all
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (R < 1) {
        std::vector<SDL_Rect> parts;
        if (ring > 0) parts = {{x0, y0, w, ring}, {x0, y1 - ring, w, ring}, {x0, y0 + ring, ring, h - 2 * ring},
                               {x1 - ring, y0 + ring, ring, h - 2 * ring}};
        else parts = {{x0, y0, w, h}};
        for (const SDL_Rect& p : parts)
            for (const SDL_Rect& q : uncovered(p, hidden)) fill(q, r, g, b, a);
        return;
    }
    SDL_Texture* tex = corner(R, feather, ring);
    if (!tex) return;
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    auto copy = [&](SDL_Rect src, SDL_Rect dst) {
        if (dst.w <= 0 || dst.h <= 0) return;
        if (hidden.empty()) {
            SDL_RenderCopy(renderer_, tex, &src, &dst);
            return;
        }
        // A piece is either copied one to one or stretched from one row or column: either way a
        // part of it maps back to a part of the source.
        for (const SDL_Rect& p : uncovered(dst, hidden)) {
            SDL_Rect sp = src;
            if (src.w == dst.w) { sp.x += p.x - dst.x; sp.w = p.w; }
            if (src.h == dst.h) { sp.y += p.y - dst.y; sp.h = p.h; }
            SDL_RenderCopy(renderer_, tex, &sp, &p);
        }
    };
    auto fillPart = [&](SDL_Rect q) {
        if (q.w <= 0 || q.h <= 0) return;
        for (const SDL_Rect& p : uncovered(q, hidden)) fill(p, r, g, b, a);
    };
    // The corners come from the texture; the straight parts are solid, but for the soft rows of a
    // feathered edge, which stretch the texture's middle row or column.
    copy({0, 0, R, R}, {x0, y0, R, R});
    copy({R, 0, R, R}, {x1 - R, y0, R, R});
    copy({0, R, R, R}, {x0, y1 - R, R, R});
    copy({R, R, R, R}, {x1 - R, y1 - R, R, R});
    if (ring > 0) {
        fillPart({x0 + R, y0, w - 2 * R, ring});
        fillPart({x0 + R, y1 - ring, w - 2 * R, ring});
        fillPart({x0, y0 + R, ring, h - 2 * R});
        fillPart({x1 - ring, y0 + R, ring, h - 2 * R});
        return;
    }
    int e = std::clamp(feather - 1, 0, R);
    if (e > 0) {
        copy({R - 1, 0, 1, e}, {x0 + R, y0, w - 2 * R, e});
        copy({R - 1, 2 * R - e, 1, e}, {x0 + R, y1 - e, w - 2 * R, e});
        copy({0, R - 1, e, 1}, {x0, y0 + R, e, h - 2 * R});
        copy({2 * R - e, R - 1, e, 1}, {x1 - e, y0 + R, e, h - 2 * R});
    }
    fillPart({x0 + R, y0 + e, w - 2 * R, h - 2 * e});
    fillPart({x0 + e, y0 + R, R - e, h - 2 * R});
    fillPart({x1 - R, y0 + R, R - e, h - 2 * R});
}

SDL_FRect SceneRenderer::toPixels(const eng::ScreenRect& r) const {
    float s = box_.scale;
    return {box_.x0 + r.x * s, box_.y0 + r.y * s, r.w * s, r.h * s};
}

void SceneRenderer::pushClip(const SDL_Rect& r) {
    SDL_Rect c = r;
    if (!clips_.empty()) {
        if (!SDL_IntersectRect(&clips_.back(), &r, &c)) c = {clips_.back().x, clips_.back().y, 0, 0};
    }
    clips_.push_back(c);
    SDL_RenderSetClipRect(renderer_, &c);
}

void SceneRenderer::popClip() {
    clips_.pop_back();
    if (clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    else SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SceneRenderer::draw(eng::Engine& engine, const Letterbox& box, int outW, int outH, double clock) {
    box_ = box;
    clock_ = clock;
    caretShown_ = false;
    ++frame_;
    text_.nextFrame();
    if (frame_ % 120 == 0) {
        auto prune = [&](auto& cache) {
            for (auto it = cache.begin(); it != cache.end();) {
                if (frame_ - it->second.lastUse > 600) {
                    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
        };
        prune(shapes_);
        prune(solids_);
    }
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Rect screen{px(box.x0), px(box.y0), px(eng::kScreenW * box.scale), px(eng::kScreenH * box.scale)};
    SDL_Rect out{0, 0, outW, outH};
    if (!SDL_IntersectRect(&screen, &out, &screen)) screen = {0, 0, 0, 0};
    // The bars round the screen; the screen itself is cleared only where no still layer covers it.
    auto clear = [&](const SDL_Rect& q) {
        if (q.w <= 0 || q.h <= 0) return;
        SDL_SetRenderDrawColor(renderer_, 0x0C, 0x08, 0x20, 255);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &q);
    };
    clear({0, 0, outW, screen.y});
    clear({0, screen.y + screen.h, outW, outH - screen.y - screen.h});
    clear({0, screen.y, screen.x, screen.h});
    clear({screen.x + screen.w, screen.y, outW - screen.x - screen.w, screen.h});
    pushClip(screen);
    eng::Node& root = engine.sceneRoot();
    bool plainRoot = root.shown && !root.image && !root.label && !root.input && root.particles.empty() &&
                     root.alpha == 1 && root.scale == 1 && !root.clip;
    std::size_t fromLayer = 0;
    if (plainRoot) fromLayer = layered(root, outW, outH);
    else items_.clear();
    if (fromLayer == 0) clear(screen);
    // What the layer holds is skipped; the rest is drawn over it.
    item_ = 0;
    skip_ = fromLayer;
    node(root, 1, 1);
    skip_ = 0;
    node(engine.persistentRoot(), 1, 1);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!caretShown_) caretNode_ = nullptr;
}

void SceneRenderer::node(eng::Node& n, float alpha, float look) {
    // Items (nodes in drawing order, as collect() counts them) below skip_ are already drawn, and
    // none from limit_ on is drawn.
    std::size_t index = item_++;
    if (index >= limit_) return;
    if (!n.shown) return;
    float a = alpha * n.alpha;
    float lk = look * n.scale;
    if (a <= 0.002f || lk <= 0.001f) return;
    SDL_FRect r = toPixels(n.screenRect());
    if (index >= skip_) {
        if (n.image && n.image->enabled) image(n, r, a, lk);
        if (n.label) {
            bool bare = !n.image;   // without an image, the effects belong to the letters
            const eng::Effect* outline = bare && n.outline && n.outline->enabled ? &*n.outline : nullptr;
            const eng::Effect* shadow = bare && n.shadow && n.shadow->enabled ? &*n.shadow : nullptr;
            label(*n.label, r, a, lk, outline, shadow);
        }
        if (n.input) field(n, r, a, lk);
        if (!n.particles.empty()) particles(n, r, a, lk);
    }
    if (n.childCount() == 0) return;
    if (n.clip) pushClip({px(r.x), px(r.y), px(r.x + r.w) - px(r.x), px(r.y + r.h) - px(r.y)});
    for (std::size_t i = 0; i < n.childCount(); ++i) node(*n.child(i), a, lk);
    if (n.clip) popClip();
}

void SceneRenderer::image(eng::Node& n, const SDL_FRect& r, float a, float lk) {
    const eng::Image& im = *n.image;
    float s = box_.scale * lk;
    int x0 = px(r.x), y0 = px(r.y), x1 = px(r.x + r.w), y1 = px(r.y + r.h);
    int rad = px(im.radius * s);
    int ow = n.outline && n.outline->enabled && n.outline->width > 0 ? std::max(1, px(n.outline->width * s)) : 0;
    eng::Color fill = im.color;
    if (&n == pressed) fill = {fill.r * 0.86f, fill.g * 0.86f, fill.b * 0.86f, fill.a};
    fill.a *= a;
    if (n.shadow && n.shadow->enabled) {
        const eng::Effect& sh = *n.shadow;
        int dx = px(sh.offset.x * s), dy = px(-sh.offset.y * s);
        int soft = std::max(1, px(4 * s));
        eng::Color c = sh.color;
        c.a *= a;
        // What the opaque image will cover of its shadow is not drawn. While a panel fades, the
        // image is still taken as covering it, so the fading card does not show its own shadow
        // through itself (as if the panel faded as one picture).
        std::vector<SDL_Rect> hidden;
        if (byte(im.color.a) == 255) {
            int cr = std::min(rad, std::min(x1 - x0, y1 - y0) / 2);
            int q = std::max(0, int(float(cr) * 0.7071f) - 1);   // a square inside each rounded corner
            hidden = {{x0 + cr, y0, x1 - x0 - 2 * cr, y1 - y0}, {x0, y0 + cr, x1 - x0, y1 - y0 - 2 * cr},
                      {x0 + cr - q, y0 + cr - q, q, q}, {x1 - cr, y0 + cr - q, q, q},
                      {x0 + cr - q, y1 - cr, q, q}, {x1 - cr, y1 - cr, q, q}};
        }
        shape(x0 - ow + dx, y0 - ow + dy, x1 + ow + dx, y1 + ow + dy, rad + ow + soft / 2, c, soft, 0, hidden);
    }
    if (ow > 0) {
        eng::Color c = n.outline->color;
        c.a *= a;
        shape(x0 - ow, y0 - ow, x1 + ow, y1 + ow, rad + ow, c, 1, ow);
    }
    shape(x0, y0, x1, y1, rad, fill);
    if (n.slider) {
        const eng::Slider& sl = *n.slider;
        float range = sl.max - sl.min;
        float f = range != 0 ? std::clamp((sl.value - sl.min) / range, 0.f, 1.f) : 0.f;
        int inset = std::max(1, px(4 * s));
        int fx1 = x0 + inset + px(float(x1 - x0 - 2 * inset) * f);
        eng::Color c = sl.fill;
        c.a *= a;
        if (f > 0) shape(x0 + inset, y0 + inset, fx1, y1 - inset, std::max(0, rad - inset), c);
    }
}

void SceneRenderer::label(const eng::Label& l, const SDL_FRect& r, float a, float lk, const eng::Effect* outline,
                          const eng::Effect* shadow) {
    if (!l.enabled || l.text.empty()) return;
    float s = box_.scale;
    TextStyle st;
    st.text = l.text;
    st.px = std::max(1, px(l.size * s));
    st.bold = l.bold;
    st.rich = l.rich;
    st.rgb = rgbOf(l.color);
    // Laid out at rest; the look's scale only stretches the finished texture.
    st.wrapWidth = l.wrap ? std::max(1, px(r.w / lk)) : 0;
    st.align = l.align;
    if (outline && outline->width > 0) {
        st.outlinePx = std::max(1, px(outline->width * s));
        st.outlineRgb = rgbOf(outline->color);
    }
    const TextCache::Entry* e = text_.get(st);
    if (!e) return;
    float o = float(st.outlinePx) * lk;
    float tw = float(e->w) * lk - 2 * o, th = float(e->h) * lk - 2 * o;
    float x = l.align == eng::Align::Left ? r.x : l.align == eng::Align::Center ? r.x + (r.w - tw) / 2 : r.x + r.w - tw;
    float y = l.valign == eng::VAlign::Top ? r.y : l.valign == eng::VAlign::Middle ? r.y + (r.h - th) / 2 : r.y + r.h - th;
    SDL_FRect dst{x - o, y - o, float(e->w) * lk, float(e->h) * lk};
    if (lk == 1) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    if (shadow) {
        SDL_FRect sd = dst;
        sd.x += std::round(shadow->offset.x * s * lk);
        sd.y += std::round(-shadow->offset.y * s * lk);
        SDL_SetTextureColorMod(e->texture, byte(shadow->color.r), byte(shadow->color.g), byte(shadow->color.b));
        SDL_SetTextureAlphaMod(e->texture, byte(shadow->color.a * l.color.a * a));
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &sd);
    }
    SDL_SetTextureColorMod(e->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(e->texture, byte(l.color.a * a));
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void SceneRenderer::field(eng::Node& n, const SDL_FRect& r, float a, float lk) {
    const eng::InputField& in = *n.input;
    float s = box_.scale * lk;
    bool dark = n.image && n.image->color.a > 0.3f && luminance(n.image->color) < 0.5f;
    uint32_t rgb = dark ? 0xFFFFFF : 0x2B2250;
    bool focused = in.focused;
    if (focused) {
        caretShown_ = true;
        if (&n != caretNode_ || in.text != caretText_) {
            caretNode_ = &n;
            caretText_ = in.text;
            caretEpoch_ = clock_;
        }
    }
    bool empty = in.text.empty();
    // A focused empty field shows only its caret.
    const std::string& shown = empty ? (focused ? std::string() : in.placeholder) : in.text;
    float logicalH = r.h / s;
    float size = std::min(40.f, logicalH * 0.42f);
    float pad = 22 * s;
    float tw = 0, th = size * s;
    float x = r.x + r.w / 2;
    if (!shown.empty()) {
        TextStyle st;
        st.text = shown;
        st.px = std::max(1, px(size * box_.scale));
        st.bold = !empty;
        st.rgb = rgb;
        st.align = eng::Align::Left;
        if (const TextCache::Entry* e = text_.get(st)) {
            tw = float(e->w) * lk;
            th = float(e->h) * lk;
            float avail = r.w - 2 * pad;
            bool overflow = tw > avail;
            x = overflow ? r.x + r.w - pad - tw : r.x + (r.w - tw) / 2;
            SDL_FRect dst{std::round(x), std::round(r.y + (r.h - th) / 2), tw, th};
            if (overflow) pushClip({px(r.x + pad), px(r.y), px(avail), px(r.h)});
            SDL_SetTextureColorMod(e->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(e->texture, byte(a * (empty ? 0.5f : 1.f)));
            SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
            if (overflow) popClip();
        }
    }
    if (focused && std::fmod(clock_ - caretEpoch_, 1.06) < 0.53) {
        float cx = empty ? r.x + r.w / 2 : std::min(x + tw + 3 * s, r.x + r.w - pad / 2);
        float ch = size * 1.15f * s;
        eng::Color c = eng::Color::hex(rgb);
        c.a = a;
        int w = std::max(2, px(3 * s));
        shape(px(cx), px(r.y + (r.h - ch) / 2), px(cx) + w, px(r.y + (r.h + ch) / 2), 0, c);
    }
}

void SceneRenderer::particles(const eng::Node& n, const SDL_FRect& r, float a, float lk) {
    float s = box_.scale * lk;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(n.particles.size() * 4);
    idx.reserve(n.particles.size() * 6);
    for (const auto& p : n.particles) {
        float cx = r.x + p.p.x * s, cy = r.y + p.p.y * s;
        float hw = p.w * s / 2, hh = p.h * s / 2;
        float c = std::cos(p.angle), sn = std::sin(p.angle);
        SDL_Color col{byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * a)};
        int base = int(v.size());
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        for (auto& k : corners)
            v.push_back({{cx + k[0] * c - k[1] * sn, cy + k[0] * sn + k[1] * c}, col, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
    if (!v.empty())
        SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

}  // namespace app
