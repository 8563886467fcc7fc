#include "sdl_shapes.hpp"

namespace app {

namespace {

// Coverage of a disc of radius `radius` at distance `d` from its centre, with an edge `feather` wide.
float coverage(float radius, float d, float feather) {
    if (radius <= 0) return 0;
    return std::clamp((radius + 0.5f - d) / feather, 0.f, 1.f);
}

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

Shapes::Shapes(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Shapes::~Shapes() {
    if (white_) SDL_DestroyTexture(white_);
    for (auto& [k, c] : corners_) c.destroy();
    for (auto& [k, s] : solids_)
        if (s.tex) SDL_DestroyTexture(s.tex);
}

void Shapes::nextFrame(int screenW) {
    ++frame_;
    screenW_ = screenW;
    if (frame_ % 120 == 0) {
        auto prune = [&](auto& cache) {
            for (auto it = cache.begin(); it != cache.end();) {
                if (frame_ - it->second.lastUse > 600) {
                    it->second.destroy();
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
        };
        prune(corners_);
        prune(solids_);
    }
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// A disc (or a ring) of the radius, 2 * radius pixels square, in the colour, its coverage in the
// alpha.
std::vector<uint32_t> disc(int radius, int feather, int ring, uint32_t argb) {
    int n = 2 * radius;
    std::vector<uint32_t> px(std::size_t(n) * std::size_t(n));
    float f = float(std::max(1, feather));
    uint32_t alpha = argb >> 24, rgb = argb & 0xFFFFFFu;
    // The coverage is worked out only near the edges (and the ring's inner edge): inside and
    // outside them it is whole or none. The bounds are squared distances, with room to spare.
    struct Edge { float in = -1, out = -1; };   // covered below `in`, uncovered above `out` (squared)
    auto edge = [](float r, float soft) {
        Edge e;
        if (r <= 0) return e;
        float in = r + 0.5f - soft - 0.01f, out = r + 0.5f + 0.01f;
        e.in = in > 0 ? in * in : -1;
        e.out = out * out;
        return e;
    };
    Edge outer = edge(float(radius), f), inner = ring > 0 ? edge(float(radius - ring), 1.f) : Edge{};
    bool hasInner = ring > 0 && radius - ring > 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = float(x) + 0.5f - float(radius), dy = float(y) + 0.5f - float(radius);
            float d2 = dx * dx + dy * dy;
            float a;
            if (d2 >= outer.out) {
                a = 0;
            } else if (d2 < outer.in && (!hasInner || d2 >= inner.out)) {
                a = 1;
            } else if (d2 < outer.in && hasInner && d2 < inner.in) {
                a = 0;
            } else {
                float d = std::sqrt(d2);
                a = coverage(float(radius), d, f);
                if (ring > 0) a = std::max(0.f, a - coverage(float(radius - ring), d, 1.f));
            }
            uint32_t cov = a == 0 ? 0 : a == 1 ? 255 : uint32_t(std::lround(a * 255));
            px[std::size_t(y) * std::size_t(n) + std::size_t(x)] = ((cov * alpha / 255) << 24) | rgb;
        }
    return px;
}

}  // namespace

Shapes::Corner* Shapes::corner(int radius, int feather, int ring, uint32_t argb) {
    auto key = std::make_tuple(radius, feather, ring, argb);
    auto it = corners_.find(key);
    if (it != corners_.end()) {
        it->second.lastUse = frame_;
        return it->second.tex ? &it->second : nullptr;
    }
    // The four corners of the shape are the disc's quarters.
    Corner& c = corners_[key];
    c.radius = radius;
    c.feather = feather;
    c.ring = ring;
    c.argb = argb;
    c.lastUse = frame_;
    int n = 2 * radius;
    std::vector<uint32_t> px = disc(radius, feather, ring, argb);
    c.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    if (c.tex && SDL_UpdateTexture(c.tex, nullptr, px.data(), n * 4) == 0) {
        SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
    } else if (c.tex) {
        SDL_DestroyTexture(c.tex);
        c.tex = nullptr;
    }
    return c.tex ? &c : nullptr;
}

SDL_Texture* Shapes::edges(Corner& c, int e, int length, bool vertical) {
    // The soft rows of a feathered edge, `length` long: the top edge's e rows, then the bottom
    // edge's, each a pixel of the disc's middle column repeated (for the left and right edges,
    // columns from its middle row). Copied one to one, they need no stretching.
    SDL_Texture*& tex = vertical ? c.cols : c.rows;
    int& have = vertical ? c.colsLength : c.rowsLength;
    if (tex && have >= length) return tex;
    if (tex) SDL_DestroyTexture(tex);
    have = std::max(length, 2 * screenW_);
    int R = c.radius, n = 2 * R;
    std::vector<uint32_t> d = disc(R, c.feather, c.ring, c.argb);
    auto at = [&](int x, int y) { return d[std::size_t(y) * std::size_t(n) + std::size_t(x)]; };
    std::size_t len = std::size_t(have), span = std::size_t(2 * e);
    std::vector<uint32_t> px(len * span);
    for (std::size_t k = 0; k < span; ++k) {
        int m = k < std::size_t(e) ? int(k) : n - 2 * e + int(k);   // the disc's row (column) of this edge row
        uint32_t v = vertical ? at(m, R - 1) : at(R - 1, m);
        for (std::size_t i = 0; i < len; ++i) {
            if (vertical) px[i * span + k] = v;
            else px[k * len + i] = v;
        }
    }
    int w = vertical ? int(span) : have, h = vertical ? have : int(span);
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex && SDL_UpdateTexture(tex, nullptr, px.data(), w * 4) == 0) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else if (tex) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    return tex;
}

SDL_Texture* Shapes::solid(uint32_t rgb, int width) {
    auto it = solids_.find(rgb);
    if (it != solids_.end() && it->second.w >= width) {
        it->second.lastUse = frame_;
        return it->second.tex;
    }
    if (it != solids_.end()) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        solids_.erase(it);
    }
    int w = std::max(width, screenW_);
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

void Shapes::fill(const SDL_Rect& q, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (q.w <= 0 || q.h <= 0) return;
    if (!software_) {
        // Other renderers copy a white pixel, tinted: every shape is then drawn one way (textured,
        // blended), and the driver prepares one pipeline before the first frame, not three (with
        // Mesa's software GL, 7 ms less from the start to the first frame).
        if (!white_) {
            white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
            uint32_t px = 0xFFFFFFFFu;
            if (white_ && SDL_UpdateTexture(white_, nullptr, &px, 4) == 0) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        }
        if (white_) {
            SDL_SetTextureColorMod(white_, r, g, b);
            SDL_SetTextureAlphaMod(white_, a);
            SDL_RenderCopy(renderer_, white_, nullptr, &q);
        } else {
            SDL_RenderFillRect(renderer_, &q);
        }
        return;
    }
    if (a != 255) {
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

void Shapes::shape(int x0, int y0, int x1, int y1, int radius, eng::Color c, int feather, int ring,
                          const std::vector<SDL_Rect>& hidden) {
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    Uint8 a = colorByte(c.a);
    if (a == 0) return;
    if (!addExtent(SDL_Rect{x0, y0, w, h}) || measuring) return;   // nothing of it inside the clip
    Uint8 r = colorByte(c.r), g = colorByte(c.g), b = colorByte(c.b);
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
    // With the software renderer the colour is in the corner's pixels; other renderers tint a
    // white one for free.
    uint32_t argb = software_ ? (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b : 0xFFFFFFFFu;
    Corner* corner = this->corner(R, feather, ring, argb);
    if (!corner) return;
    auto copy = [&](SDL_Texture* tex, SDL_Rect src, SDL_Rect dst) {
        if (!tex || dst.w <= 0 || dst.h <= 0) return;
        if (!software_) {
            SDL_SetTextureColorMod(tex, r, g, b);
            SDL_SetTextureAlphaMod(tex, a);
        }
        if (hidden.empty()) {
            SDL_RenderCopy(renderer_, tex, &src, &dst);
            return;
        }
        // Every piece is copied one to one: a part of it is the same part of the source.
        for (const SDL_Rect& p : uncovered(dst, hidden)) {
            SDL_Rect sp{src.x + p.x - dst.x, src.y + p.y - dst.y, p.w, p.h};
            SDL_RenderCopy(renderer_, tex, &sp, &p);
        }
    };
    auto fillPart = [&](SDL_Rect q) {
        if (q.w <= 0 || q.h <= 0) return;
        for (const SDL_Rect& p : uncovered(q, hidden)) fill(p, r, g, b, a);
    };
    // The corners come from the disc; the straight parts are solid, but for the soft rows of a
    // feathered edge.
    SDL_Texture* tex = corner->tex;
    copy(tex, {0, 0, R, R}, {x0, y0, R, R});
    copy(tex, {R, 0, R, R}, {x1 - R, y0, R, R});
    copy(tex, {0, R, R, R}, {x0, y1 - R, R, R});
    copy(tex, {R, R, R, R}, {x1 - R, y1 - R, R, R});
    if (ring > 0) {
        fillPart({x0 + R, y0, w - 2 * R, ring});
        fillPart({x0 + R, y1 - ring, w - 2 * R, ring});
        fillPart({x0, y0 + R, ring, h - 2 * R});
        fillPart({x1 - ring, y0 + R, ring, h - 2 * R});
        return;
    }
    int e = std::clamp(feather - 1, 0, R);
    if (e > 0 && w > 2 * R) {
        SDL_Texture* rows = edges(*corner, e, w - 2 * R, false);
        copy(rows, {0, 0, w - 2 * R, e}, {x0 + R, y0, w - 2 * R, e});
        copy(rows, {0, e, w - 2 * R, e}, {x0 + R, y1 - e, w - 2 * R, e});
    }
    if (e > 0 && h > 2 * R) {
        SDL_Texture* cols = edges(*corner, e, h - 2 * R, true);
        copy(cols, {0, 0, e, h - 2 * R}, {x0, y0 + R, e, h - 2 * R});
        copy(cols, {e, 0, e, h - 2 * R}, {x1 - e, y0 + R, e, h - 2 * R});
    }
    fillPart({x0 + R, y0 + e, w - 2 * R, h - 2 * e});
    fillPart({x0 + e, y0 + R, R - e, h - 2 * R});
    fillPart({x1 - R, y0 + R, R - e, h - 2 * R});
}

void Shapes::pushClip(const SDL_Rect& r) {
    SDL_Rect c = r;
    if (!clips_.empty()) {
        if (!SDL_IntersectRect(&clips_.back(), &r, &c)) c = {clips_.back().x, clips_.back().y, 0, 0};
    }
    clips_.push_back(c);
    SDL_RenderSetClipRect(renderer_, &c);
}

void Shapes::popClip() {
    clips_.pop_back();
    applyClip();
}

std::vector<SDL_Rect> Shapes::takeClips() {
    std::vector<SDL_Rect> taken = std::move(clips_);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    return taken;
}

void Shapes::restoreClips(std::vector<SDL_Rect> clips) {
    clips_ = std::move(clips);
    applyClip();
}

bool Shapes::addExtent(const SDL_Rect& r) {
    SDL_Rect c = r;
    if (!clips_.empty() && !SDL_IntersectRect(&r, &clips_.back(), &c)) return false;
    if (c.w <= 0 || c.h <= 0) return false;
    c.x -= origin.x;
    c.y -= origin.y;
    if (extent_.w <= 0 || extent_.h <= 0) extent_ = c;
    else SDL_UnionRect(&extent_, &c, &extent_);
    return true;
}

bool Shapes::addExtent(const SDL_FRect& r) {
    int x0 = int(std::floor(r.x)) - 1, y0 = int(std::floor(r.y)) - 1;
    int x1 = int(std::ceil(r.x + r.w)) + 1, y1 = int(std::ceil(r.y + r.h)) + 1;
    return addExtent(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
}

void Shapes::applyClip() { SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back()); }

}  // namespace app
