#pragma once
// Change detection and the still layer.
//
// Every node the renderer visits is an item, numbered in drawing order; its key hashes what
// decides the pixels the node draws itself (its rectangle, looks, image, effects, label, slider,
// whether it is the pressed button). Equal keys, equal pixels, except for what changes by itself
// (particles, a text field's caret), which gets no key.
//
// The still layer: when the scene's first child is an opaque full-screen image that takes no
// pointer, it and the items drawn after it, up to the first that changed since the last frame,
// are drawn once into a texture, which is copied while they stay the same.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/sdl_front.hpp"
#include "engine/node.hpp"

namespace app {

struct NodeKeys {
    const eng::Node* pressed = nullptr;   // the button drawn pressed

    // Adds what decides the pixels the node itself draws to h; false when they change by
    // themselves.
    bool own(eng::Node& n, uint64_t& h) const;
    // Appends what decides the pixels each node of the subtree draws itself, one item a node in
    // drawing order; false at the first node that changes by itself, which gets no item, nor does
    // anything after it.
    bool collect(eng::Node& n, float alpha, float look, std::vector<uint64_t>& items) const;
    // Adds the subtree's pixels to h as the renderer draws it; false when they change by themselves.
    bool subtree(eng::Node& n, float alpha, float look, uint64_t& h) const;
};

// What decides the pixels of the whole frame: the letterbox, the output size and both trees. 0
// when the frame changes by itself.
uint64_t frameKey(eng::Engine& engine, const Letterbox& box, int outW, int outH, const NodeKeys& keys);

class StillLayer {
public:
    explicit StillLayer(SDL_Renderer* renderer);
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // Draws the items [from, to) of the scene into the render target, a screen of w x h pixels
    // at its top left, with no clip.
    using DrawItems = std::function<void(std::size_t from, std::size_t to, int w, int h)>;
    // Copies the layer of the scene under `root` to the screen at the letterbox's place, drawing
    // it first when it changed. Returns how many items it showed (0: none, the scene is to be
    // drawn node by node).
    std::size_t show(eng::Node& root, const NodeKeys& keys, const Letterbox& box, int outW, int outH,
                     const DrawItems& draw);
    // Forgets what the last frame drew (a frame with no layer).
    void skip() { items_.clear(); }

private:
    // The pixel format of the layer textures.
    Uint32 format() const;

    SDL_Renderer* renderer_;
    struct Layer { SDL_Texture* tex = nullptr; int w = 0, h = 0; uint64_t key = 0, lastUse = 0; std::size_t count = 0; };
    std::array<Layer, 3> layers_;
    std::vector<uint64_t> items_, lastItems_;   // what each node draws, this frame and the last
    std::vector<uint64_t> prefix_;                // prefix_[n]: the hash of the first n items
    uint64_t frame_ = 0;
};

}  // namespace app
