#pragma once
// Change detection of frames, shared by the window and the page.
//
// Every node the renderer visits is an item, numbered in drawing order; its key hashes what
// decides the pixels the node draws itself: its rectangle, looks, image, effects, label and
// slider, whether it is the pressed button, and what it inherits (the alpha and scale of its
// parents, the clips they cut it to). Equal keys, equal pixels; an item that changes by itself
// (particles, a text field's caret) has no key. A frame whose key equals the one shown need not
// be drawn.
#include <cstdint>
#include <vector>

#include "engine/draw_plan.hpp"
#include "engine/node.hpp"

namespace eng {
class Engine;
}

namespace eng::draw {

struct NodeKeys {
    const eng::Node* pressed = nullptr;   // the button drawn pressed

    // Adds what decides the pixels the node itself draws to h; false when they change by
    // themselves.
    bool own(eng::Node& n, uint64_t& h) const;
    // Appends the key of each node of the subtree, one item a node in drawing order, with what it
    // inherits (the alpha and scale passed down, `clip` a hash of the clips above); 0 for a node
    // that changes by itself. With `nodes`, also the node of each item.
    void collect(eng::Node& n, float alpha, float look, uint64_t clip, std::vector<uint64_t>& items,
                 std::vector<const eng::Node*>* nodes = nullptr) const;
    // Adds the subtree's pixels to h as the renderer draws it; false when they change by themselves.
    bool subtree(eng::Node& n, float alpha, float look, uint64_t& h) const;
};

// What decides the pixels of the whole frame: the letterbox, the output size and both trees. 0
// when the frame changes by itself.
uint64_t frameKey(eng::Engine& engine, const Letterbox& box, int outW, int outH, const NodeKeys& keys);

}  // namespace eng::draw
