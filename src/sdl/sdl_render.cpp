/*
 * Draws one frame of the node tree and works out a key that tells whether a frame would look new.
 * draw() paints the bars, the scene, the persistent tree and the focus ring in that order, each
 * over the one before. node() walks a tree depth first and hands what is shown to image(),
 * label(), field() and particles(), which take places and looks from the eng::draw plans and turn
 * them into shapes, textures and triangles. For a root that paints nothing itself, still_ runs the
 * scene's walk through a callback, with marks_, extents_ and item_ saying which items to draw or
 * measure.
 */
#include "sdl_render.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

// Takes off the bar, then the scale: with x0 = 0 and scale = 0.625 (720 units over 450 points), x
// = 225 gives 360.
eng::Vec2 windowToLogical(float x, float y, int w, int h) {
    Letterbox b = letterbox(w, h);
    return {(x - b.x0) / b.scale, (y - b.y0) / b.scale};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Fonts& fonts)
    : renderer_(renderer), text_(renderer, fonts), shapes_(renderer), still_(renderer) {}

uint64_t SceneRenderer::frameKey(eng::Engine& engine, const Letterbox& box, int outW, int outH) const {
    uint64_t key = app::frameKey(engine, box, outW, outH, NodeKeys{engine.pressedButton()});
    // The focus ring is drawn over everything, following its control.
    if (auto ring = eng::draw::planFocusRing(engine, box); ring && key != 0) {
        const eng::draw::PixelBox& o = ring->outer;
        // Multiplying after each xor makes the order of the edges count. The step through uint32_t
        // keeps a negative edge from filling the key's upper half with ones.
        for (int v : {o.x0, o.y0, o.x1, o.y1}) key = (key ^ uint64_t(uint32_t(v))) * 1099511628211ull;
        // 0 is kept for "no key", which Front::present() always draws, so a mix that lands on 0
        // becomes 1.
        if (key == 0) key = 1;
    }
    return key;
}

SDL_FRect SceneRenderer::toPixels(const eng::ScreenRect& r) const {
    eng::draw::Rect p = eng::draw::toPixels(box_, r);
    return {p.x, p.y, p.w, p.h};
}

