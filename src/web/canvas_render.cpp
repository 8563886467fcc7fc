/*
 * Draws the engine's two node trees through the page's drawing calls, repainting only the changed
 * part when it can. draw() collects keys for the nodes, then walk() goes through the trees in the
 * same order, and node() hands images, labels, fields and particles to helpers that end in
 * shape(), rect(), text() or particle(). Those four note where the current item draws before they
 * paint, so a walk can measure without painting. A frame's keys and extents are kept for the next
 * one, which compares against them.
 */
#include "web/canvas_render.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/frame_keys.hpp"
#include "engine/text_layout.hpp"

// The drawing calls; the page's side is Module.bgDraw (shell/app.js). Colours are 0xRRGGBBAA.
// clang-format off
EM_JS(void, bg_js_begin, (int w, int h, uint32_t bars), { Module.bgDraw.begin(w, h, bars >>> 0); });
// WebAssembly hands 32-bit integers to JavaScript as signed; >>> 0 makes the colour unsigned
// again, so 0xFF0000FF arrives as 4278190335 and not as -16776961.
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

using eng::draw::px;
using eng::draw::rgbOf;

uint32_t byteOf(float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

uint32_t rgba(uint32_t rgb, float alpha) { return (rgb << 8) | byteOf(alpha); }
uint32_t rgba(const eng::Color& c) { return rgba(rgbOf(c), c.a); }

bool none(const eng::draw::PixelBox& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }

// Boxes that do not overlap give an inverted box, such as x from 20 to 10, which none() counts as
// empty.
eng::draw::PixelBox meet(const eng::draw::PixelBox& a, const eng::draw::PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Empty boxes are left out of the union; otherwise a box started as 0, 0, 0, 0 would stretch the
// result to the top left corner.
void grow(eng::draw::PixelBox& a, const eng::draw::PixelBox& b) {
    if (none(b)) return;
    if (none(a)) {
        a = b;
        return;
    }
    a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

double area(const eng::draw::PixelBox& b) { return none(b) ? 0 : double(b.x1 - b.x0) * double(b.y1 - b.y0); }

// The shipped face's vertical metrics (DejaVu Sans: ascender 1901, descender 483, no line gap,
// 2048 units to the em), rounded up to whole pixels as the window's text library does.
float ascentOf(int px) { return std::ceil(float(px) * 1901.f / 2048.f); }
// Rounded by itself, not as ascent plus descent: at 10 px the skip is 12, while the two rounded
// parts are 10 and 3.
float lineSkipOf(int px) { return std::ceil(float(px) * 2384.f / 2048.f); }
float descentOf(int px) { return std::ceil(float(px) * 483.f / 2048.f); }

}  // namespace

// Breaks a styled text into pieces, each of one colour on one line, placed relative to the text's
// top left corner. The result is cached, and each use is stamped with the frame number so that
// draw() can drop what has gone unused.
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
            // The part of the run that lies on this line: a line from 0 to 5 with runs 0 to 3 and
            // 3 to 9 gives the pieces 0 to 3 and 3 to 5.
            std::size_t pa = std::max(a, ra), pb = std::min(b, rb);
            if (pa >= pb) continue;
            // The text before the piece is measured as one string, so the offset does not depend
            // on how the colours split it.
            float x = x0 + float(measure(plain.substr(a, pa - a)));
            std::string piece = plain.substr(pa, pb - pa);
            float w = float(measure(piece));
            out.pieces.push_back({std::move(piece), colourAt[ri].second, x, float(li) * skip, w});
        }
    }
    out.h = float(lines.size()) * skip;
    return layouts_.emplace(std::move(key), std::move(out)).first->second;
}

// Gives the style for a text held to one line: the size fitLine() settles on, no wrapping, and the
// shortened text if it had to cut. The reference lasts until a later call clears the cache, so
// label() copies it.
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

void CanvasRenderer::touch(float x0, float y0, float x1, float y1) {
    // Whole pixels round it, two more for the soft edges, cut to the clips in force.
    eng::draw::PixelBox b{int(std::floor(x0)) - 2, int(std::floor(y0)) - 2, int(std::ceil(x1)) + 2, int(std::ceil(y1)) + 2};
    if (!clips_.empty()) b = meet(b, clips_.back());
    if (item_ < extents_.size()) grow(extents_[item_], b);
}

// touch() comes before the painting() test, so the extent is noted even when nothing is sent to
// the page; draw() needs it from the measuring walk.
void CanvasRenderer::shape(float x0, float y0, float x1, float y1, float radius, uint32_t c, float ring, float soft) {
    touch(x0, y0, x1, y1);
    if (painting()) bg_js_shape(x0, y0, x1, y1, radius, c, ring, soft);
}

