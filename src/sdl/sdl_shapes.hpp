#pragma once
// Rounded rectangles, borders and fills drawn with an SDL_Renderer from cached textures, cut to a
// stack of clip rectangles.
//
// A shape is drawn in nine pieces from one cached corner texture per radius, so a rectangle of
// any size costs no new texture. With the software renderer, which copies plain pixels several
// times faster than it tints them, a corner texture holds its colour and the soft rows of a
// feathered edge come from strips made for it (nothing is stretched), and opaque parts are copied
// from a cached strip of their colour; other renderers tint one white texture per radius, and a
// white pixel for the straight parts.
// Textures unused for 600 frames are freed.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/math.hpp"

namespace app {

class Shapes {
public:
    explicit Shapes(SDL_Renderer* renderer);
    ~Shapes();
    Shapes(const Shapes&) = delete;
    Shapes& operator=(const Shapes&) = delete;

    // Marks the start of a drawn frame whose screen is `screenW` pixels wide (the narrowest
    // colour strip made), drops the clips and frees the textures long unused.
    void nextFrame(int screenW);
    // A rounded rectangle [x0, x1) x [y0, y1) in pixels; with `ring` > 0 only a border that wide.
    // Parts that lie under the `hidden` rectangles (an opaque image drawn over it) are skipped.
    void shape(int x0, int y0, int x1, int y1, int radius, eng::Color c, int feather = 1, int ring = 0,
               const std::vector<SDL_Rect>& hidden = {});

    // Clipping: what is drawn is cut to the intersection of the pushed rectangles.
    void pushClip(const SDL_Rect& r);
    void popClip();
    // Takes the clips away (none apply until they are given back) and gives them back.
    std::vector<SDL_Rect> takeClips();
    void restoreClips(std::vector<SDL_Rect> clips);
    // Sets the renderer's clip to the current one again (after a change of render target).
    void applyClip();

    // Where the drawing went: the rectangles drawn since startExtent(), cut to the clip, in
    // pixels from `origin`, make up extent(). While `measuring`, nothing is drawn, the extent
    // only grows. addExtent() tells whether anything of the rectangle lies inside the clip (when
    // nothing does, there is nothing to draw).
    bool measuring = false;
    SDL_Point origin{0, 0};
    void startExtent() { extent_ = {0, 0, 0, 0}; }
    bool addExtent(const SDL_Rect& r);
    bool addExtent(const SDL_FRect& r);   // rounded outwards, with a pixel to spare
    SDL_Rect extent() const { return extent_; }

    std::size_t textures() const { return corners_.size(); }

private:
    // A disc of the radius in a colour (ARGB), cut into the shape's corners, and the soft rows and
    // columns of its feathered edges.
    struct Corner {
        SDL_Texture* tex = nullptr;
        SDL_Texture* rows = nullptr;
        SDL_Texture* cols = nullptr;
        int rowsLength = 0, colsLength = 0;
        int radius = 0, feather = 1, ring = 0;
        uint32_t argb = 0;
        uint64_t lastUse = 0;
        void destroy() {
            for (SDL_Texture* t : {tex, rows, cols})
                if (t) SDL_DestroyTexture(t);
        }
    };
    Corner* corner(int radius, int feather, int ring, uint32_t argb);
    // The soft rows (vertical: columns) of the corner's edges, `e` deep, at least `length` long.
    SDL_Texture* edges(Corner& c, int e, int length, bool vertical);
    // A strip of kSolidRows rows of an opaque colour, at least `width` pixels wide.
    SDL_Texture* solid(uint32_t rgb, int width);
    // Fills q with the colour (the draw blend mode is set by the caller for a translucent one).
    void fill(const SDL_Rect& q, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

    SDL_Renderer* renderer_;
    bool software_ = false;   // SDL's software renderer
    std::map<std::tuple<int, int, int, uint32_t>, Corner> corners_;
    struct Solid {
        SDL_Texture* tex = nullptr;
        int w = 0;
        uint64_t lastUse = 0;
        void destroy() {
            if (tex) SDL_DestroyTexture(tex);
        }
    };
    static constexpr int kSolidRows = 16;
    std::map<uint32_t, Solid> solids_;
    SDL_Texture* white_ = nullptr;   // a white pixel, for the fills of renderers other than the software one
    std::vector<SDL_Rect> clips_;
    SDL_Rect extent_{0, 0, 0, 0};
    uint64_t frame_ = 0;
    int screenW_ = 0;
};

// A colour component (0..1) as a byte; a length in pixels rounded to the nearest whole pixel.
inline Uint8 colorByte(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }
inline int px(float v) { return int(std::lround(v)); }

}  // namespace app
