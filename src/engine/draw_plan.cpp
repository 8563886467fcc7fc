/*
 * Turns nodes and a letterbox into pixel geometry, colours and text styles, painting nothing
 * itself. The letterbox gives a scale and an offset, toPixels applies them to a node's rectangle,
 * and the plan functions size images, labels and fields from the result. For a text field the
 * order matters: planField gives the padding and style, placeFieldText needs them to place the
 * measured text, and caretBar needs the x found there. The Caret is the state that lasts between
 * frames, and its beginFrame must set the clock before planField gives it the focus.
 */
#include "engine/draw_plan.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/text_layout.hpp"

namespace eng::draw {

namespace {

float luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

uint32_t rgbOf(const Color& c) {
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

// The tighter side sets the scale: an output of 1000 x 1280 gets scale 1 and bars of 140 pixels
// left and right. An empty output keeps the default scale of 1, not 0.
Letterbox letterbox(int w, int h) {
    Letterbox b;
    if (w <= 0 || h <= 0) return b;
    b.scale = std::min(float(w) / kScreenW, float(h) / kScreenH);
    b.x0 = std::floor((float(w) - kScreenW * b.scale) / 2);
    b.y0 = std::floor((float(h) - kScreenH * b.scale) / 2);
    return b;
}

Rect toPixels(const Letterbox& box, const ScreenRect& r) {
    float s = box.scale;
    return {box.x0 + r.x * s, box.y0 + r.y * s, r.w * s, r.h * s};
}

Backdrop backdrop(Node& root, const Letterbox& box) {
    Backdrop out;
    if (!root.shown || root.childCount() == 0) return out;
    Node& bg = *root.child(0);
    if (!bg.shown || !bg.image || !bg.image->enabled || bg.image->color.a < 1 || bg.alpha < 1 || root.alpha < 1) return out;
    ScreenRect r = bg.screenRect();
    // Half a unit of slack, so that rounding in the layout does not disqualify a background that
    // covers the screen.
    if (r.x > 0.5f || r.y > 0.5f || r.x + r.w < kScreenW - 0.5f || r.y + r.h < kScreenH - 0.5f) return out;
    out.fill = bg.image->color;
    for (std::size_t i = 0; i < bg.childCount(); ++i) {
        const Node& band = *bg.child(i);
        // Only childless images count as bands; one with children of its own is left out, along
        // with its subtree.
        if (!band.shown || !band.image || !band.image->enabled || band.childCount() > 0) continue;
        Color c = band.image->color;
        c.a *= band.alpha;
        if (c.a <= 0.002f) continue;
        out.shapes.push_back({toPixels(box, band.screenRect()), band.image->radius * box.scale, c});
    }
    return out;
}

// Rounds the edges, not the width, so neighbours that share an edge stay flush: x 10.4 with width
// 10.4 spans 10 to 21, and the next one starts at 21.
PixelBox clipBox(const Rect& r) { return {px(r.x), px(r.y), px(r.x + r.w), px(r.y + r.h)}; }

std::optional<Shown> shownAs(const Node& n, float alpha, float look) {
    if (!n.shown) return std::nullopt;
    float a = alpha * n.alpha;
    float lk = look * n.scale;
    if (a <= 0.002f || lk <= 0.001f) return std::nullopt;
    return Shown{a, lk};
}

ImagePlan planImage(const Node& n, const Rect& r, float s, float a, bool pressed) {
    const Image& im = *n.image;
    ImagePlan p;
    p.box = clipBox(r);
    auto [x0, y0, x1, y1] = p.box;
    p.radius = px(im.radius * s);
    // A thin outline never rounds away: width 0.3 at scale 1 still gives one pixel.
    p.outline = n.outline && n.outline->enabled && n.outline->width > 0 ? std::max(1, px(n.outline->width * s)) : 0;
    p.fill = im.color;
    if (pressed) p.fill = {p.fill.r * 0.86f, p.fill.g * 0.86f, p.fill.b * 0.86f, p.fill.a};
    p.fill.a *= a;
    int ow = p.outline;
    if (n.shadow && n.shadow->enabled) {
        const Effect& sh = *n.shadow;
        // Offsets count y upwards and pixels count it downwards, hence the minus: an offset y of
        // -4 at scale 1.5 puts the shadow 6 pixels lower.
        int dx = px(sh.offset.x * s), dy = px(-sh.offset.y * s);
        p.shadow = true;
        p.shadowBox = {x0 - ow + dx, y0 - ow + dy, x1 + ow + dx, y1 + ow + dy};
        p.shadowSoft = std::max(1, px(4 * s));
        p.shadowColor = sh.color;
        p.shadowColor.a *= a;
    }
    if (ow > 0) {
        p.outlineColor = n.outline->color;
        p.outlineColor.a *= a;
    }
    if (n.slider) {
        const Slider& sl = *n.slider;
        float range = sl.max - sl.min;
        // A range of zero shows an empty slider instead of dividing by zero. With min 0, max 10
        // and value 4, f is 0.4; a box 200 pixels wide with an inset of 4 then gets a fill of 77
        // (192 * 0.4, rounded).
        float f = range != 0 ? std::clamp((sl.value - sl.min) / range, 0.f, 1.f) : 0.f;
        int inset = std::max(1, px(4 * s));
        p.sliderFill = f > 0;
        p.sliderBox = {x0 + inset, y0 + inset, x0 + inset + px(float(x1 - x0 - 2 * inset) * f), y1 - inset};
        // Less the inset, so the fill's corners run parallel to the image's.
        p.sliderRadius = std::max(0, p.radius - inset);
        p.sliderColor = sl.fill;
        p.sliderColor.a *= a;
    }
    return p;
}

std::optional<LabelPlan> planLabel(const Node& n, const Rect& r, float s, float lk) {
    const Label& l = *n.label;
    if (!l.enabled || l.text.empty()) return std::nullopt;
    bool bare = !n.image;
    const Effect* outline = bare && n.outline && n.outline->enabled ? &*n.outline : nullptr;
    LabelPlan p;
    // Points into the node, so the plan must not outlive the node's shadow.
    p.shadow = bare && n.shadow && n.shadow->enabled ? &*n.shadow : nullptr;
    p.look.text = text::drawnText(l.text);
    p.look.px = std::max(1, px(l.size * s));
    p.look.bold = l.bold;
    p.look.rich = l.rich;
    p.look.rgb = rgbOf(l.color);
    // Dividing by the look's scale gives the width at rest, so lines do not rewrap while a node
    // grows or shrinks: 150 pixels at look 0.5 count as 300. lk must not be 0; shownAs turns such
    // nodes away.
    p.restWidth = px(r.w / lk);
    // At least 1, because 0 means no wrapping.
    p.look.wrapWidth = l.wrap ? std::max(1, p.restWidth) : 0;
    p.look.align = l.align;
    if (outline && outline->width > 0) {
        p.outlinePx = std::max(1, px(outline->width * s));
        p.outlineRgb = rgbOf(outline->color);
    }
    p.fitMinPx = std::max(1, px(l.size * l.fitMin * s));
    return p;
}

// A centred text wider than the rectangle sticks out equally on both sides: 140 in 100 starts 20
// pixels to the left.
Point placeText(const Label& l, const Rect& r, float tw, float th) {
    float x = l.align == Align::Left ? r.x : l.align == Align::Center ? r.x + (r.w - tw) / 2 : r.x + r.w - tw;
    float y = l.valign == VAlign::Top ? r.y : l.valign == VAlign::Middle ? r.y + (r.h - th) / 2 : r.y + r.h - th;
    return {x, y};
}

Point shadowShift(const Effect& shadow, float s, float lk) {
    return {std::round(shadow.offset.x * s * lk), std::round(-shadow.offset.y * s * lk)};
}

void Caret::focus(const Node* field, const std::string& text) {
    shown_ = true;
    // A new field or changed text restarts the period, so the caret is lit right after a
    // keystroke.
    if (field != node_ || text != text_) {
        node_ = field;
        text_ = text;
        epoch_ = clock_;
    }
}

double Caret::nextBlink() const {
    if (steady_) return clock_ + 1e9;
    // The next whole multiple of kHalf after the epoch: with epoch 10 and clock 10.6, one half has
    // passed, so the answer is 11.06.
    return epoch_ + (std::floor((clock_ - epoch_) / kHalf) + 1) * kHalf;
}

FieldPlan planField(const Node& n, const Rect& r, float boxScale, float lk, Caret& caret) {
    const InputField& in = *n.input;
    FieldPlan f;
    f.s = boxScale * lk;
    bool dark = n.image && n.image->color.a > 0.3f && luminance(n.image->color) < 0.5f;
    f.rgb = dark ? 0xFFFFFF : 0x2B2250;
    f.focused = in.focused;
    if (f.focused) caret.focus(&n, in.text);
    f.empty = in.text.empty();
    const std::string& shown = f.empty ? (f.focused ? std::string() : in.placeholder) : in.text;
    // r.h is in pixels, so it is first brought back to logical units: 120 pixels at f.s 1.5 are 80
    // units, giving size 33.6. The cap of 40 takes over from a height of about 95.
    f.size = std::min(40.f, r.h / f.s * 0.42f);
    f.pad = 22 * f.s;
    if (!shown.empty()) f.look.text = text::drawnText(shown);
    // Uses boxScale without the look, as labels do: the text is laid out at rest and stretched
    // afterwards.
    f.look.px = std::max(1, px(f.size * boxScale));
    f.look.bold = !f.empty;
    f.look.rgb = f.rgb;
    f.look.align = Align::Left;
    f.textAlpha = f.empty ? 0.5f : 1.f;
    return f;
}

FieldText placeFieldText(const FieldPlan& f, const Rect& r, float tw, float th) {
    FieldText t;
    float avail = r.w - 2 * f.pad;
    t.overflow = tw > avail;
    // A text that is too long is aligned to the right padding, so the end being typed stays in
    // view. A field at 0, 300 wide with padding 33, starts a text of 400 at -133 and clips it to
    // 33..267.
    t.x = t.overflow ? r.x + r.w - f.pad - tw : r.x + (r.w - tw) / 2;
    t.at = {std::round(t.x), std::round(r.y + (r.h - th) / 2)};
    if (t.overflow) {
        int x = px(r.x + f.pad), y = px(r.y);
        t.clip = {x, y, x + px(avail), y + px(r.h)};
    }
    return t;
}

std::optional<PixelBox> caretBar(const FieldPlan& f, const Rect& r, float x, float tw, const Caret& caret) {
    if (!f.focused || !caret.lit()) return std::nullopt;
    float s = f.s;
    // An empty field has its caret in the middle, where the first centred letter will appear.
    float cx = f.empty ? r.x + r.w / 2 : std::min(x + tw + 3 * s, r.x + r.w - f.pad / 2);
    float ch = f.size * 1.15f * s;
    int w = std::max(2, px(3 * s));
    // The right edge is the rounded left edge plus w, so the bar keeps its thickness wherever it
    // lands.
    return PixelBox{px(cx), px(r.y + (r.h - ch) / 2), px(cx) + w, px(r.y + (r.h + ch) / 2)};
}

std::optional<RingPlan> planFocusRing(const Engine& engine, const Letterbox& box) {
    const Node* n = engine.access().focused();
    if (!n || n->removed() || !n->shownInHierarchy()) return std::nullopt;
    ScreenRect r = n->screenRect();
    float s = box.scale;
    int w = std::max(2, px(5 * s));
    int gap = std::max(1, px(4 * s));
    Rect p = toPixels(box, r);
    RingPlan ring;
    ring.width = w;
    // At scale 1 the gap is 4 and each ring 5 wide: the dark ring ends 9 pixels outside the node,
    // the gold one 14.
    ring.inner = {px(p.x) - gap - w, px(p.y) - gap - w, px(p.x + p.w) + gap + w, px(p.y + p.h) + gap + w};
    ring.outer = {ring.inner.x0 - w, ring.inner.y0 - w, ring.inner.x1 + w, ring.inner.y1 + w};
    float radius = n->image ? n->image->radius : 12;
    // The corner radius grows by the same distance as the outer edge, up to half the shorter side,
    // beyond which a rounded box has no straight edge left.
    ring.radius = px(std::min(radius * s + float(gap + 2 * w), float(std::min(ring.outer.x1 - ring.outer.x0,
                                                                            ring.outer.y1 - ring.outer.y0)) / 2));
    ring.gold = Color::hex(0xFFC93C);
    ring.dark = Color::hex(0x140D33);
    return ring;
}

}  // namespace eng::draw
