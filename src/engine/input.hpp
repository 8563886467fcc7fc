#pragma once
// Input of one frame: the pointer (mouse or touch), keys and typed text. Events are queued by the
// front end or the script runner and delivered by the engine at the start of the next frame: to
// the topmost shown raycast target under the pointer, passed up to the nearest ancestor that
// handles the event. A release goes to the node that received the press; a press that moves beyond
// the touch slop (device.hpp) on a scroll view starts a drag there and cancels the click. Front
// ends queue events through a PointerDevice, not directly.
#include <string>
#include <vector>

#include "math.hpp"

namespace eng {

class Node;

struct InputEvent {
    enum class Type { Move, Down, Up, Key, Text } type;
    Vec2 p{};            // screen position (logical, y down) for pointer events
    std::string key;     // "back", "backspace", "enter", "tab" for Key; UTF-8 text for Text
};

class Input {
public:
    void push(InputEvent e) { queue_.push_back(std::move(e)); }
    void move(Vec2 p) { push({InputEvent::Type::Move, p, {}}); }
    void down() { push({InputEvent::Type::Down, {}, {}}); }
    void up() { push({InputEvent::Type::Up, {}, {}}); }
    void key(const std::string& name) { push({InputEvent::Type::Key, {}, name}); }
    void typeText(const std::string& utf8) { push({InputEvent::Type::Text, {}, utf8}); }
    bool hasQueued() const { return !queue_.empty(); }

    // State as of this frame.
    bool pointerHeld() const { return held_; }
    Vec2 pointer() const { return pos_; }
    bool keyDown(const std::string& name) const;   // pressed during this frame
    bool backDown() const { return keyDown("back"); }
    // Characters typed this frame (UTF-8, one entry per key press), not taken by a text field.
    const std::vector<std::string>& typed() const { return typed_; }

private:
    friend class Engine;
    std::vector<InputEvent> queue_;
    bool held_ = false;
    Vec2 pos_{-1, -1};
    std::vector<std::string> keys_, typed_;
    Node* hover_ = nullptr;
    Node* pressed_ = nullptr;     // receiver of the release (pointer handler or button)
    Node* dragTarget_ = nullptr;  // scroll view under the press
    bool dragBegun_ = false;
    Vec2 pressPos_{};             // where the press began
    double lastMoveTime_ = 0;
};

}  // namespace eng
