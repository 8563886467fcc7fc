#pragma once
// The window's still layer, over the change detection both front ends share
// (engine/frame_keys.hpp: every node the renderer visits is an item with a key).
//
// The still layer holds what does not move. An item is moving when its key changed lately (an
// item that changes now and then stays moving for a while; one that changed frame after frame and
// stopped, an animation that ended, is still again at once), and so is every item drawn after a
// moving one over any of its pixels. The still items are drawn once into a texture, in order; a
// frame copies it and draws the others over it, in order. That is the full drawing with still
// items moved ahead of moving ones they do not touch, so the pixels are the same. Items are
// followed from frame to frame by their node; where each draws (its extent) is kept from the last
// time it was drawn with the same key, the others are measured first. A few layers are kept, and
// a frame uses the one that leaves out the fewest items among those still right for it.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "sdl/sdl_front.hpp"
#include "engine/frame_keys.hpp"
#include "engine/node.hpp"

namespace app {

// The frame keys live below both front ends (engine/frame_keys.hpp).
using eng::draw::frameKey;
using eng::draw::NodeKeys;

class StillLayer {
public:
    explicit StillLayer(SDL_Renderer* renderer);
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // What a walk over the scene tree does with the items marked in `marks` (the others are
    // passed by, their clips and looks still applied):
    //   Measure       records their extent and draws nothing,
    //   Layer         draws them into the render target, a screen of its own at its top left with no clip,
    //   Screen        draws them on the screen (over the layer just copied there),
    //   ClearScreen   clears the screen, then draws them on it.
    // The extent of every item it measures or draws goes to extents[item], in pixels of the screen
    // from its top left.
    enum class Target { Measure, Layer, Screen, ClearScreen };
    using Walk = std::function<void(const std::vector<char>& marks, Target target, std::vector<SDL_Rect>& extents)>;
    // Draws the scene under `root` on the screen placed by the letterbox, with the still layer
    // where it can be used.
    void draw(eng::Node& root, const NodeKeys& keys, const Letterbox& box, int outW, int outH, const Walk& walk);
    // Forgets what the last frame drew (a frame drawn without it).
    void skip();

    // How the last frame was drawn, for the tests: the items it drew and whether over a layer.
    std::size_t drawnItems() const { return drawnItems_; }
    bool usedLayer() const { return usedLayer_; }

private:
    // The pixel format of the layer textures.
    Uint32 format() const;
    // Whether the layer can hold the scene: its first child is an opaque, still, full-screen image
    // that takes no pointer, and the screen fits the output.
    bool suits(eng::Node& root, int W, int H, int outW, int outH) const;

    struct Held {
        const eng::Node* node = nullptr;
        uint64_t key = 0;
        bool operator==(const Held&) const = default;
    };
    struct Layer {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t lastUse = 0;
        std::vector<Held> held;   // the items it holds, in drawing order
    };
    // How many items a kept layer leaves out this frame (SIZE_MAX: it cannot be used); with
    // `left`, which ones.
    std::size_t leftOut(const Layer& layer, std::vector<char>* left);

    SDL_Renderer* renderer_;
    std::array<Layer, 3> layers_;
    std::vector<uint64_t> keys_;              // each item's key (0: it changes by itself)
    std::vector<const eng::Node*> nodes_, lastNodes_;   // each item's node, this frame and the last
    struct Track { uint64_t key = 0; uint16_t still = 0, burst = 0; };
    std::vector<Track> tracks_, lastTracks_;  // each item's key and history, this frame and the last
    std::unordered_map<const eng::Node*, std::size_t> where_;
    std::vector<uint16_t> still_;             // for how many frames each item has kept its key
    std::vector<uint16_t> burst_;             // for how many frames in a row each item changed last
    uint16_t calm_ = 0;                       // for how many frames no item has changed
    // Whether the item counts as still: it kept its key for long enough.
    bool settled(std::size_t item) const;
    struct Extent { uint64_t key = 0; SDL_Rect r{0, 0, 0, 0}; };
    std::vector<Extent> extents_;             // where each item drew last, with the key it had then
    std::vector<SDL_Rect> walked_;            // what a walk reports
    std::vector<char> marks_, freshMarks_, prefixMarks_;
    std::vector<Held> fresh_, lastFresh_;     // what a new layer would hold, this frame and the last
    std::vector<SDL_Rect> rects_;
    Letterbox box_;                           // the letterbox and output size of the last frame
    int outW_ = 0, outH_ = 0;
    uint64_t frame_ = 0, lastBuilt_ = 0;
    std::size_t drawnItems_ = 0;
    bool usedLayer_ = false;
};

}  // namespace app
