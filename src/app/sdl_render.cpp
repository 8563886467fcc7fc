/*
 * Draws the engine's node tree into an SDL renderer, turning logical screen coordinates into
 * output pixels through a letterbox. draw() sets the box, the clock and the caret state that the
 * other methods read, paints the bars, then walks the scene root and, above it, the persistent
 * root. When the scene root is plain, the still layer steers that walk through a callback, which
 * measures, fills a layer or draws only the marked items. node() multiplies alpha and scale on the
 * way down and hands each part of a node to image(), label(), field() and particles(), which
 * report extents as well as draw.
 */
#include "sdl_render.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

namespace {

// Packs a colour as 0xRRGGBB, clamping each channel first: 0.5 becomes 127.5, rounds to 128 and
// gives 0x80. Alpha is dropped; the callers apply it when they copy the text texture.
uint32_t rgbOf(const eng::Color& c) {
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

// The weights add up to 1, so white gives 1; field() compares the result with 0.5 to choose light
// or dark letters.
float luminance(const eng::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// The smaller of the two ratios wins, so the whole screen fits. For 1000 x 1280 the ratios are
// 1.39 and 1: the scale is 1 and x0 is (1000 - 720) / 2 = 140. An empty or negative size keeps the
// default box, as its ratio would be no use as the divisor in windowToLogical().
Letterbox letterbox(int w, int h) {
    Letterbox b;
    if (w <= 0 || h <= 0) return b;
    b.scale = std::min(float(w) / eng::kScreenW, float(h) / eng::kScreenH);
    b.x0 = std::floor((float(w) - eng::kScreenW * b.scale) / 2);
    b.y0 = std::floor((float(h) - eng::kScreenH * b.scale) / 2);
    return b;
}

// Undoes the letterbox: in a 1000 x 1280 window, x = 500 gives (500 - 140) / 1 = 360. The size
// must be in the same units as the point. A point on a bar comes out negative or beyond the
// screen, not clamped.
eng::Vec2 windowToLogical(float x, float y, int w, int h) {
    Letterbox b = letterbox(w, h);
    return {(x - b.x0) / b.scale, (y - b.y0) / b.scale};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Fonts& fonts)
    : renderer_(renderer), text_(renderer, fonts), shapes_(renderer), still_(renderer) {}

// The pressed node is part of the key because image() darkens it: a press must not look like an
// unchanged frame.
uint64_t SceneRenderer::frameKey(eng::Engine& engine, const Letterbox& box, int outW, int outH) const {
    return app::frameKey(engine, box, outW, outH, NodeKeys{pressed});
}

// The first caret change after the last draw, on the clock given to draw(). With the epoch at 10
// and the clock at 10.6, one half period has passed, so the answer is 10 + 2 * 0.53 = 11.06. The
// half period must stay in step with the 1.06 and 0.53 in field().
double SceneRenderer::nextBlink() const {
    constexpr double half = 0.53;
    return caretEpoch_ + (std::floor((clock_ - caretEpoch_) / half) + 1) * half;
}

// The result stays fractional. It depends on box_, which draw() moves to the origin while it fills
// the layer.
SDL_FRect SceneRenderer::toPixels(const eng::ScreenRect& r) const {
    float s = box_.scale;
    return {box_.x0 + r.x * s, box_.y0 + r.y * s, r.w * s, r.h * s};
}

void SceneRenderer::draw(eng::Engine& engine, const Letterbox& box, int outW, int outH, double clock) {
    box_ = box;
    clock_ = clock;
    // Set again only when field() meets a focused input during this draw.
    caretShown_ = false;
    text_.nextFrame();
    shapes_.nextFrame(px(eng::kScreenW * box.scale));
    SDL_Rect screen{px(box.x0), px(box.y0), px(eng::kScreenW * box.scale), px(eng::kScreenH * box.scale)};
    SDL_Rect out{0, 0, outW, outH};
    // With no overlap the empty rectangle makes the second bar below cover the whole output.
    if (!SDL_IntersectRect(&screen, &out, &screen)) screen = {0, 0, 0, 0};
    // The bars round the screen; the screen itself is cleared only where no still layer covers it.
    auto clear = [&](const SDL_Rect& q) { shapes_.shape(q.x, q.y, q.x + q.w, q.y + q.h, 0, eng::Color::hex(0x0C0820)); };
    // The top and bottom bars take the full width, the side bars only the height between them, so
    // none overlap. At 1000 x 1280 the first two are empty and the sides are 140 wide each.
    clear({0, 0, outW, screen.y});
    clear({0, screen.y + screen.h, outW, outH - screen.y - screen.h});
    clear({0, screen.y, screen.x, screen.h});
    clear({screen.x + screen.w, screen.y, outW - screen.x - screen.w, screen.h});
    shapes_.pushClip(screen);
    eng::Node& root = engine.sceneRoot();
    // The still layer is used only when the root draws nothing itself and passes no alpha, scale
    // or clip on to its children.
    bool plainRoot = root.shown && !root.image && !root.label && !root.input && root.particles.empty() &&
                     root.alpha == 1 && root.scale == 1 && !root.clip;
    if (plainRoot) {
        using Target = StillLayer::Target;
        // Each call of the callback is one full walk of the scene. Numbering restarts at 0 each
        // time, so that the indices match marks and extents.
        still_.draw(root, NodeKeys{pressed}, box, outW, outH,
                    [&](const std::vector<char>& marks, Target target, std::vector<SDL_Rect>& extents) {
            Letterbox saved = box_;
            std::vector<SDL_Rect> clips;
            // The clips in force are in output coordinates and would cut the layer wrongly, so
            // they are set aside and put back after the walk.
            if (target == Target::Layer) {
                // Into the layer: the screen at its top left.
                clips = shapes_.takeClips();
                box_.x0 = box_.y0 = 0;
                shapes_.pushClip({0, 0, px(eng::kScreenW * box.scale), px(eng::kScreenH * box.scale)});
            }
            if (target == Target::ClearScreen) clear(screen);
            shapes_.measuring = target == Target::Measure;
            // Taken after box_ may have moved, so that it matches the current target.
            shapes_.origin = {px(box_.x0), px(box_.y0)};
            marks_ = &marks;
            extents_ = &extents;
            item_ = 0;
            node(root, 1, 1);
            // Both point at the callback's arguments and must not outlive it. A null marks_ also
            // means that everything is drawn, which the persistent root's walk relies on.
            marks_ = nullptr;
            extents_ = nullptr;
            shapes_.measuring = false;
            if (target == Target::Layer) {
                shapes_.restoreClips(std::move(clips));
                box_ = saved;
            }
        });
        shapes_.applyClip();   // the layer may have been the render target
    } else {
        // Without the layer nothing else covers the screen, so it is cleared here before a full
        // walk.
        still_.skip();
        clear(screen);
        item_ = 0;
        node(root, 1, 1);
    }
    // Drawn last, so that it lies over the scene.
    item_ = 0;
    node(engine.persistentRoot(), 1, 1);
    shapes_.takeClips();
    // Forgetting the node makes a field that gets the focus again start with a visible caret, even
    // if its text is the same.
    if (!caretShown_) caretNode_ = nullptr;
}

void SceneRenderer::node(eng::Node& n, float alpha, float look) {
    // Items are numbered in drawing order, as NodeKeys::collect() counts them; with marks_, only
    // the marked ones are drawn (or measured) themselves.
    std::size_t index = item_++;
    // The number is taken before this test, so a hidden node uses one and its descendants none.
    // Moving the count would shift the marks of all later items.
    if (!n.shown) return;
    float a = alpha * n.alpha;
    float lk = look * n.scale;
    // The limit on lk also protects the divisions by it in label() and field().
    if (a <= 0.002f || lk <= 0.001f) return;
    SDL_FRect r = toPixels(n.screenRect());
    // An index past the end of the marks counts as marked. An unmarked node still has its children
    // walked, as they carry marks of their own.
    if (!marks_ || index >= marks_->size() || (*marks_)[index]) {
        if (extents_) shapes_.startExtent();
        if (n.image && n.image->enabled) image(n, r, a, lk);
        if (n.label) {
            bool bare = !n.image;   // without an image, the effects belong to the letters
            const eng::Effect* outline = bare && n.outline && n.outline->enabled ? &*n.outline : nullptr;
            const eng::Effect* shadow = bare && n.shadow && n.shadow->enabled ? &*n.shadow : nullptr;
            label(*n.label, r, a, lk, outline, shadow);
        }
        if (n.input) field(n, r, a, lk);
        if (!n.particles.empty()) particles(n, r, a, lk);
        if (extents_ && index < extents_->size()) (*extents_)[index] = shapes_.extent();
    }
    if (n.childCount() == 0) return;
    // The size is the difference of the converted edges, the way image() finds its own edges, so a
    // clip and a picture of the same node end on the same pixel.
    if (n.clip) shapes_.pushClip({px(r.x), px(r.y), px(r.x + r.w) - px(r.x), px(r.y + r.h) - px(r.y)});
    for (std::size_t i = 0; i < n.childCount(); ++i) node(*n.child(i), a, lk);
    if (n.clip) shapes_.popClip();
}

// Paints from back to front: shadow, outline, fill, then the slider's bar.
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
        // Effect offsets count y upwards and pixels count it downwards, hence the minus: an offset
        // of -4 moves the shadow down.
        int dx = px(sh.offset.x * s), dy = px(-sh.offset.y * s);
        int soft = std::max(1, px(4 * s));
        eng::Color c = sh.color;
        c.a *= a;
        // What the opaque image will cover of its shadow is not drawn. While a panel fades, the
        // image is still taken as covering it, so the fading card does not show its own shadow
        // through itself (as if the panel faded as one picture).
        std::vector<SDL_Rect> hidden;
        // Two crossing bands cover all but the corners, and a square goes into each of those. A
        // square of side cr * 0.7071 just fits in a quarter circle, and one pixel less keeps it
        // off the edge: cr = 20 gives 14.14 - 1, cut to 13.
        if (colorByte(im.color.a) == 255) {
            int cr = std::min(rad, std::min(x1 - x0, y1 - y0) / 2);
            int q = std::max(0, int(float(cr) * 0.7071f) - 1);   // a square inside each rounded corner
            hidden = {{x0 + cr, y0, x1 - x0 - 2 * cr, y1 - y0}, {x0, y0 + cr, x1 - x0, y1 - y0 - 2 * cr},
                      {x0 + cr - q, y0 + cr - q, q, q}, {x1 - cr, y0 + cr - q, q, q},
                      {x0 + cr - q, y1 - cr, q, q}, {x1 - cr, y1 - cr, q, q}};
        }
        shapes_.shape(x0 - ow + dx, y0 - ow + dy, x1 + ow + dx, y1 + ow + dy, rad + ow + soft / 2, c, soft, 0, hidden);
    }
    if (ow > 0) {
        eng::Color c = n.outline->color;
        c.a *= a;
        // The outline lies outside the image's edge; adding its width to the radius keeps both
        // curves concentric.
        shapes_.shape(x0 - ow, y0 - ow, x1 + ow, y1 + ow, rad + ow, c, 1, ow);
    }
    shapes_.shape(x0, y0, x1, y1, rad, fill);
    if (n.slider) {
        const eng::Slider& sl = *n.slider;
        float range = sl.max - sl.min;
        // An empty range shows no bar, and a value outside the range is held at its ends. With 0
        // to 10 and a value of 2.5, f is 0.25: a 108 pixel image with an inset of 4 gets a bar of
        // 25 pixels.
        float f = range != 0 ? std::clamp((sl.value - sl.min) / range, 0.f, 1.f) : 0.f;
        int inset = std::max(1, px(4 * s));
        int fx1 = x0 + inset + px(float(x1 - x0 - 2 * inset) * f);
        eng::Color c = sl.fill;
        c.a *= a;
        if (f > 0) shapes_.shape(x0 + inset, y0 + inset, fx1, y1 - inset, std::max(0, rad - inset), c);
    }
}

void SceneRenderer::label(const eng::Label& l, const SDL_FRect& r, float a, float lk, const eng::Effect* outline,
                          const eng::Effect* shadow) {
    if (!l.enabled || l.text.empty()) return;
    float s = box_.scale;
    TextStyle st;
    st.text = eng::text::drawnText(l.text);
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
    // Both limits are at rest size, like the wrap width, so a node that grows or shrinks keeps its
    // line breaks and letter size.
    if (l.fit) st = text_.fitted(st, std::max(1, px(r.w / lk)), std::max(1, px(l.size * l.fitMin * s)));
    const TextCache::Entry* e = text_.get(st);
    if (!e) return;
    float o = float(st.outlinePx) * lk;
    // The texture has the outline's margin on every side, but alignment goes by the letters alone.
    // A 108 pixel texture with a 4 pixel outline counts as 100: centred in 200 the letters start
    // at 50 and the texture at 46.
    float tw = float(e->w) * lk - 2 * o, th = float(e->h) * lk - 2 * o;
    float x = l.align == eng::Align::Left ? r.x : l.align == eng::Align::Center ? r.x + (r.w - tw) / 2 : r.x + r.w - tw;
    float y = l.valign == eng::VAlign::Top ? r.y : l.valign == eng::VAlign::Middle ? r.y + (r.h - th) / 2 : r.y + r.h - th;
    SDL_FRect dst{x - o, y - o, float(e->w) * lk, float(e->h) * lk};
    // At rest, whole pixels keep the letters sharp; while scaling, the fraction stays so that the
    // movement is smooth.
    if (lk == 1) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    SDL_FRect sd = dst;
    sd.x += shadow ? std::round(shadow->offset.x * s * lk) : 0;
    sd.y += shadow ? std::round(-shadow->offset.y * s * lk) : 0;
    bool seen = shapes_.addExtent(dst);
    // The call stands before the || so that the shadow's extent is recorded even when the letters
    // were already seen.
    if (shadow) seen = shapes_.addExtent(sd) || seen;
    if (shapes_.measuring || !seen) return;
    if (shadow) {
        SDL_SetTextureColorMod(e->texture, colorByte(shadow->color.r), colorByte(shadow->color.g), colorByte(shadow->color.b));
        SDL_SetTextureAlphaMod(e->texture, colorByte(shadow->color.a * l.color.a * a));
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &sd);
    }
    SDL_Texture* tex = e->texture;
    Uint8 alpha = colorByte(l.color.a * a);
    // A faded texture already holds the alpha, so it is copied at 255. When there is none, the
    // alpha goes on the ordinary texture instead.
    if (alpha != 255)
        if (SDL_Texture* f = text_.faded(*e, alpha)) {
            tex = f;
            alpha = 255;
        }
    // The cached texture keeps its modulation between copies, so the shadow's tint has to be
    // undone here.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

void SceneRenderer::field(eng::Node& n, const SDL_FRect& r, float a, float lk) {
    const eng::InputField& in = *n.input;
    float s = box_.scale * lk;
    // A field with no image, or a nearly clear one, counts as light and gets dark letters.
    bool dark = n.image && n.image->color.a > 0.3f && luminance(n.image->color) < 0.5f;
    uint32_t rgb = dark ? 0xFFFFFF : 0x2B2250;
    bool focused = in.focused;
    if (focused) {
        caretShown_ = true;
        // A new focus or a changed text restarts the blink, so the caret shows while someone
        // types.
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
    // Letters take 42% of the field's height, up to 40: a height of 80 gives 33.6, a height of 100
    // stops at 40.
    float size = std::min(40.f, logicalH * 0.42f);
    float pad = 22 * s;
    float tw = 0, th = size * s;
    float x = r.x + r.w / 2;
    if (!shown.empty()) {
        TextStyle st;
        st.text = eng::text::drawnText(shown);
        st.px = std::max(1, px(size * box_.scale));
        st.bold = !empty;
        st.rgb = rgb;
        st.align = eng::Align::Left;
        if (const TextCache::Entry* e = text_.get(st)) {
            tw = float(e->w) * lk;
            th = float(e->h) * lk;
            float avail = r.w - 2 * pad;
            bool overflow = tw > avail;
            // Text that is too long is set against the right padding, so its end stays visible
            // beside the caret and the clip hides its start. In a 300 wide field with a pad of 22,
            // 400 pixels of text start at 300 - 22 - 400 = -122.
            x = overflow ? r.x + r.w - pad - tw : r.x + (r.w - tw) / 2;
            SDL_FRect dst{std::round(x), std::round(r.y + (r.h - th) / 2), tw, th};
            if (overflow) shapes_.pushClip({px(r.x + pad), px(r.y), px(avail), px(r.h)});
            if (shapes_.addExtent(dst) && !shapes_.measuring) {
                SDL_SetTextureColorMod(e->texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(e->texture, colorByte(a * (empty ? 0.5f : 1.f)));
                SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
            }
            if (overflow) shapes_.popClip();
        }
    }
    if (focused && std::fmod(clock_ - caretEpoch_, 1.06) < 0.53) {
        // The caret follows the text, but is held half a pad from the right edge; in an empty
        // field it stands in the middle.
        float cx = empty ? r.x + r.w / 2 : std::min(x + tw + 3 * s, r.x + r.w - pad / 2);
        float ch = size * 1.15f * s;
        eng::Color c = eng::Color::hex(rgb);
        c.a = a;
        int w = std::max(2, px(3 * s));
        shapes_.shape(px(cx), px(r.y + (r.h - ch) / 2), px(cx) + w, px(r.y + (r.h + ch) / 2), 0, c);
    }
}

// Collects every particle into one vertex list, so that a whole burst costs a single draw call.
// Positions count from the node's top left corner.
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
        SDL_Color col{colorByte(p.color.r), colorByte(p.color.g), colorByte(p.color.b), colorByte(p.color.a * a)};
        int base = int(v.size());
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        // Turns each corner about the particle's own centre.
        for (auto& k : corners)
            v.push_back({{cx + k[0] * c - k[1] * sn, cy + k[0] * sn + k[1] * c}, col, {0, 0}});
        // Two triangles share the diagonal from corner 0 to corner 2; the second particle, with
        // base 4, adds 4, 5, 6 and 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
    if (v.empty()) return;
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& p : v) {
        x0 = std::min(x0, p.position.x);
        y0 = std::min(y0, p.position.y);
        x1 = std::max(x1, p.position.x);
        y1 = std::max(y1, p.position.y);
    }
    // The box is one pixel larger on each side, for edges that touch part of a pixel. addExtent()
    // comes first so that a measuring walk records it too.
    if (shapes_.addExtent(SDL_FRect{x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2}) && !shapes_.measuring)
        SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

}  // namespace app
