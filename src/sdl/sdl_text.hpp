#pragma once
// Text for the window: the shipped fonts (regular and bold) and a cache of text textures.
//
// A label is rasterised once into one texture that holds all its lines, already wrapped, aligned
// and coloured (rich `<color=#RRGGBB>` spans included, the outline under the letters), and kept
// under a key made of everything that decides its pixels: text, pixel size, face, colour, wrap
// width, alignment and outline. Drawing the same label again, or fading and sliding it, reuses
// the texture; nothing is rasterised again until what it shows changes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets.hpp"
#include "engine/draw_plan.hpp"
#include "engine/node.hpp"
#include "engine/text_layout.hpp"

namespace app {

// The two faces, read once into memory; every size is served by the same two font objects.
class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // Loads fonts/DejaVuSans.ttf and fonts/DejaVuSans-Bold.ttf of the data folder `dir` through
    // `assets` (TTF_Init must have run). False, with the reason in `error`, when the regular face
    // cannot be read; a missing bold face falls back to the regular one.
    bool load(const eng::AssetReader& assets, const std::string& dir, std::string& error);
    bool ok() const { return regular_ != nullptr; }
    // The face at a pixel size and outline width (its size and outline are set on each call).
    TTF_Font* get(bool bold, int px, int outlinePx);

private:
    std::string regularData_, boldData_;   // a font object reads its file as it goes
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int px_[2]{0, 0};   // the size each font object is set to
};

// Rich-text spans (engine/text_layout.hpp).
using eng::text::TextRun;
using eng::text::parseRich;

// What a text texture shows; equal styles give the same pixels.
struct TextStyle : eng::draw::TextLook {
    int outlinePx = 0;
    uint32_t outlineRgb = 0;
    std::string key() const;
};

// A one-line text that must fit `width` pixels: the style unchanged when it fits; else at the
// largest size from `minPx` up that fits; else at `minPx`, cut after the last character that
// leaves room and ended with "…". Rich text only shrinks (a cut could break its markup). The
// text is never wrapped.
TextStyle fitLine(Fonts& fonts, const TextStyle& style, int width, int minPx);

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUse = 0;
        // With the software renderer: the pixels, and a copy faded to `fadedAlpha` (see faded()).
        SDL_Surface* pixels = nullptr;
        mutable SDL_Texture* fadedTexture = nullptr;
        mutable Uint8 fadedAlpha = 0;
        void destroy();
    };
    TextCache(SDL_Renderer* renderer, Fonts& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture for a style, rasterised on first use. Null for empty text or without fonts.
    const Entry* get(const TextStyle& style);
    // fitLine with these fonts, remembered for the next frames.
    const TextStyle& fitted(const TextStyle& style, int width, int minPx);
    // With the software renderer, the entry's texture with its alpha scaled by `alpha` (kept until
    // another alpha is asked for): SDL blends it several times faster than it fades the texture
    // while copying. Null with other renderers, which fade for free.
    SDL_Texture* faded(const Entry& e, Uint8 alpha);
    // Marks the start of a drawn frame; textures unused for `maxAge` frames are freed.
    void nextFrame(uint64_t maxAge = 600);
    std::size_t size() const { return entries_.size(); }
    std::size_t rasterised() const { return rasterised_; }
    void clear();

    // Splits plain text into lines no wider than `width` pixels (0: only at line breaks), at
    // spaces, or inside a word that is wider than the line. Each line is a byte range [first, second).
    static std::vector<std::pair<std::size_t, std::size_t>> wrap(TTF_Font* font, const std::string& text, int width);

private:
    SDL_Surface* rasterise(const TextStyle& style);
    SDL_Renderer* renderer_;
    Fonts& fonts_;
    bool software_ = false;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, TextStyle> fits_;
    uint64_t frame_ = 0;
    std::size_t rasterised_ = 0;
};

}  // namespace app
