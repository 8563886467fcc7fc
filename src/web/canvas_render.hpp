#pragma once
// Draws the node tree on the page's 2D canvas, as the window's renderer does: the scene root, then
// the persistent objects; children in index order; hidden nodes and their subtrees skipped; a
// clipping node's children cut to its rectangle. Each node shows, in order: its shadow, its
// outline (a border round an image; round the letters of a label without an image), its image (a
// rounded rectangle), a slider's fill, its label or text field, its particles; the look's alpha,
// scale and offset apply to the whole subtree.
//
// Everything is drawn in device pixels (the canvas is as large as the screen's pixels), so type
// and edges stay sharp at every size and pixel ratio. Text is the browser's, in the shipped fonts
// (loaded with @font-face before the first frame), measured by the canvas and broken into lines
// by the engine's own line breaking (engine/text_layout.hpp); the lines of each label are kept
// until what decides them changes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw_plan.hpp"
#include "engine/engine.hpp"

namespace web {

// Where the 720 x 1280 logical screen lies in a canvas of w x h pixels, as in the window
// (engine/draw_plan.hpp).
using Letterbox = eng::draw::Letterbox;
using eng::draw::letterbox;

class CanvasRenderer {
public:
    // Draws the canvas of `outW` x `outH` pixels. `clock` (seconds) drives the caret. Only what
    // changed since the last draw is painted again, unless `whole`: every node the renderer visits
    // is an item with a key (engine/frame_keys.hpp) and an extent, the box its own drawing touched;
    // the items whose key changed (or that change by themselves) make the damage, the box round
    // where they drew last time and where they draw now, and every item that touches it is drawn
    // again, in order, cut to it. A changed tree, canvas or font, or damage over most of the
    // screen, draws the whole canvas.
    void draw(eng::Engine& engine, int outW, int outH, double clock, bool whole = false);
    // After draw(): how much of the screen the last one painted (1: all of it).
    double painted() const { return painted_; }
    const eng::draw::PixelBox& damage() const { return damage_; }

    // The button drawn pressed this frame (the engine's pressedButton); compared, never dereferenced.
    const eng::Node* pressed = nullptr;
    // After draw(): whether a focused text field with its caret was drawn, and the next time
    // (same clock) at which the caret blinks.
    bool caretShown() const { return caret_.shown(); }
    double nextBlink() const { return caret_.nextBlink(); }
    const Letterbox& box() const { return box_; }
    // Forgets every laid-out label (the fonts changed).
    void clearText() {
        layouts_.clear();
        fits_.clear();
        lastKeys_.clear();
    }

private:
    using Rect = eng::draw::Rect;
    // A label laid out at a pixel size: its pieces (one colour each) with their places, in
    // pixels from the top left of the text, and the size of the whole.
    struct Piece { std::string text; uint32_t rgb; float x, y, w; };
    struct Layout { std::vector<Piece> pieces; float w = 0, h = 0, ascent = 0; uint64_t lastUse = 0; };
    using TextStyle = eng::draw::TextLook;
    const Layout& layout(const TextStyle& st);
    // A label that keeps to one line of `width` pixels: the style as it fits (engine/text_layout.hpp),
    // remembered for the next frames.
    const TextStyle& fitted(const TextStyle& st, int width, int minPx);

    void node(eng::Node& n, float alpha, float look);
    void image(eng::Node& n, const Rect& r, float alpha, float look);
    void label(const eng::Node& n, const Rect& r, float alpha, float look);
    void field(eng::Node& n, const Rect& r, float alpha, float look);
    void particles(const eng::Node& n, const Rect& r, float alpha, float look);

    // The drawing calls: each adds what it touches to the current item's extent, and reaches the
    // canvas only while the walk paints (painting_) and the item is one to paint.
    void touch(float x0, float y0, float x1, float y1);
    bool painting() const { return painting_ && (!marks_ || (*marks_)[item_]); }
    void shape(float x0, float y0, float x1, float y1, float radius, uint32_t rgba, float ring, float soft);
    void rect(float x, float y, float w, float h, uint32_t rgba);
    void text(const Piece& p, float x, float y, float scale, int px, bool bold, uint32_t rgba, float outline,
              uint32_t outlineRgba);
    void particle(float cx, float cy, float hw, float hh, float angle, uint32_t rgba);
    void pushClip(const eng::draw::PixelBox& b);
    void popClip();
    // Walks both trees: painting, or only working out each item's extent.
    void walk(eng::Engine& engine, bool paint);

    std::unordered_map<std::string, Layout> layouts_;
    std::unordered_map<std::string, TextStyle> fits_;
    uint64_t frame_ = 0;
    Letterbox box_;
    eng::draw::Caret caret_;

    std::vector<uint64_t> keys_, lastKeys_;
    std::vector<const eng::Node*> nodes_, lastNodes_;
    std::vector<eng::draw::PixelBox> extents_, lastExtents_;   // per item; x1 <= x0: nothing drawn
    std::vector<eng::draw::PixelBox> clips_;                   // the clips in force, innermost last
    std::vector<char> paintMarks_;
    const std::vector<char>* marks_ = nullptr;   // the items to paint; null: all
    std::size_t item_ = 0;
    bool painting_ = true;
    int lastW_ = 0, lastH_ = 0;
    double painted_ = 1;
    eng::draw::PixelBox damage_{0, 0, 0, 0};
};

}  // namespace web
