#pragma once
// Draws the node tree with an SDL_Renderer: the scene root, then the persistent objects; children
// in index order; hidden nodes and their subtrees skipped; a clipping node's children cut to its
// rectangle. Each node shows, in order: its shadow (an offset copy behind), its outline (a border
// round an image; round the letters of a label without an image), its image (an anti-aliased
// rounded rectangle), a slider's fill, its label or text field, its particles; the look's alpha,
// scale and offset apply to the whole subtree.
//
// The work is shared by three parts: the shapes and their texture caches (sdl_shapes), the text
// cache (sdl_text), and change detection with the still layer (sdl_still), which keeps what did
// not change since the last frame, from the background on in drawing order, in a texture that is
// copied. Everything is drawn in output pixels (no renderer scaling), so type and edges stay sharp
// at every window size.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdl/sdl_front.hpp"
#include "sdl/sdl_shapes.hpp"
#include "sdl/sdl_still.hpp"
#include "sdl/sdl_text.hpp"
#include "engine/draw_plan.hpp"
#include "engine/engine.hpp"

namespace app {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, Fonts& fonts);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the whole screen into the current render target of `outW` x `outH` pixels, with the
    // logical screen placed by `box` and the bars around it. `clock` (seconds) drives the caret.
    void draw(eng::Engine& engine, const Letterbox& box, int outW, int outH, double clock);

    // The button drawn pressed this frame (the engine's pressedButton); compared, never dereferenced.
    const eng::Node* pressed = nullptr;
    // After draw(): whether a focused text field with its caret was drawn, and the next time
    // (same clock) at which the caret blinks.
    bool caretShown() const { return caret_.shown(); }
    double nextBlink() const { return caret_.nextBlink(); }

    // What decides the pixels of the whole frame that draw() would draw now: equal keys, equal
    // pixels. 0 when the frame changes by itself (particles, a text field's caret).
    uint64_t frameKey(eng::Engine& engine, const Letterbox& box, int outW, int outH) const;

    TextCache& text() { return text_; }
    const StillLayer& still() const { return still_; }
    std::size_t shapeTextures() const { return shapes_.textures(); }

private:
    void node(eng::Node& n, float alpha, float look);
    void image(eng::Node& n, const SDL_FRect& r, float alpha, float look);
    void label(const eng::Node& n, const SDL_FRect& r, float alpha, float look);
    void field(eng::Node& n, const SDL_FRect& r, float alpha, float look);
    void particles(const eng::Node& n, const SDL_FRect& r, float alpha, float look);
    SDL_FRect toPixels(const eng::ScreenRect& r) const;

    SDL_Renderer* renderer_;
    TextCache text_;
    Shapes shapes_;
    StillLayer still_;
    std::size_t item_ = 0;                          // the next node's item number in node()
    const std::vector<char>* marks_ = nullptr;      // node() draws only the items marked (null: all)
    std::vector<SDL_Rect>* extents_ = nullptr;      // where the items drawn drew
    Letterbox box_;
    eng::draw::Caret caret_;
};

}  // namespace app
