#include "sdl_still.hpp"

#include <algorithm>
#include <optional>

#include "sdl/sdl_shapes.hpp"
#include "engine/engine.hpp"

namespace app {

StillLayer::StillLayer(SDL_Renderer* renderer) : renderer_(renderer) {}

StillLayer::~StillLayer() {
    for (Layer& l : layers_)
        if (l.tex) SDL_DestroyTexture(l.tex);
}

namespace {

// An item keeps its key this many frames before it counts as still: what changes now and then (a
// key typed, a timer) is likely to change again soon. What changed frame after frame (it moved,
// it faded) and stopped, or anything once nothing at all has changed for a while, has ended its
// animation: it counts as still after kCalm frames.
constexpr uint16_t kSettle = 20;
constexpr uint16_t kCalm = 1;
constexpr uint16_t kAnimation = 3;   // frames of change in a row that make an animation

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

bool StillLayer::settled(std::size_t i) const {
    return still_[i] >= (calm_ >= kCalm || burst_[i] >= kAnimation ? kCalm : kSettle);
}

void StillLayer::skip() {
    keys_.clear();
    nodes_.clear();
    lastNodes_.clear();
    tracks_.clear();
    lastTracks_.clear();
    still_.clear();
    burst_.clear();
    calm_ = 0;
    extents_.clear();
    lastFresh_.clear();
    for (Layer& l : layers_) l.held.clear();
}

bool StillLayer::suits(eng::Node& root, int W, int H, int outW, int outH) const {
    if (root.childCount() == 0 || keys_.size() < 2 || nodes_[1] != root.child(0)) return false;
    eng::Node& back = *root.child(0);
    if (!back.shown || !back.stretch || !back.image || !back.image->enabled || back.image->raycast) return false;
    if (back.alpha != 1 || back.scale != 1 || colorByte(back.image->color.a) != 255) return false;
    eng::ScreenRect lr = back.screenRect();
    if (lr.x > 0 || lr.y > 0 || lr.x + lr.w < eng::kScreenW || lr.y + lr.h < eng::kScreenH) return false;
    // Item 0 is the root, item 1 the background.
    if (!settled(1)) return false;
    return W > 0 && H > 0 && W <= outW + 2 && H <= outH + 2;
}

std::size_t StillLayer::leftOut(const Layer& layer, std::vector<char>* left) {
    // Valid when every item it holds is drawn now, in the same order and with the same key, and
    // none is drawn over a pixel of an item before it that the layer leaves out.
    std::size_t n = keys_.size(), j = 0, out = 0;
    const std::vector<Held>& held = layer.held;
    if (left) left->assign(n, 0);
    rects_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_Rect& r = extents_[i].r;
        if (j < held.size() && held[j].node == nodes_[i]) {
            if (held[j].key != keys_[i]) return SIZE_MAX;
            ++j;
            if (!empty(r))
                for (const SDL_Rect& m : rects_)
                    if (overlap(r, m)) return SIZE_MAX;
            continue;
        }
        ++out;
        if (left) (*left)[i] = 1;
        if (!empty(r)) rects_.push_back(r);
    }
    return j == held.size() ? out : SIZE_MAX;   // else an item it holds is gone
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
    // What each item draws now, and for how long it has drawn that: items are followed by their
    // node, so that nodes added or removed before them do not make them new.
    std::swap(nodes_, lastNodes_);
    std::swap(tracks_, lastTracks_);
    keys_.clear();
    nodes_.clear();
    keys.collect(root, 1, 1, 0, keys_, &nodes_);
    std::size_t n = keys_.size();
    still_.assign(n, 0);
    burst_.assign(n, 0);
    tracks_.resize(n);
    bool calm = n == lastNodes_.size();
    where_.clear();   // the last frame's item of each node, made only when the tree changed
    for (std::size_t i = 0; i < n; ++i) {
        const Track* last = nullptr;
        if (i < lastNodes_.size() && lastNodes_[i] == nodes_[i]) {
            last = &lastTracks_[i];
        } else {
            if (where_.empty())
                for (std::size_t k = 0; k < lastNodes_.size(); ++k) where_.emplace(lastNodes_[k], k);
            auto it = where_.find(nodes_[i]);
            if (it != where_.end()) last = &lastTracks_[it->second];
        }
        bool same = last && keys_[i] != 0 && last->key == keys_[i];
        if (same) {
            still_[i] = uint16_t(std::min<int>(last->still + 1, kSettle));
            burst_[i] = last->burst;
        } else {
            burst_[i] = uint16_t(last && last->still == 0 ? std::min<int>(last->burst + 1, kSettle) : 1);
        }
        tracks_[i] = {keys_[i], still_[i], burst_[i]};
        calm = calm && same;
    }
    calm_ = calm ? uint16_t(std::min<int>(calm_ + 1, kSettle)) : 0;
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
    fresh_.clear();
    freshMarks_.assign(n, 0);
    rects_.clear();
    std::size_t freshOut = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_Rect& r = extents_[i].r;
        bool out = !settled(i);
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
            fresh_.push_back({nodes_[i], keys_[i]});
            freshMarks_[i] = 1;
        }
    }
    // The kept layer that leaves out the fewest items. A new one is drawn when none will do, or
    // when one would leave out fewer and none was drawn lately, or many fewer, or all has come to
    // rest (what changes now and then is not drawn into a layer every time). It holds what was
    // chosen above if the last frame chose the same; while what moves still spreads from frame to
    // frame, it holds only the still items before the first that moves, which nothing drawn
    // after them can spoil.
    bool steady = fresh_ == lastFresh_ || calm_ >= kCalm;
    lastFresh_ = fresh_;
    Layer* use = nullptr;
    std::size_t useOut = SIZE_MAX;
    for (Layer& l : layers_) {
        if (!l.tex || l.w != W || l.h != H) continue;
        std::size_t out = leftOut(l, nullptr);
        if (out < useOut) {
            use = &l;
            useOut = out;
        }
    }
    const std::vector<char>* hold = nullptr;
    if (!use && steady) {
        hold = &freshMarks_;
    } else if (!use) {
        prefixMarks_.assign(n, 0);
        for (std::size_t i = 1; i < n && keys_[i] != 0 && settled(i); ++i) prefixMarks_[i] = 1;
        hold = &prefixMarks_;
    } else if (freshOut < useOut && steady &&
               (frame_ - lastBuilt_ >= kSettle || calm_ == kCalm || useOut - freshOut >= n / 4)) {
        hold = &freshMarks_;
    }
    if (hold) {
        Layer* old = use;
        use = nullptr;
        for (Layer& l : layers_)
            if (&l != old && (!use || l.lastUse < use->lastUse)) use = &l;
        if (!use->tex || use->w != W || use->h != H) {
            if (use->tex) SDL_DestroyTexture(use->tex);
            use->held.clear();
            use->tex = SDL_CreateTexture(renderer_, format(), SDL_TEXTUREACCESS_TARGET, W, H);
            use->w = W;
            use->h = H;
        }
        SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
        if (!use->tex || SDL_SetRenderTarget(renderer_, use->tex) != 0) {
            use->held.clear();
            marks_.assign(n, 1);
            run(marks_, Target::ClearScreen);
            drawnItems_ = n;
            return;
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        marks_ = *hold;
        run(marks_, Target::Layer);
        SDL_SetRenderTarget(renderer_, prev);
        use->held.clear();
        for (std::size_t i = 0; i < n; ++i)
            if (marks_[i]) use->held.push_back({nodes_[i], keys_[i]});
        lastBuilt_ = frame_;
    }
    use->lastUse = frame_;
    SDL_SetTextureBlendMode(use->tex, SDL_BLENDMODE_NONE);
    SDL_Rect dst{px(box.x0), px(box.y0), W, H};
    SDL_RenderCopy(renderer_, use->tex, nullptr, &dst);
    drawnItems_ = leftOut(*use, &marks_);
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
