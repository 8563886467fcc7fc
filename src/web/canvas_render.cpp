#include "web/canvas_render.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/text_layout.hpp"

// The drawing calls; the page's side is Module.bgDraw (shell/app.js). Colours are 0xRRGGBBAA.
// clang-format off
EM_JS(void, bg_js_begin, (int w, int h, uint32_t bars), { Module.bgDraw.begin(w, h, bars >>> 0); });
EM_JS(void, bg_js_rect, (float x, float y, float w, float h, uint32_t rgba), {
    Module.bgDraw.rect(x, y, w, h, rgba >>> 0);
});
EM_JS(void, bg_js_shape, (float x0, float y0, float x1, float y1, float radius, uint32_t rgba, float ring, float soft), {
    Module.bgDraw.shape(x0, y0, x1, y1, radius, rgba >>> 0, ring, soft);
});
EM_JS(void, bg_js_clip, (float x, float y, float w, float h), { Module.bgDraw.clip(x, y, w, h); });
EM_JS(void, bg_js_unclip, (), { Module.bgDraw.unclip(); });
EM_JS(double, bg_js_measure, (const char* text, int px, int bold), {
    return Module.bgDraw.measure(UTF8ToString(text), px, !!bold);
});
EM_JS(void, bg_js_text, (const char* text, float x, float y, float scale, int px, int bold, uint32_t rgba,
                         float outline, uint32_t outlineRgba), {
    Module.bgDraw.text(UTF8ToString(text), x, y, scale, px, !!bold, rgba >>> 0, outline, outlineRgba >>> 0);
});
EM_JS(void, bg_js_particle, (float cx, float cy, float hw, float hh, float angle, uint32_t rgba), {
    Module.bgDraw.particle(cx, cy, hw, hh, angle, rgba >>> 0);
});
// clang-format on

