/*
 * Draws rounded rectangles and borders, of any size and colour, from a few cached textures, and
 * keeps the stack of clip rectangles that cuts them. A shape is split into corner pieces, copied
 * from a white disc or ring that is tinted for each use, and straight parts that go to the fill.
 * The fill either calls SDL's own or copies from a strip of the colour, and it reads the top of
 * the clip stack. Both caches stamp their entries with the frame counter, so the per-frame call
 * must come before a frame's drawing: it ages the caches, sets the strip width and empties the
 * clips.
 */
#include "sdl_shapes.hpp"

namespace app {

namespace {

// Coverage of a disc of radius `radius` at distance `d` from its centre, with an edge `feather` wide.
float coverage(float radius, float d, float feather) {
    if (radius <= 0) return 0;
    // The edge ends half a pixel outside the radius and fades inwards. With radius 10 and feather
    // 1, a distance of 9.5 gives 1, 10 gives 0.5 and 10.5 gives 0; with feather 4, full coverage
    // is reached only at 6.5.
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
            // What is left of p is cut into full-width bands above and below the overlap and short
            // pieces beside it. They never overlap, so a translucent colour blends once per pixel.
            // A 10 x 10 part at 0,0 with {2, 3, 4, 5} hidden leaves {0, 0, 10, 3}, {0, 8, 10, 2},
            // {0, 3, 2, 5} and {6, 3, 4, 5}.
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
    // If the query fails, the renderer counts as not software and plain fills are used.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Must run while the renderer still exists, since SDL frees a renderer's textures along with it.
Shapes::~Shapes() {
    for (auto& [k, s] : corners_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    for (auto& [k, s] : solids_)
        if (s.tex) SDL_DestroyTexture(s.tex);
}

void Shapes::nextFrame(int screenW) {
    ++frame_;
    screenW_ = screenW;
    if (frame_ % 120 == 0) {
        auto prune = [&](auto& cache) {
            for (auto it = cache.begin(); it != cache.end();) {
                // Checked on every 120th frame only, so an unused texture goes when it is between
                // 601 and 720 frames old.
                if (frame_ - it->second.lastUse > 600) {
                    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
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

SDL_Texture* Shapes::corner(int radius, int feather, int ring) {
    // Colour is not in the key: the texture is white and shape() tints it before copying.
    auto key = std::make_tuple(radius, feather, ring);
    auto it = corners_.find(key);
    if (it != corners_.end()) {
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
                // Taking away an inner disc leaves the ring. For radius 10 and ring 3, a distance
                // of 8.5 keeps 1 - 0, while 5 gives 1 - 1 = 0. A ring as wide as the radius takes
                // nothing away.
                if (ring > 0) a = std::max(0.f, a - coverage(float(radius - ring), d, 1.f));
                row[x] = (uint32_t(std::lround(a * 255)) << 24) | 0xFFFFFFu;
            }
        }
        tex = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            // Nearest sampling keeps a stretched single row or column from mixing with its
            // neighbours.
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        }
    }
    corners_[key] = Corner{tex, frame_};
    return tex;
}

SDL_Texture* Shapes::solid(uint32_t rgb, int width) {
    auto it = solids_.find(rgb);
    if (it != solids_.end() && it->second.w >= width) {
        it->second.lastUse = frame_;
        return it->second.tex;
    }
    // There is one strip per colour, so a wider request replaces the narrower one, and a pointer
    // returned earlier for that colour is then dead.
    if (it != solids_.end()) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        solids_.erase(it);
    }
    // At least as wide as the screen, so that growing requests for one colour seldom rebuild the
    // strip.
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
    // This path draws with the colour and blend mode already set on the renderer; r, g and b
    // matter only for the strip.
    if (a != 255 || !software_) {
        SDL_RenderFillRect(renderer_, &q);
        return;
    }
    // With the software renderer, an opaque rectangle is copied a band at a time from a strip of
    // its colour: the same pixels as a fill, which SDL writes several times slower.
    SDL_Rect c = q;
    // Clipping first bounds the strip's width and the number of bands by what can be seen.
    if (!clips_.empty() && !SDL_IntersectRect(&q, &clips_.back(), &c)) return;
    SDL_Texture* tex = solid((uint32_t(r) << 16) | (uint32_t(g) << 8) | b, c.w);
    if (!tex) {
        SDL_RenderFillRect(renderer_, &q);
        return;
    }
    // A height of 40 is copied as bands of 16, 16 and 8 rows.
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
    Uint8 r = colorByte(c.r), g = colorByte(c.g), b = colorByte(c.b);
    // Opposite corners must not overlap: a 30 x 10 rectangle asked for radius 8 gets 5.
    int R = std::clamp(radius, 0, std::min(w, h) / 2);
    if (ring > 0 && ring * 2 >= std::min(w, h)) ring = 0;  // a border that fills it all
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (R < 1) {
        std::vector<SDL_Rect> parts;
        // The side strips stop short of the top and bottom ones, so a translucent border is not
        // blended twice where they meet.
        if (ring > 0) parts = {{x0, y0, w, ring}, {x0, y1 - ring, w, ring}, {x0, y0 + ring, ring, h - 2 * ring},
                               {x1 - ring, y0 + ring, ring, h - 2 * ring}};
        else parts = {{x0, y0, w, h}};
        for (const SDL_Rect& p : parts)
            for (const SDL_Rect& q : uncovered(p, hidden)) fill(q, r, g, b, a);
        return;
    }
    SDL_Texture* tex = corner(R, feather, ring);
    if (!tex) return;
    // The texture is shared by all shapes of this radius, so the tint and alpha left by the last
    // one must be replaced.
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
            // Equal sizes mean a one to one copy, so the source moves with the part. A stretched
            // side keeps its single source row or column whole.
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
    // Near the middle column, row y has a coverage of about (y + 1) / feather: for feather 4 that
    // is 0.25, 0.5, 0.75, then 1. So feather - 1 rows are soft, and none for feather 1.
    int e = std::clamp(feather - 1, 0, R);
    if (e > 0) {
        copy({R - 1, 0, 1, e}, {x0 + R, y0, w - 2 * R, e});
        copy({R - 1, 2 * R - e, 1, e}, {x0 + R, y1 - e, w - 2 * R, e});
        copy({0, R - 1, e, 1}, {x0, y0 + R, e, h - 2 * R});
        copy({2 * R - e, R - 1, e, 1}, {x1 - e, y0 + R, e, h - 2 * R});
    }
    // The middle block and two side blocks fill what the corners and soft strips leave. With w =
    // 40, h = 30, R = 8 and e = 3 they are 24 x 24, and 5 x 14 on each side.
    fillPart({x0 + R, y0 + e, w - 2 * R, h - 2 * e});
    fillPart({x0 + e, y0 + R, R - e, h - 2 * R});
    fillPart({x1 - R, y0 + R, R - e, h - 2 * R});
}

void Shapes::pushClip(const SDL_Rect& r) {
    SDL_Rect c = r;
    if (!clips_.empty()) {
        // A clip outside its parent becomes an empty one and is still pushed, so that each push
        // keeps its matching popClip().
        if (!SDL_IntersectRect(&clips_.back(), &r, &c)) c = {clips_.back().x, clips_.back().y, 0, 0};
    }
    clips_.push_back(c);
    SDL_RenderSetClipRect(renderer_, &c);
}

void Shapes::popClip() {
    clips_.pop_back();
    applyClip();
}

// Lifts all clipping and hands the stack to the caller, who gives it back through restoreClips();
// clips pushed in between are dropped then.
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

// The top entry is already cut to those below it, so it alone is enough.
void Shapes::applyClip() { SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back()); }

}  // namespace app