void CanvasRenderer::rect(float x, float y, float w, float h, uint32_t c) {
    touch(x, y, x + w, y + h);
    if (painting()) bg_js_rect(x, y, w, h, c);
}

// y is the baseline: the box reaches up by the ascent and down by the descent. Callers add the
// layout's ascent to a line's top to get it.
void CanvasRenderer::text(const Piece& p, float x, float y, float scale, int px, bool bold, uint32_t c, float outline,
                          uint32_t outlineRgba) {
    // The glyphs may reach a little past their advance (a j, an italic-like overhang) and the
    // outline past the glyphs.
    float pad = outline + 0.5f * float(px) * scale + 2;
    touch(x - pad, y - ascentOf(px) * scale - pad, x + p.w * scale + pad, y + descentOf(px) * scale + pad);
    if (painting()) bg_js_text(p.text.c_str(), x, y, scale, px, bold, c, outline, outlineRgba);
}

// The sum of the half sides covers the rectangle at any angle: halves 3 and 4 put its corners 5
// from the centre, and the reach is 7.
void CanvasRenderer::particle(float cx, float cy, float hw, float hh, float angle, uint32_t c) {
    float reach = std::abs(hw) + std::abs(hh);
    touch(cx - reach, cy - reach, cx + reach, cy + reach);
    if (painting()) bg_js_particle(cx, cy, hw, hh, angle, c);
}

// The stack holds the intersection, for touch(), while the page gets the box as given. painting_
// keeps its value through a walk, so the page's clips and unclips stay paired.
void CanvasRenderer::pushClip(const eng::draw::PixelBox& b) {
    clips_.push_back(clips_.empty() ? b : meet(clips_.back(), b));
    if (painting_) bg_js_clip(float(b.x0), float(b.y0), float(b.x1 - b.x0), float(b.y1 - b.y0));
}

void CanvasRenderer::popClip() {
    clips_.pop_back();
    if (painting_) bg_js_unclip();
}

// keys_ must be filled first, as its size sets the number of extents. The roots must come in the
// order draw() collects them, or extents and keys would belong to different nodes.
void CanvasRenderer::walk(eng::Engine& engine, bool paint) {
    painting_ = paint;
    extents_.assign(keys_.size(), eng::draw::PixelBox{0, 0, 0, 0});
    clips_.clear();
    item_ = 0;
    int W = int(std::round(eng::kScreenW * box_.scale)), H = int(std::round(eng::kScreenH * box_.scale));
    int x0 = int(box_.x0), y0 = int(box_.y0);
    pushClip({x0, y0, x0 + W, y0 + H});
    node(engine.sceneRoot(), 1, 1);
    node(engine.persistentRoot(), 1, 1);
    popClip();
    painting_ = true;
}

