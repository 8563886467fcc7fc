#pragma once
// Draws the node tree with an SDL_Renderer: the scene root, then the persistent objects; children
// in index order; hidden nodes and their subtrees skipped; a clipping node's children cut to its
// rectangle. Each node shows, in order: its shadow (an offset copy behind), its outline (a border
// round an image; round the letters of a label without an image), its image (an anti-aliased
// rounded rectangle), a slider's fill, its label or text field, its particles; the look's alpha,
// scale and offset apply to the whole subtree.
//
// Shapes are drawn in nine pieces from one cached corner texture per radius, so a rectangle of
// any size costs no new texture (with the software renderer, their opaque parts are copied from a
// cached strip of their colour, which SDL does faster than a fill); text comes from the TextCache.
// Everything is drawn in output pixels (no renderer scaling), so type and edges stay sharp at
// every window size. What did not change since the last frame, from the background on in drawing
// order, is kept in a still layer and copied (see layered()).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "app/sdl_front.hpp"
#include "app/sdl_text.hpp"
#include "engine/engine.hpp"

namespace app {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, Fonts& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the whole screen into the current render target of `outW` x `outH` pixels, with the
    // logical screen placed by `box` and the bars around it. `clock` (seconds) drives the caret.
    void draw(eng::Engine& engine, const Letterbox& box, int outW, int outH, double clock);

    // The button held under the pointer (drawn pressed); compared, never dereferenced.
    const eng::Node* pressed = nullptr;
    // After draw(): whether a focused text field with its caret was drawn, and the next time
    // (same clock) at which the caret blinks.
    bool caretShown() const { return caretShown_; }
    double nextBlink() const;

    // What decides the pixels of the whole frame that draw() would draw now: equal keys, equal
    // pixels. 0 when the frame changes by itself (particles, a text field's caret).
    uint64_t frameKey(eng::Engine& engine, const Letterbox& box, int outW, int outH) const;

    TextCache& text() { return text_; }
    std::size_t shapeTextures() const { return shapes_.size(); }

private:
    struct Shape { SDL_Texture* tex = nullptr; uint64_t lastUse = 0; };
    SDL_Texture* corner(int radius, int feather, int ring);
    // A strip of kSolidRows rows of an opaque colour, at least `width` pixels wide.
    SDL_Texture* solid(uint32_t rgb, int width);
    // Fills q with the colour (the draw blend mode is set by the caller for a translucent one).
    void fill(const SDL_Rect& q, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    // A rounded rectangle [x0, x1) x [y0, y1) in pixels; with `ring` > 0 only a border that wide.
    // Parts that lie under the `hidden` rectangles (an opaque image drawn over it) are skipped.
    void shape(int x0, int y0, int x1, int y1, int radius, eng::Color c, int feather = 1, int ring = 0,
               const std::vector<SDL_Rect>& hidden = {});
    // The still layer: when the scene's first child is an opaque full-screen image that takes no
    // pointer, it and the nodes drawn after it, in drawing order, up to the first that changed
    // since the last frame, are drawn once into a texture, which is copied while they stay the
    // same. Returns how many items (nodes in drawing order) it showed (0: none, the scene is
    // drawn node by node).
    std::size_t layered(eng::Node& root, int outW, int outH);
    // The pixel format of the layer textures.
    Uint32 layerFormat() const;
    // Appends to items_ what decides the pixels each node of the subtree draws itself, one item a
    // node in drawing order; false at the first node that changes by itself (particles, a text
    // field's caret), which gets no item, nor does anything after it.
    bool collect(eng::Node& n, float alpha, float look);
    // Adds what decides the pixels the node itself draws to h; false when they change by
    // themselves.
    bool own(eng::Node& n, uint64_t& h) const;
    // Adds the subtree's pixels to h as node() draws it; false when they change by themselves.
    bool subtree(eng::Node& n, float alpha, float look, uint64_t& h) const;
    void node(eng::Node& n, float alpha, float look);
    void image(eng::Node& n, const SDL_FRect& r, float alpha, float look);
    void label(const eng::Label& l, const SDL_FRect& r, float alpha, float look, const eng::Effect* outline,
               const eng::Effect* shadow);
    void field(eng::Node& n, const SDL_FRect& r, float alpha, float look);
    void particles(const eng::Node& n, const SDL_FRect& r, float alpha, float look);
    SDL_FRect toPixels(const eng::ScreenRect& r) const;
    void pushClip(const SDL_Rect& r);
    void popClip();

    SDL_Renderer* renderer_;
    bool software_ = false;   // SDL's software renderer
    TextCache text_;
    std::map<std::tuple<int, int, int>, Shape> shapes_;
    struct Solid { SDL_Texture* tex = nullptr; int w = 0; uint64_t lastUse = 0; };
    static constexpr int kSolidRows = 16;
    std::map<uint32_t, Solid> solids_;
    struct Layer { SDL_Texture* tex = nullptr; int w = 0, h = 0; uint64_t key = 0, lastUse = 0; std::size_t count = 0; };
    std::array<Layer, 3> layers_;
    std::vector<uint64_t> items_, lastItems_;   // what each node draws, this frame and the last
    std::vector<uint64_t> prefix_;                // prefix_[n]: the hash of the first n items
    std::size_t item_ = 0;                        // the next node's item number in node()
    std::size_t skip_ = 0, limit_ = SIZE_MAX;     // node() draws the items in [skip_, limit_)
    std::vector<SDL_Rect> clips_;
    Letterbox box_;
    uint64_t frame_ = 0;
    double clock_ = 0;
    bool caretShown_ = false;
    const eng::Node* caretNode_ = nullptr;
    std::string caretText_;
    double caretEpoch_ = 0;
};

}  // namespace app