namespace web {

namespace {

int px(float v) { return int(std::lround(v)); }

uint32_t byteOf(float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

uint32_t rgbOf(const eng::Color& c) { return (byteOf(c.r) << 16) | (byteOf(c.g) << 8) | byteOf(c.b); }

uint32_t rgba(uint32_t rgb, float alpha) { return (rgb << 8) | byteOf(alpha); }
uint32_t rgba(const eng::Color& c) { return rgba(rgbOf(c), c.a); }

float luminance(const eng::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The shipped face's vertical metrics (DejaVu Sans: ascender 1901, descender 483, no line gap,
// 2048 units to the em), rounded up to whole pixels as the window's text library does.
float ascentOf(int px) { return std::ceil(float(px) * 1901.f / 2048.f); }
float lineSkipOf(int px) { return std::ceil(float(px) * 2384.f / 2048.f); }

}  // namespace

Letterbox letterbox(int w, int h) {
    Letterbox b;
    if (w <= 0 || h <= 0) return b;
    b.scale = std::min(float(w) / eng::kScreenW, float(h) / eng::kScreenH);
    b.x0 = std::floor((float(w) - eng::kScreenW * b.scale) / 2);
    b.y0 = std::floor((float(h) - eng::kScreenH * b.scale) / 2);
    return b;
}

double CanvasRenderer::nextBlink() const {
    constexpr double half = 0.53;
    return caretEpoch_ + (std::floor((clock_ - caretEpoch_) / half) + 1) * half;
}

CanvasRenderer::Rect CanvasRenderer::toPixels(const eng::ScreenRect& r) const {
    float s = box_.scale;
    return {box_.x0 + r.x * s, box_.y0 + r.y * s, r.w * s, r.h * s};
}

const CanvasRenderer::Layout& CanvasRenderer::layout(const TextStyle& st) {
    std::string key = std::to_string(st.px) + (st.bold ? "b" : "r") + (st.rich ? "R" : "P") + std::to_string(st.rgb) +
                      "|" + std::to_string(st.wrapWidth) + "|" + std::to_string(int(st.align)) + "|" + st.text;
    auto it = layouts_.find(key);
    if (it != layouts_.end()) {
        it->second.lastUse = frame_;
        return it->second;
    }
    Layout out;
    out.lastUse = frame_;
    out.ascent = ascentOf(st.px);
    auto measure = [&](const std::string& s) { return s.empty() ? 0.0 : bg_js_measure(s.c_str(), st.px, st.bold); };
    std::vector<eng::text::TextRun> runs =
        st.rich ? eng::text::parseRich(st.text, st.rgb) : std::vector<eng::text::TextRun>{{st.text, st.rgb}};
    std::string plain;
    std::vector<std::pair<std::size_t, uint32_t>> colourAt;   // run start -> colour
    for (auto& r : runs) {
        colourAt.emplace_back(plain.size(), r.rgb);
        plain += r.text;
    }
    auto lines = eng::text::wrap(plain, st.wrapWidth, measure);
    float skip = lineSkipOf(st.px);
    std::vector<float> lineW;
    for (auto& [a, b] : lines) {
        lineW.push_back(float(measure(plain.substr(a, b - a))));
        out.w = std::max(out.w, lineW.back());
    }
    float alignF = st.align == eng::Align::Left ? 0.f : st.align == eng::Align::Center ? 0.5f : 1.f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        auto [a, b] = lines[li];
        float x0 = std::round((out.w - lineW[li]) * alignF);
        for (std::size_t ri = 0; ri < colourAt.size(); ++ri) {
            std::size_t ra = colourAt[ri].first;
            std::size_t rb = ri + 1 < colourAt.size() ? colourAt[ri + 1].first : plain.size();
            std::size_t pa = std::max(a, ra), pb = std::min(b, rb);
            if (pa >= pb) continue;
            float x = x0 + float(measure(plain.substr(a, pa - a)));
            out.pieces.push_back({plain.substr(pa, pb - pa), colourAt[ri].second, x, float(li) * skip});
        }
    }
    out.h = float(lines.size()) * skip;
    return layouts_.emplace(std::move(key), std::move(out)).first->second;
}

const CanvasRenderer::TextStyle& CanvasRenderer::fitted(const TextStyle& st, int width, int minPx) {
    std::string key = std::to_string(st.px) + (st.bold ? "b" : "r") + (st.rich ? "R" : "P") + std::to_string(st.rgb) +
                      "|" + std::to_string(width) + "|" + std::to_string(minPx) + "|" + st.text;
    auto it = fits_.find(key);
    if (it != fits_.end()) return it->second;
    if (fits_.size() > 512) fits_.clear();   // texts that change often (a timer) leave old entries behind
    TextStyle out = st;
    out.wrapWidth = 0;
    std::string plain;
    for (auto& r : st.rich ? eng::text::parseRich(st.text, st.rgb) : std::vector<eng::text::TextRun>{{st.text, st.rgb}})
        plain += r.text;
    auto measure = [&](const std::string& t, int size) { return t.empty() ? 0.0 : bg_js_measure(t.c_str(), size, st.bold); };
    eng::text::FittedLine f = eng::text::fitLine(plain, st.px, minPx, width, measure, !st.rich);
    out.px = f.px;
    if (f.cut) out.text = f.text;
    return fits_.emplace(std::move(key), std::move(out)).first->second;
}

void CanvasRenderer::draw(eng::Engine& engine, int outW, int outH, double clock) {
    box_ = letterbox(outW, outH);
    clock_ = clock;
    caretShown_ = false;
    if (++frame_ % 120 == 0)
        for (auto it = layouts_.begin(); it != layouts_.end();)
            it = frame_ - it->second.lastUse > 600 ? layouts_.erase(it) : std::next(it);
    // The bars round the screen, then the screen.
    bg_js_begin(outW, outH, 0x0C0820FF);
    float W = std::round(eng::kScreenW * box_.scale), H = std::round(eng::kScreenH * box_.scale);
    bg_js_clip(box_.x0, box_.y0, W, H);
    node(engine.sceneRoot(), 1, 1);
    node(engine.persistentRoot(), 1, 1);
    bg_js_unclip();
    if (!caretShown_) caretNode_ = nullptr;
}

void CanvasRenderer::node(eng::Node& n, float alpha, float look) {
    if (!n.shown) return;
    float a = alpha * n.alpha;
    float lk = look * n.scale;
    if (a <= 0.002f || lk <= 0.001f) return;
    Rect r = toPixels(n.screenRect());
    if (n.image && n.image->enabled) image(n, r, a, lk);
    if (n.label) {
        bool bare = !n.image;   // without an image, the effects belong to the letters
        const eng::Effect* outline = bare && n.outline && n.outline->enabled ? &*n.outline : nullptr;
        const eng::Effect* shadow = bare && n.shadow && n.shadow->enabled ? &*n.shadow : nullptr;
        label(*n.label, r, a, lk, outline, shadow);
    }
    if (n.input) field(n, r, a, lk);
    if (!n.particles.empty()) particles(n, r, a, lk);
    if (n.childCount() == 0) return;
    if (n.clip) bg_js_clip(float(px(r.x)), float(px(r.y)), float(px(r.x + r.w) - px(r.x)), float(px(r.y + r.h) - px(r.y)));
    for (std::size_t i = 0; i < n.childCount(); ++i) node(*n.child(i), a, lk);
    if (n.clip) bg_js_unclip();
}

void CanvasRenderer::image(eng::Node& n, const Rect& r, float a, float lk) {
    const eng::Image& im = *n.image;
    float s = box_.scale * lk;
    float x0 = float(px(r.x)), y0 = float(px(r.y)), x1 = float(px(r.x + r.w)), y1 = float(px(r.y + r.h));
    float rad = float(px(im.radius * s));
    float ow = n.outline && n.outline->enabled && n.outline->width > 0 ? float(std::max(1, px(n.outline->width * s))) : 0;
    eng::Color fill = im.color;
    if (&n == pressed) fill = {fill.r * 0.86f, fill.g * 0.86f, fill.b * 0.86f, fill.a};
    fill.a *= a;
    if (n.shadow && n.shadow->enabled) {
        const eng::Effect& sh = *n.shadow;
        float dx = float(px(sh.offset.x * s)), dy = float(px(-sh.offset.y * s));
        float soft = float(std::max(1, px(4 * s)));
        eng::Color c = sh.color;
        c.a *= a;
        bg_js_shape(x0 - ow + dx, y0 - ow + dy, x1 + ow + dx, y1 + ow + dy, rad + ow + soft / 2, rgba(c), 0, soft);
    }
    if (ow > 0) {
        eng::Color c = n.outline->color;
        c.a *= a;
        bg_js_shape(x0 - ow, y0 - ow, x1 + ow, y1 + ow, rad + ow, rgba(c), ow, 0);
    }
    bg_js_shape(x0, y0, x1, y1, rad, rgba(fill), 0, 0);
    if (n.slider) {
        const eng::Slider& sl = *n.slider;
        float range = sl.max - sl.min;
        float f = range != 0 ? std::clamp((sl.value - sl.min) / range, 0.f, 1.f) : 0.f;
        float inset = float(std::max(1, px(4 * s)));
        float fx1 = x0 + inset + float(px((x1 - x0 - 2 * inset) * f));
        eng::Color c = sl.fill;
        c.a *= a;
        if (f > 0) bg_js_shape(x0 + inset, y0 + inset, fx1, y1 - inset, std::max(0.f, rad - inset), rgba(c), 0, 0);
    }
}

void CanvasRenderer::label(const eng::Label& l, const Rect& r, float a, float lk, const eng::Effect* outline,
                           const eng::Effect* shadow) {
    if (!l.enabled || l.text.empty()) return;
    float s = box_.scale;
    TextStyle st;
    st.text = eng::text::drawnText(l.text);
    st.px = std::max(1, px(l.size * s));
    st.bold = l.bold;
    st.rich = l.rich;
    st.rgb = rgbOf(l.color);
    // Laid out at rest; the look's scale only scales the drawn text.
    st.wrapWidth = l.wrap ? std::max(1, px(r.w / lk)) : 0;
    st.align = l.align;
    float outlinePx = outline && outline->width > 0 ? float(std::max(1, px(outline->width * s))) : 0;
    if (l.fit) st = fitted(st, std::max(1, px(r.w / lk) - 2 * int(outlinePx)), std::max(1, px(l.size * l.fitMin * s)));
    const Layout& t = layout(st);
    if (t.pieces.empty()) return;
    float o = 0;
    uint32_t outlineRgba = 0;
    if (outline && outline->width > 0) {
        o = float(std::max(1, px(outline->width * s)));
        outlineRgba = rgba(rgbOf(outline->color), l.color.a * a);
    }
    float tw = t.w * lk, th = t.h * lk;
    float x = l.align == eng::Align::Left ? r.x : l.align == eng::Align::Center ? r.x + (r.w - tw) / 2 : r.x + r.w - tw;
    float y = l.valign == eng::VAlign::Top ? r.y : l.valign == eng::VAlign::Middle ? r.y + (r.h - th) / 2 : r.y + r.h - th;
    if (lk == 1) {
        x = std::round(x);
        y = std::round(y);
    }
    auto pieces = [&](float ox, float oy, const uint32_t* only, float outlineW, uint32_t outlineC) {
        for (const Piece& p : t.pieces) {
            uint32_t c = only ? *only : rgba(p.rgb, l.color.a * a);
            bg_js_text(p.text.c_str(), ox + p.x * lk, oy + (p.y + t.ascent) * lk, lk, st.px, st.bold, c, outlineW,
                       outlineC);
        }
    };
    if (shadow) {
        uint32_t c = rgba(rgbOf(shadow->color), shadow->color.a * l.color.a * a);
        pieces(x + std::round(shadow->offset.x * s * lk), y + std::round(-shadow->offset.y * s * lk), &c, o, c);
    }
    pieces(x, y, nullptr, o, outlineRgba);
}

void CanvasRenderer::field(eng::Node& n, const Rect& r, float a, float lk) {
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
    float tw = 0;
    float x = r.x + r.w / 2;
    if (!shown.empty()) {
        TextStyle st;
        st.text = eng::text::drawnText(shown);
        st.px = std::max(1, px(size * box_.scale));
        st.bold = !empty;
        st.rgb = rgb;
        st.wrapWidth = 0;
        st.align = eng::Align::Left;
        const Layout& t = layout(st);
        tw = t.w * lk;
        float th = t.h * lk;
        float avail = r.w - 2 * pad;
        bool overflow = tw > avail;
        x = overflow ? r.x + r.w - pad - tw : r.x + (r.w - tw) / 2;
        float y = std::round(r.y + (r.h - th) / 2);
        if (overflow) bg_js_clip(float(px(r.x + pad)), float(px(r.y)), float(px(avail)), float(px(r.h)));
        for (const Piece& p : t.pieces)
            bg_js_text(p.text.c_str(), std::round(x) + p.x * lk, y + (p.y + t.ascent) * lk, lk, st.px, st.bold,
                       rgba(rgb, a * (empty ? 0.5f : 1.f)), 0, 0);
        if (overflow) bg_js_unclip();
    }
    if (focused && std::fmod(clock_ - caretEpoch_, 1.06) < 0.53) {
        float cx = empty ? r.x + r.w / 2 : std::min(x + tw + 3 * s, r.x + r.w - pad / 2);
        float ch = size * 1.15f * s;
        float w = float(std::max(2, px(3 * s)));
        bg_js_rect(float(px(cx)), float(px(r.y + (r.h - ch) / 2)), w, float(px(r.y + (r.h + ch) / 2) - px(r.y + (r.h - ch) / 2)),
                   rgba(rgb, a));
    }
}

void CanvasRenderer::particles(const eng::Node& n, const Rect& r, float a, float lk) {
    float s = box_.scale * lk;
    for (const auto& p : n.particles)
        bg_js_particle(r.x + p.p.x * s, r.y + p.p.y * s, p.w * s / 2, p.h * s / 2, p.angle,
                       rgba(rgbOf(p.color), p.color.a * a));
}

}  // namespace web