// Takes one of two ways. When the output size, the nodes and the item count match the last frame,
// a measuring walk finds the damaged box and only that is painted; otherwise, or when whole is
// set, everything is.
void CanvasRenderer::draw(eng::Engine& engine, int outW, int outH, double clock, bool whole) {
    box_ = letterbox(outW, outH);
    pressed = engine.pressedButton();
    caret_.beginFrame(clock, engine.comfort().still());
    // Every 120 frames, layouts unused for more than 600 go: at frame 720, those last used at 119
    // or before.
    if (++frame_ % 120 == 0)
        for (auto it = layouts_.begin(); it != layouts_.end();)
            it = frame_ - it->second.lastUse > 600 ? layouts_.erase(it) : std::next(it);
    eng::draw::NodeKeys keys{pressed};
    keys_.clear();
    nodes_.clear();
    keys.collect(engine.sceneRoot(), 1, 1, 0, keys_, &nodes_);
    keys.collect(engine.persistentRoot(), 1, 1, 0, keys_, &nodes_);
    // The keyboard's focus ring is drawn over everything: while one shows, the whole screen is.
    const auto ring = eng::draw::planFocusRing(engine, box_);
    // Keys and extents are compared by item number, so a number must mean the same node in both
    // frames; hence the node lists have to match too.
    bool same = !ring && !whole && outW == lastW_ && outH == lastH_ && nodes_ == lastNodes_ && keys_.size() == lastKeys_.size() &&
                lastExtents_.size() == keys_.size();
    eng::draw::PixelBox damage{0, 0, 0, 0};
    if (same) {
        // Where this frame's items draw, then the damage: old and new places of what changed.
        walk(engine, false);
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == 0 || keys_[i] != lastKeys_[i]) {
                // The old place is damaged as well as the new, or a moved item would leave its
                // former picture behind. A key of 0 counts as changed even if it was 0 before.
                grow(damage, lastExtents_[i]);
                grow(damage, extents_[i]);
            }
        double screen = double(eng::kScreenW * box_.scale) * double(eng::kScreenH * box_.scale);
        // Past 60 percent the whole is painted instead: on a 1000 by 500 screen, above 300000
        // square pixels.
        if (area(damage) > 0.6 * screen) same = false;
    }
    damage_ = same ? damage : eng::draw::PixelBox{0, 0, outW, outH};
    if (same) {
        painted_ = area(damage) / (double(eng::kScreenW * box_.scale) * double(eng::kScreenH * box_.scale));
        if (!none(damage)) {
            paintMarks_.assign(keys_.size(), 0);
            // Unchanged items that overlap the damage are marked too, so what lies under or over a
            // changed item is painted again with it.
            for (std::size_t i = 0; i < keys_.size(); ++i) paintMarks_[i] = !none(meet(extents_[i], damage));
            marks_ = &paintMarks_;
            // Sent straight to the page, not through pushClip(): walk() empties clips_, and the
            // extents must not be cut to the damage, since the next frame takes them as the items'
            // old places.
            bg_js_clip(float(damage.x0), float(damage.y0), float(damage.x1 - damage.x0), float(damage.y1 - damage.y0));
            walk(engine, true);
            bg_js_unclip();
            marks_ = nullptr;
        }
    } else {
        painted_ = 1;
        // The backdrop round the screen (the scene's background carried on), then the screen.
        eng::draw::Backdrop back = eng::draw::backdrop(engine.sceneRoot(), box_);
        bg_js_begin(outW, outH, rgba(back.fill));
        if (box_.x0 > 0 || box_.y0 > 0)
            for (const eng::draw::BackdropShape& b : back.shapes)
                bg_js_shape(b.r.x, b.r.y, b.r.x + b.r.w, b.r.y + b.r.h, b.radius, rgba(b.color), 0, 0);
        walk(engine, true);
        if (ring) {
            const eng::draw::PixelBox& o = ring->outer;
            const eng::draw::PixelBox& in = ring->inner;
            float w = float(ring->width);
            // Drawn after the walk has popped its clips, so the nodes neither cover nor cut it.
            // The inner ring's radius is smaller by the width: 10 and 3 give 7.
            bg_js_shape(float(o.x0), float(o.y0), float(o.x1), float(o.y1), float(ring->radius), rgba(ring->gold), w, 0);
            bg_js_shape(float(in.x0), float(in.y0), float(in.x1), float(in.y1), float(std::max(0, ring->radius - ring->width)),
                        rgba(ring->dark), w, 0);
        }
    }
    std::swap(keys_, lastKeys_);
    std::swap(nodes_, lastNodes_);
    std::swap(extents_, lastExtents_);
    lastW_ = outW;
    lastH_ = outH;
    caret_.endFrame();
}

void CanvasRenderer::node(eng::Node& n, float alpha, float look) {
    // One item a node visited, numbered as NodeKeys::collect() numbers them.
    std::size_t item = item_++;
    std::optional<eng::draw::Shown> shown = eng::draw::shownAs(n, alpha, look);
    // A node that is not shown uses up its own number, but its children get none.
    if (!shown) return;
    std::size_t next = item_;
    // Set back to this node while its own parts draw, so their extents land in its slot; the
    // children are numbered on from next.
    item_ = item;
    float a = shown->alpha, lk = shown->look;
    Rect r = eng::draw::toPixels(box_, n.screenRect());
    if (n.image && n.image->enabled) image(n, r, a, lk);
    if (n.label) label(n, r, a, lk);
    if (n.input) field(n, r, a, lk);
    if (!n.particles.empty()) particles(n, r, a, lk);
    item_ = next;
    if (n.childCount() == 0) return;
    // The node's own parts are drawn by now, so the clip cuts only its children.
    if (n.clip) pushClip(eng::draw::clipBox(r));
    for (std::size_t i = 0; i < n.childCount(); ++i) node(*n.child(i), a, lk);
    if (n.clip) popClip();
}