namespace {

eng::draw::Rect plain(const SDL_FRect& r) { return {r.x, r.y, r.w, r.h}; }
// A PixelBox holds edges, an SDL_Rect a size: edges 10, 20, 110, 70 become a rectangle at 10, 20
// of 100 x 50.
SDL_Rect sdlRect(const eng::draw::PixelBox& b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

}  // namespace

// The frame's state (box_, pressed, the caret, the text and shape caches) is set up first, because
// the node methods read it from the members.
void SceneRenderer::draw(eng::Engine& engine, const Letterbox& box, int outW, int outH, double clock) {
    box_ = box;
    pressed = engine.pressedButton();
    caret_.beginFrame(clock, engine.comfort().still());
    text_.nextFrame();
    shapes_.nextFrame(px(eng::kScreenW * box.scale));
    SDL_Rect screen{px(box.x0), px(box.y0), px(eng::kScreenW * box.scale), px(eng::kScreenH * box.scale)};
    SDL_Rect out{0, 0, outW, outH};
    // With no overlap the screen becomes empty at 0, 0, and the second bar below then covers the
    // whole output.
    if (!SDL_IntersectRect(&screen, &out, &screen)) screen = {0, 0, 0, 0};
    // The bars round the screen show the scene's background carried on (engine/draw_plan); the
    // screen itself is cleared only where no still layer covers it.
    eng::draw::Backdrop back = eng::draw::backdrop(engine.sceneRoot(), box);
    auto clear = [&](const SDL_Rect& q) { shapes_.shape(q.x, q.y, q.x + q.w, q.y + q.h, 0, back.fill); };
    // The bars above and below take the full width, those at the sides only the screen's height,
    // so none overlap. In a 1000 x 800 output with a 450 x 800 screen at x = 275, the first two
    // have height 0 and are skipped; the others are 275 wide, at x = 0 and x = 725.
    for (const SDL_Rect& q : {SDL_Rect{0, 0, outW, screen.y}, SDL_Rect{0, screen.y + screen.h, outW, outH - screen.y - screen.h},
                              SDL_Rect{0, screen.y, screen.x, screen.h},
                              SDL_Rect{screen.x + screen.w, screen.y, outW - screen.x - screen.w, screen.h}}) {
        if (q.w <= 0 || q.h <= 0) continue;
        clear(q);
        // The backdrop's shapes are placed in the output, not in the bar, so the clip leaves each
        // bar its own part of them.
        shapes_.pushClip(q);
        for (const eng::draw::BackdropShape& b : back.shapes)
            shapes_.shape(px(b.r.x), px(b.r.y), px(b.r.x + b.r.w), px(b.r.y + b.r.h), px(b.radius), b.color);
        shapes_.popClip();
    }
    shapes_.pushClip(screen);
    eng::Node& root = engine.sceneRoot();
    // The callback below starts its walk with alpha 1 and look 1 and leaves clearing to the
    // target, which fits only a shown root with nothing of its own to paint, fade, scale or clip.
    bool plainRoot = root.shown && !root.image && !root.label && !root.input && root.particles.empty() &&
                     root.alpha == 1 && root.scale == 1 && !root.clip;
    if (plainRoot) {
        using Target = StillLayer::Target;
        // Each call walks the whole scene for one target. Measure notes extents without painting;
        // Layer moves box_ to 0, 0 and swaps the clips, and both must be put back before the
        // callback returns, since later drawing uses them.
        still_.draw(root, NodeKeys{pressed}, box, outW, outH,
                    [&](const std::vector<char>& marks, Target target, std::vector<SDL_Rect>& extents) {
            Letterbox saved = box_;
            std::vector<SDL_Rect> clips;
            if (target == Target::Layer) {
                // Into the layer: the screen at its top left.
                clips = shapes_.takeClips();
                box_.x0 = box_.y0 = 0;
                shapes_.pushClip({0, 0, px(eng::kScreenW * box.scale), px(eng::kScreenH * box.scale)});
            }
            if (target == Target::ClearScreen) clear(screen);
            shapes_.measuring = target == Target::Measure;
            shapes_.origin = {px(box_.x0), px(box_.y0)};
            marks_ = &marks;
            extents_ = &extents;
            // Each walk counts from 0 again, or the indices would not match marks and extents.
            item_ = 0;
            node(root, 1, 1);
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
        still_.skip();
        clear(screen);
        item_ = 0;
        node(root, 1, 1);
    }
    // marks_ is null by now, so the persistent tree is drawn in full, over the scene.
    item_ = 0;
    node(engine.persistentRoot(), 1, 1);
    if (auto ring = eng::draw::planFocusRing(engine, box_)) {
        const eng::draw::PixelBox& o = ring->outer;
        const eng::draw::PixelBox& i = ring->inner;
        shapes_.shape(o.x0, o.y0, o.x1, o.y1, ring->radius, ring->gold, 1, ring->width);
        // The inner ring's radius is smaller by the line's width, so the two curves run parallel;
        // radius 3 with width 4 gives 0, not -1.
        shapes_.shape(i.x0, i.y0, i.x1, i.y1, std::max(0, ring->radius - ring->width), ring->dark, 1, ring->width);
    }
    shapes_.takeClips();
    caret_.endFrame();
}

void SceneRenderer::node(eng::Node& n, float alpha, float look) {
    // Items are numbered in drawing order, as NodeKeys::collect() counts them; with marks_, only
    // the marked ones are drawn (or measured) themselves.
    std::size_t index = item_++;
    std::optional<eng::draw::Shown> shown = eng::draw::shownAs(n, alpha, look);
    // A node that is not shown has used up one number and its subtree none; whoever makes the
    // marks must count the same way.
    if (!shown) return;
    float a = shown->alpha, lk = shown->look;
    SDL_FRect r = toPixels(n.screenRect());
    // An index beyond the marks is drawn rather than left out. An unmarked node still has its
    // children walked, as they have marks of their own.
    if (!marks_ || index >= marks_->size() || (*marks_)[index]) {
        if (extents_) shapes_.startExtent();
        if (n.image && n.image->enabled) image(n, r, a, lk);
        if (n.label) label(n, r, a, lk);
        if (n.input) field(n, r, a, lk);
        if (!n.particles.empty()) particles(n, r, a, lk);
        if (extents_ && index < extents_->size()) (*extents_)[index] = shapes_.extent();
    }
    if (n.childCount() == 0) return;
    // The clip holds for the children only: the node itself is drawn already. The return for
    // childless nodes comes before the push, so pushes and pops stay paired.
    if (n.clip) shapes_.pushClip(sdlRect(eng::draw::clipBox(plain(r))));
    for (std::size_t i = 0; i < n.childCount(); ++i) node(*n.child(i), a, lk);
    if (n.clip) shapes_.popClip();
}

void SceneRenderer::image(eng::Node& n, const SDL_FRect& r, float a, float lk) {
    const eng::draw::ImagePlan p = eng::draw::planImage(n, plain(r), box_.scale * lk, a, &n == pressed);
    auto [x0, y0, x1, y1] = p.box;
    int rad = p.radius, ow = p.outline;
    if (p.shadow) {
        // What the opaque image will cover of its shadow is not drawn. While a panel fades, the
        // image is still taken as covering it, so the fading card does not show its own shadow
        // through itself (as if the panel faded as one picture).
        std::vector<SDL_Rect> hidden;
        if (colorByte(n.image->color.a) == 255) {
            // A corner takes at most half the shorter side: a 100 x 40 box with radius 30 gets 20.
            int cr = std::min(rad, std::min(x1 - x0, y1 - y0) / 2);
            // A square of side cr * 0.7071 from the corner's centre just touches the arc, and one
            // pixel less keeps it inside: cr = 20 gives 14 - 1 = 13.
            int q = std::max(0, int(float(cr) * 0.7071f) - 1);   // a square inside each rounded corner
            hidden = {{x0 + cr, y0, x1 - x0 - 2 * cr, y1 - y0}, {x0, y0 + cr, x1 - x0, y1 - y0 - 2 * cr},
                      {x0 + cr - q, y0 + cr - q, q, q}, {x1 - cr, y0 + cr - q, q, q},
                      {x0 + cr - q, y1 - cr, q, q}, {x1 - cr, y1 - cr, q, q}};
        }
        const eng::draw::PixelBox& sb = p.shadowBox;
        shapes_.shape(sb.x0, sb.y0, sb.x1, sb.y1, rad + ow + p.shadowSoft / 2, p.shadowColor, p.shadowSoft, 0, hidden);
    }
    // Grown by ow on each side and ow thick, the line ends where the fill begins: a box from 10 to
    // 110 with ow = 3 gets an outline from 7 to 113.
    if (ow > 0) shapes_.shape(x0 - ow, y0 - ow, x1 + ow, y1 + ow, rad + ow, p.outlineColor, 1, ow);
    shapes_.shape(x0, y0, x1, y1, rad, p.fill);
    if (p.sliderFill) {
        const eng::draw::PixelBox& f = p.sliderBox;
        shapes_.shape(f.x0, f.y0, f.x1, f.y1, p.sliderRadius, p.sliderColor);
    }
}

void SceneRenderer::label(const eng::Node& n, const SDL_FRect& r, float a, float lk) {
    const eng::Label& l = *n.label;
    float s = box_.scale;
    std::optional<eng::draw::LabelPlan> p = eng::draw::planLabel(n, plain(r), s, lk);
    if (!p) return;
    const eng::Effect* shadow = p->shadow;
    TextStyle st;
    static_cast<eng::draw::TextLook&>(st) = std::move(p->look);
    st.outlinePx = p->outlinePx;
    st.outlineRgb = p->outlineRgb;
    if (l.fit) st = text_.fitted(st, std::max(1, p->restWidth), p->fitMinPx);
    const TextCache::Entry* e = text_.get(st);
    if (!e) return;
    // The texture has the outline's margin on each side, but the text is placed by its size
    // without it. A texture 106 wide with a 3 pixel outline is placed as 100; if that puts it at x
    // = 50, the copy starts at 47.
    float o = float(st.outlinePx) * lk;
    float tw = float(e->w) * lk - 2 * o, th = float(e->h) * lk - 2 * o;
    eng::draw::Point at = eng::draw::placeText(l, plain(r), tw, th);
    SDL_FRect dst{at.x - o, at.y - o, float(e->w) * lk, float(e->h) * lk};
    // At its own size the text lands on whole pixels and stays sharp; while it is scaled, rounding
    // would make it move in jerks.
    if (lk == 1) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    SDL_FRect sd = dst;
    if (shadow) {
        eng::draw::Point d = eng::draw::shadowShift(*shadow, s, lk);
        sd.x += d.x;
        sd.y += d.y;
    }
    bool seen = shapes_.addExtent(dst);
    // addExtent() stands left of the || so that the shadow is counted even when the text was seen
    // already.
    if (shadow) seen = shapes_.addExtent(sd) || seen;
    if (shapes_.measuring || !seen) return;
    if (shadow) {
        SDL_SetTextureColorMod(e->texture, colorByte(shadow->color.r), colorByte(shadow->color.g), colorByte(shadow->color.b));
        SDL_SetTextureAlphaMod(e->texture, colorByte(shadow->color.a * l.color.a * a));
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &sd);
    }
    SDL_Texture* tex = e->texture;
    Uint8 alpha = colorByte(l.color.a * a);
    // The faded texture has the alpha worked in, so alpha goes back to 255, or the fade would
    // count twice. Without one, the alpha mod below does the fading.
    if (alpha != 255)
        if (SDL_Texture* f = text_.faded(*e, alpha)) {
            tex = f;
            alpha = 255;
        }
    // Colour and alpha mods stay with a texture, so the shadow's tint must be taken off before the
    // text is copied.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

void SceneRenderer::field(eng::Node& n, const SDL_FRect& r, float a, float lk) {
    const eng::draw::FieldPlan f = eng::draw::planField(n, plain(r), box_.scale, lk, caret_);
    float tw = 0;
    // With no text to place, the caret is worked out from the field's middle and a text width of
    // 0.
    float x = r.x + r.w / 2;
    if (!f.look.text.empty()) {
        TextStyle st;
        static_cast<eng::draw::TextLook&>(st) = f.look;
        if (const TextCache::Entry* e = text_.get(st)) {
            tw = float(e->w) * lk;
            float th = float(e->h) * lk;
            eng::draw::FieldText t = eng::draw::placeFieldText(f, plain(r), tw, th);
            x = t.x;
            SDL_FRect dst{t.at.x, t.at.y, tw, th};
            if (t.overflow) shapes_.pushClip(sdlRect(t.clip));
            if (shapes_.addExtent(dst) && !shapes_.measuring) {
                SDL_SetTextureColorMod(e->texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(e->texture, colorByte(a * f.textAlpha));
                SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
            }
            // The same test as for the push, and outside the drawing branch, so a walk that only
            // measures pops its clip too.
            if (t.overflow) shapes_.popClip();
        }
    }
    if (auto bar = eng::draw::caretBar(f, plain(r), x, tw, caret_)) {
        eng::Color c = eng::Color::hex(f.rgb);
        c.a = a;
        shapes_.shape(bar->x0, bar->y0, bar->x1, bar->y1, 0, c);
    }
}

// Gathers all visible particles into one list of triangles, so that a single SDL_RenderGeometry
// call draws them.
void SceneRenderer::particles(const eng::Node& n, const SDL_FRect& r, float a, float lk) {
    float s = box_.scale * lk;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(n.particles.size() * 4);
    idx.reserve(n.particles.size() * 6);
    for (const auto& p : n.particles) {
        if (p.color.a <= 0) continue;   // behind a card
        float cx = r.x + p.p.x * s, cy = r.y + p.p.y * s;
        float hw = p.w * s / 2, hh = p.h * s / 2;
        float c = std::cos(p.angle), sn = std::sin(p.angle);
        SDL_Color col{colorByte(p.color.r), colorByte(p.color.g), colorByte(p.color.b), colorByte(p.color.a * a)};
        // Taken from the vertices so far, not from the particle's number, because skipped
        // particles add none.
        int base = int(v.size());
        // Corners are taken from the centre, so the particle turns about its middle. With y down,
        // a positive angle turns clockwise: at 90 degrees the corner -hw, -hh goes to hh, -hw.
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        for (auto& k : corners)
            v.push_back({{cx + k[0] * c - k[1] * sn, cy + k[0] * sn + k[1] * c}, col, {0, 0}});
        // Two triangles share the diagonal from corner 0 to corner 2; a base of 8 gives 8, 9, 10
        // and 8, 10, 11.
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
    // The bounds below start from v[0], which needs at least one vertex.
    if (v.empty()) return;
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& p : v) {
        x0 = std::min(x0, p.position.x);
        y0 = std::min(y0, p.position.y);
        x1 = std::max(x1, p.position.x);
        y1 = std::max(y1, p.position.y);
    }
    // One pixel more on each side takes in edges that fall between pixels: 10 to 20 becomes 9 with
    // width 12.
    if (shapes_.addExtent(SDL_FRect{x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2}) && !shapes_.measuring)
        SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

}  // namespace app
