/*
 * Turns styled text into SDL textures. A request goes from the style's key to a cache lookup and,
 * on a miss, through parsing into coloured runs, wrapping, measuring and blending each piece onto
 * one ARGB surface. Measuring and drawing share the same font objects, whose size and outline are
 * changeable state, so the size must be selected through Fonts before a width is taken. Entries
 * age by a frame counter that the owner has to advance; fitted one-line styles sit in a second map
 * with its own size limit.
 */
#include "sdl_text.hpp"

#include <algorithm>
#include <iterator>


namespace app {

namespace {

// SDL_RWFromConstMem does not copy, so the string must stay alive and unchanged as long as the
// font. The 1 hands the stream to SDL_ttf, which closes it with the font.
TTF_Font* openFont(const std::string& data) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    if (!rw) return nullptr;
    TTF_Font* f = TTF_OpenFontRW(rw, 1, 32);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return f;
}

// Draws src over dst at (dx, dy); both ARGB8888 with straight alpha.
void blendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    // A null source, as from a failed render, draws nothing, so callers pass the result on
    // unchecked.
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    for (int y = 0; y < src->h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            uint32_t sp = s[x];
            uint32_t sa = sp >> 24;
            if (sa == 0) continue;
            uint32_t dp = d[tx];
            uint32_t da = dp >> 24;
            if (sa == 255 || da == 0) {
                d[tx] = sp;
                continue;
            }
            // With sa 128 over da 255, keep is 127 and oa 255; a channel of 200 over 100 gives
            // (200 * 128 + 100 * 127) / 255 = 150. The division by oa keeps the result in straight
            // alpha.
            uint32_t keep = da * (255 - sa) / 255;   // what shows of dst, 0..255
            uint32_t oa = sa + keep;
            auto mix = [&](int shift) {
                uint32_t sc = (sp >> shift) & 0xff, dc = (dp >> shift) & 0xff;
                return ((sc * sa + dc * keep) / oa) << shift;
            };
            d[tx] = (oa << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

SDL_Color toColor(uint32_t rgb) {
    return SDL_Color{Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255};
}

// The width is that at the size the font is set to at this moment; a failed measurement counts as
// 0.
int measure(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

// Both pointers may name one font, which must be closed only once. The fonts close here, before
// the strings they read from are destroyed.
Fonts::~Fonts() {
    if (bold_ && bold_ != regular_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
}

bool Fonts::load(const eng::AssetReader& assets, const std::string& dir, std::string& error) {
    std::string regular = dir + "/fonts/DejaVuSans.ttf", why;
    if (!assets.read(regular, regularData_, why)) {
        error = "cannot read the font " + regular + ": " + why;
        return false;
    }
    if (!(regular_ = openFont(regularData_))) {
        error = "cannot read the font " + regular + ": " + TTF_GetError();
        return false;
    }
    if (assets.read(dir + "/fonts/DejaVuSans-Bold.ttf", boldData_, why)) bold_ = openFont(boldData_);
    if (!bold_) bold_ = regular_;
    return true;
}

// The pointer is shared: a later call for the same face with another size or outline changes what
// an earlier result draws.
TTF_Font* Fonts::get(bool bold, int px, int outlinePx) {
    TTF_Font* f = bold ? bold_ : regular_;
    if (!f) return nullptr;
    // Changing the size or the outline empties the font's glyph cache: only when it changes.
    int& cur = px_[f == regular_ ? 0 : 1];
    if (cur != px) {
        TTF_SetFontSize(f, std::max(1, px));
        cur = px;
    }
    if (TTF_GetFontOutline(f) != outlinePx) TTF_SetFontOutline(f, std::max(0, outlinePx));
    return f;
}

// A field that changes the pixels must be added here, or two different looks share one texture.
// The text comes last so that a '|' inside it cannot be mistaken for a separator.
std::string TextStyle::key() const {
    std::string k;
    k.reserve(text.size() + 48);
    k += std::to_string(px);
    k += bold ? 'b' : 'r';
    k += rich ? 'R' : 'P';
    k += std::to_string(rgb) + "|" + std::to_string(wrapWidth) + "|" + std::to_string(int(align)) + "|" +
         std::to_string(outlinePx) + "|" + std::to_string(outlineRgb) + "|";
    k += text;
    return k;
}

TextCache::TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextCache::~TextCache() { clear(); }

// The pointers are not reset, so the entry has to be dropped from the map right after.
void TextCache::Entry::destroy() {
    if (texture) SDL_DestroyTexture(texture);
    if (fadedTexture) SDL_DestroyTexture(fadedTexture);
    if (pixels) SDL_FreeSurface(pixels);
}

void TextCache::clear() {
    for (auto& [k, e] : entries_) e.destroy();
    entries_.clear();
    fits_.clear();
}

// There is one faded copy per entry, so asking for another alpha overwrites the texture returned
// before.
SDL_Texture* TextCache::faded(const Entry& e, Uint8 alpha) {
    if (!e.pixels) return nullptr;
    if (e.fadedTexture && e.fadedAlpha == alpha) return e.fadedTexture;
    if (!e.fadedTexture) {
        e.fadedTexture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, e.w, e.h);
        if (!e.fadedTexture) return nullptr;
        SDL_SetTextureBlendMode(e.fadedTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.fadedTexture, SDL_ScaleModeLinear);
    }
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(e.fadedTexture, nullptr, &out, &pitch) != 0) return nullptr;
    for (int y = 0; y < e.h; ++y) {
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(e.pixels->pixels) + y * e.pixels->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch);
        // Only alpha is scaled, as the colour is not premultiplied: 200 at alpha 128 becomes 100.
        for (int x = 0; x < e.w; ++x) d[x] = ((s[x] >> 24) * alpha / 255) << 24 | (s[x] & 0xFFFFFFu);
    }
    SDL_UnlockTexture(e.fadedTexture);
    e.fadedAlpha = alpha;
    return e.fadedTexture;
}

void TextCache::nextFrame(uint64_t maxAge) {
    ++frame_;
    // The sweep runs every 120 frames, so an entry can outlive maxAge: with 600, one last used at
    // frame 10 survives the sweep at 600 (age 590) and goes at 720.
    if (frame_ % 120 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUse > maxAge) {
            it->second.destroy();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// A failed rasterisation is stored too, with a null texture, so it is not tried again on every
// frame. The returned pointer survives later insertions, but not the entry's removal by nextFrame
// or clear.
const TextCache::Entry* TextCache::get(const TextStyle& style) {
    if (style.text.empty() || !fonts_.ok()) return nullptr;
    std::string k = style.key();
    auto it = entries_.find(k);
    if (it == entries_.end()) {
        Entry e;
        if (SDL_Surface* s = rasterise(style)) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.w = s->w;
            e.h = s->h;
            // The entry takes over the surface here and frees it in destroy; otherwise it is no
            // longer needed once the texture exists.
            if (software_ && s->format->format == SDL_PIXELFORMAT_ARGB8888) e.pixels = s;
            else SDL_FreeSurface(s);
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
            }
        }
        ++rasterised_;
        it = entries_.emplace(std::move(k), e).first;
    }
    it->second.lastUse = frame_;
    return it->second.texture ? &it->second : nullptr;
}

std::vector<std::pair<std::size_t, std::size_t>> TextCache::wrap(TTF_Font* font, const std::string& text, int width) {
    return eng::text::wrap(text, width, [font](const std::string& piece) { return double(measure(font, piece)); });
}

SDL_Surface* TextCache::rasterise(const TextStyle& st) {
    TTF_Font* font = fonts_.get(st.bold, st.px, 0);
    if (!font) return nullptr;
    std::vector<TextRun> runs = st.rich ? parseRich(st.text, st.rgb) : std::vector<TextRun>{{st.text, st.rgb}};
    std::string plain;
    std::vector<std::pair<std::size_t, uint32_t>> colourAt;   // run start -> colour
    for (auto& r : runs) {
        // Offsets count bytes in the joined text: runs "ab" and "cde" start at 0 and 2.
        colourAt.emplace_back(plain.size(), r.rgb);
        plain += r.text;
    }
    if (plain.empty()) return nullptr;
    auto lines = wrap(font, plain, st.wrapWidth);
    int skip = TTF_FontLineSkip(font);
    int o = std::max(0, st.outlinePx);

    // The pieces of each line (a piece is one colour), with their x offsets.
    struct Piece { std::string text; uint32_t rgb; int x, y; };
    std::vector<Piece> pieces;
    std::vector<int> lineW;
    int maxW = 0;
    for (auto& [a, b] : lines) {
        int w = measure(font, plain.substr(a, b - a));
        lineW.push_back(w);
        maxW = std::max(maxW, w);
    }
    float alignF = st.align == eng::Align::Left ? 0.f : st.align == eng::Align::Center ? 0.5f : 1.f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        auto [a, b] = lines[li];
        // For a widest line of 100 and a line of 61, centring gives int(39 * 0.5 + 0.5) = 20 and
        // right alignment 39.
        int x0 = int((maxW - lineW[li]) * alignF + 0.5f);
        for (std::size_t ri = 0; ri < colourAt.size(); ++ri) {
            std::size_t ra = colourAt[ri].first;
            std::size_t rb = ri + 1 < colourAt.size() ? colourAt[ri + 1].first : plain.size();
            // The part of the run inside this line: line [0, 5) and run [3, 8) share [3, 5). An
            // empty overlap is skipped.
            std::size_t pa = std::max(a, ra), pb = std::min(b, rb);
            if (pa >= pb) continue;
            // Measuring the whole prefix of the line as one string avoids adding up the rounded
            // widths of its pieces.
            int x = x0 + measure(font, plain.substr(a, pa - a));
            pieces.push_back({plain.substr(pa, pb - pa), colourAt[ri].second, x, int(li) * skip});
        }
    }
    int W = std::max(1, maxW + 2 * o), H = std::max(1, int(lines.size()) * skip + 2 * o);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    if (o > 0) {
        // This is the same font object as `font`, now with an outline, which is why the plain one
        // is fetched again before the letters are drawn.
        TTF_Font* of = fonts_.get(st.bold, st.px, o);
        for (auto& p : pieces) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(of, p.text.c_str(), toColor(st.outlineRgb));
            blendOver(canvas, s, p.x, p.y);
            SDL_FreeSurface(s);
        }
        font = fonts_.get(st.bold, st.px, 0);
    }
    // Letters come after all outlines, so no outline covers a neighbouring letter. An outlined
    // glyph extends o pixels further on each side, hence the shift by o.
    for (auto& p : pieces) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), toColor(p.rgb));
        blendOver(canvas, s, p.x + o, p.y + o);
        SDL_FreeSurface(s);
    }
    return canvas;
}