void CanvasRenderer::image(eng::Node& n, const Rect& r, float a, float lk) {
    const eng::draw::ImagePlan p = eng::draw::planImage(n, r, box_.scale * lk, a, &n == pressed);
    float x0 = float(p.box.x0), y0 = float(p.box.y0), x1 = float(p.box.x1), y1 = float(p.box.y1);
    float rad = float(p.radius), ow = float(p.outline);
    if (p.shadow) {
        const eng::draw::PixelBox& sb = p.shadowBox;
        float soft = float(p.shadowSoft);
        shape(float(sb.x0), float(sb.y0), float(sb.x1), float(sb.y1), rad + ow + soft / 2, rgba(p.shadowColor), 0, soft);
    }
    // The outline's box and corner radius both grow by its width, which keeps the curves
    // concentric: radius 8 with outline 2 gives 10.
    if (ow > 0) shape(x0 - ow, y0 - ow, x1 + ow, y1 + ow, rad + ow, rgba(p.outlineColor), ow, 0);
    shape(x0, y0, x1, y1, rad, rgba(p.fill), 0, 0);
    if (p.sliderFill) {
        const eng::draw::PixelBox& f = p.sliderBox;
        shape(float(f.x0), float(f.y0), float(f.x1), float(f.y1), float(p.sliderRadius), rgba(p.sliderColor), 0, 0);
    }
}

void CanvasRenderer::label(const eng::Node& n, const Rect& r, float a, float lk) {
    const eng::Label& l = *n.label;
    float s = box_.scale;
    std::optional<eng::draw::LabelPlan> p = eng::draw::planLabel(n, r, s, lk);
    if (!p) return;
    const eng::Effect* shadow = p->shadow;
    TextStyle st = std::move(p->look);
    // The outline takes its width on both sides: a width of 100 with an outline of 3 leaves 94,
    // and at least 1 is asked for.
    if (l.fit) st = fitted(st, std::max(1, p->restWidth - 2 * p->outlinePx), p->fitMinPx);
    const Layout& t = layout(st);
    if (t.pieces.empty()) return;
    float o = float(p->outlinePx);
    uint32_t outlineRgba = p->outlinePx > 0 ? rgba(p->outlineRgb, l.color.a * a) : 0;
    float tw = t.w * lk, th = t.h * lk;
    eng::draw::Point at = eng::draw::placeText(l, r, tw, th);
    float x = at.x, y = at.y;
    // Whole pixels at rest; while scaled the position stays fractional, as rounding it would make
    // the text move in jumps.
    if (lk == 1) {
        x = std::round(x);
        y = std::round(y);
    }
    auto pieces = [&](float ox, float oy, const uint32_t* only, float outlineW, uint32_t outlineC) {
        for (const Piece& p : t.pieces) {
            uint32_t c = only ? *only : rgba(p.rgb, l.color.a * a);
            text(p, ox + p.x * lk, oy + (p.y + t.ascent) * lk, lk, st.px, st.bold, c, outlineW, outlineC);
        }
    };
    // The shadow goes first, to lie beneath the text, and gives its one colour to glyphs and
    // outline alike.
    if (shadow) {
        uint32_t c = rgba(rgbOf(shadow->color), shadow->color.a * l.color.a * a);
        eng::draw::Point d = eng::draw::shadowShift(*shadow, s, lk);
        pieces(x + d.x, y + d.y, &c, o, c);
    }
    pieces(x, y, nullptr, o, outlineRgba);
}

void CanvasRenderer::field(eng::Node& n, const Rect& r, float a, float lk) {
    const eng::draw::FieldPlan f = eng::draw::planField(n, r, box_.scale, lk, caret_);
    float tw = 0;
    float x = r.x + r.w / 2;
    if (!f.look.text.empty()) {
        const TextStyle& st = f.look;
        const Layout& t = layout(st);
        tw = t.w * lk;
        eng::draw::FieldText at = eng::draw::placeFieldText(f, r, tw, t.h * lk);
        x = at.x;
        // Popped again under the same test before the caret is drawn, so this clip does not cut
        // the caret.
        if (at.overflow) pushClip(at.clip);
        for (const Piece& p : t.pieces)
            text(p, at.at.x + p.x * lk, at.at.y + (p.y + t.ascent) * lk, lk, st.px, st.bold, rgba(f.rgb, a * f.textAlpha), 0, 0);
        if (at.overflow) popClip();
    }
    if (auto bar = eng::draw::caretBar(f, r, x, tw, caret_))
        rect(float(bar->x0), float(bar->y0), float(bar->x1 - bar->x0), float(bar->y1 - bar->y0), rgba(f.rgb, a));
}

// Particle positions are offsets from the node's corner, scaled here. particle() wants half sizes,
// so a width of 10 at scale 1.5 is passed as 7.5.
void CanvasRenderer::particles(const eng::Node& n, const Rect& r, float a, float lk) {
    float s = box_.scale * lk;
    for (const auto& p : n.particles)
        if (p.color.a > 0)   // not behind a card
            particle(r.x + p.p.x * s, r.y + p.p.y * s, p.w * s / 2, p.h * s / 2, p.angle, rgba(rgbOf(p.color), p.color.a * a));
}

}  // namespace web
