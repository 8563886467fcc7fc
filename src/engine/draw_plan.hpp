#pragma once
// What both front ends draw for a node, decided once: where the logical screen lies in the output,
// a node's rectangle in pixels, the geometry of an image with its shadow, outline and slider fill,
// a label's style and place, and a text field's text, colour, padding and caret. Pure computations
// on the node tree and the letterbox; the window's renderer (app/sdl_render) and the page's canvas
// renderer (web/canvas_render) only paint what these say.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.hpp"

namespace eng::draw {

inline int px(float v) { return int(std::lround(v)); }
uint32_t rgbOf(const Color& c);   // 0xRRGGBB, the alpha left out

// Where the 720 x 1280 logical screen lies in an output of w x h pixels (or window points): the
// largest such rectangle that fits, centred, with bars on the other sides. A point of the logical
// screen (x, y) shows at (x0 + x * scale, y0 + y * scale).
struct Letterbox {
    float scale = 1;
    float x0 = 0, y0 = 0;
};
Letterbox letterbox(int w, int h);

struct Rect { float x, y, w, h; };        // output pixels
struct PixelBox { int x0, y0, x1, y1; };  // whole output pixels, x1 and y1 past the last

Rect toPixels(const Letterbox& box, const ScreenRect& r);

// What fills the output round the letterboxed screen: the scene's background carried on past the
// screen's edges (its colour, and the soft bands it holds where they reach beyond the screen), so
// a display of any shape shows one backdrop; the night colour when the scene's first node is not
// a background (an opaque image over the whole screen). Shapes in output pixels, in drawing order;
// the screen itself is drawn over them.
struct BackdropShape {
    Rect r;
    float radius;
    Color color;
};
struct Backdrop {
    Color fill = Color::hex(0x0C0820);
    std::vector<BackdropShape> shapes;
};
Backdrop backdrop(Node& sceneRoot, const Letterbox& box);
// A clipping node's rectangle, on whole pixels.
PixelBox clipBox(const Rect& r);

// A node under parents of this alpha and look scale: its own alpha and look scale with theirs
// applied, or nothing where it and its subtree do not show (hidden, faded out, shrunk to nothing).
struct Shown {
    float alpha, look;
};
std::optional<Shown> shownAs(const Node& n, float alpha, float look);

// An image at `s` pixels to the logical unit (the letterbox's scale times the look), at `alpha`:
// the rounded rectangle, the soft shadow behind it, the outline round it and a slider's fill, each
// with its colour at the alpha it is drawn with.
struct ImagePlan {
    PixelBox box;
    int radius = 0;
    Color fill;                 // darkened while pressed
    int outline = 0;            // the outline's width in pixels, 0: none
    Color outlineColor;
    bool shadow = false;
    PixelBox shadowBox{};       // the shadow's rectangle, outline included, shifted by its offset
    int shadowSoft = 0;         // the width of the shadow's soft edge
    Color shadowColor;
    bool sliderFill = false;    // a slider with some value shows its fill
    PixelBox sliderBox{};
    int sliderRadius = 0;
    Color sliderColor;
};
ImagePlan planImage(const Node& n, const Rect& r, float s, float alpha, bool pressed);

// What decides how a text is laid out, in pixels.
struct TextLook {
    std::string text;           // as drawn
    int px = 32;                // font size
    bool bold = false;
    bool rich = false;
    uint32_t rgb = 0xFFFFFF;    // colour of the text outside spans (the alpha is applied when drawn)
    int wrapWidth = 0;          // 0: no wrapping
    Align align = Align::Center;
};

// A node's label at the letterbox's scale `boxScale`: its text style, laid out at rest (the look's
// scale `look` only stretches what was laid out), and the shadow of its letters. A label on a node
// without an image carries the node's outline and shadow round its letters. Nothing for a label
// that is off or empty.
struct LabelPlan {
    TextLook look;
    const Effect* shadow = nullptr;
    int outlinePx = 0;          // round the letters, 0: none
    uint32_t outlineRgb = 0;
    int restWidth = 0;          // the node's width at rest, whole pixels (what a fitted label keeps to)
    int fitMinPx = 1;           // the smallest size a fitted label may take
};
std::optional<LabelPlan> planLabel(const Node& n, const Rect& r, float boxScale, float look);
// The top left of a laid-out text of tw x th pixels (as drawn) in the node's rectangle.
struct Point { float x, y; };
Point placeText(const Label& l, const Rect& r, float tw, float th);
// How far the letters' shadow lies from the letters, in whole pixels.
Point shadowShift(const Effect& shadow, float boxScale, float look);

// A text field's caret: it blinks from the moment the field took the focus or its text last
// changed, lit for the first half of each period.
class Caret {
public:
    static constexpr double kHalf = 0.53;
    void beginFrame(double clock, bool steady = false) {
        clock_ = clock;
        shown_ = false;
        steady_ = steady;
    }
    // A focused field with this text is drawn this frame.
    void focus(const Node* field, const std::string& text);
    void endFrame() {
        if (!shown_) node_ = nullptr;
    }
    bool shown() const { return shown_; }   // a focused field was drawn
    // With less motion the caret does not blink.
    bool lit() const { return steady_ || std::fmod(clock_ - epoch_, 1.06) < kHalf; }
    double nextBlink() const;                // the next time (same clock) at which the caret blinks

private:
    double clock_ = 0;
    bool shown_ = false;
    const Node* node_ = nullptr;
    std::string text_;
    double epoch_ = 0;
    bool steady_ = false;
};

// A text field: its text (the placeholder, faded, while empty; nothing but the caret while it is
// focused and empty), in a colour that reads on the field's background. Takes the caret's focus.
struct FieldPlan {
    uint32_t rgb = 0x2B2250;
    bool focused = false, empty = true;
    TextLook look;              // its text empty: no text
    float size = 0;             // logical units
    float s = 1;                // pixels to the logical unit
    float pad = 0;              // pixels, each side
    float textAlpha = 1;        // the text's alpha at node alpha 1
};
FieldPlan planField(const Node& n, const Rect& r, float boxScale, float look, Caret& caret);
// Where a text of tw x th pixels goes: centred, or kept to its end (and clipped) where it is wider
// than the field inside its padding.
struct FieldText {
    Point at;                   // rounded
    float x = 0;                // unrounded, for the caret
    bool overflow = false;
    PixelBox clip{};            // with overflow
};
FieldText placeFieldText(const FieldPlan& f, const Rect& r, float tw, float th);
// The caret's bar after a text of width tw that starts at x (tw 0 without text), when it is lit.
std::optional<PixelBox> caretBar(const FieldPlan& f, const Rect& r, float x, float tw, const Caret& caret);

// The keyboard's focus ring round the focused control: a gold ring outside a dark one, so it shows
// on the background and on white cards alike. Nothing while no control has the focus.
struct RingPlan {
    PixelBox outer, inner;       // the gold ring's and the dark ring's outer edges
    int radius = 0;              // of the outer edge
    int width = 0;               // of each ring
    Color gold, dark;
};
std::optional<RingPlan> planFocusRing(const Engine& engine, const Letterbox& box);

}  // namespace eng::draw