TextStyle fitLine(Fonts& fonts, const TextStyle& style, int width, int minPx) {
    TextStyle st = style;
    st.wrapWidth = 0;
    if (st.text.empty() || !fonts.ok()) return st;
    std::string plain;
    for (auto& r : st.rich ? parseRich(st.text, st.rgb) : std::vector<TextRun>{{st.text, st.rgb}}) plain += r.text;
    auto measureAt = [&](const std::string& t, int px) { return double(measure(fonts.get(st.bold, px, 0), t)); };
    // The outline takes room on both sides: width 100 with an outline of 3 leaves 94 for the
    // letters.
    eng::text::FittedLine f = eng::text::fitLine(plain, st.px, minPx, std::max(1, width - 2 * std::max(0, st.outlinePx)),
                                                 measureAt, !st.rich);
    st.px = f.px;
    if (f.cut) st.text = f.text;
    return st;
}

// The reference holds until the map is emptied, which a later call with a new style can do, so
// copy the style to keep it longer.
const TextStyle& TextCache::fitted(const TextStyle& style, int width, int minPx) {
    std::string k = style.key() + "|" + std::to_string(width) + "|" + std::to_string(minPx);
    auto it = fits_.find(k);
    if (it != fits_.end()) return it->second;
    if (fits_.size() > 512) fits_.clear();   // texts that change often (a timer) leave old entries behind
    return fits_.emplace(std::move(k), fitLine(fonts_, style, width, minPx)).first->second;
}

}  // namespace app
