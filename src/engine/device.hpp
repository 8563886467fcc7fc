#pragma once
// The one way into the game for a player's hands: a mouse, a finger and the keys. The SDL window,
// the browser page and the script runner all hand their events to a PointerDevice, so a scripted
// tap is exactly what a real tap is: the pointer moves onto the point (only if it is not there
// already), presses, moves while held and releases.
//
// A press that moves less than kTouchSlop from where it began stays a click, also inside a scroll
// view; only a larger move starts a drag (see Engine). 12 logical units is about a millimetre on a
// phone's screen (720 units across some 65-70 mm) and about 6 dp, under Android's 8 dp slop: a
// finger's tremble stays a tap, while a short deliberate pull on a letter column still scrolls it.
#include <cstdint>
#include <string>

#include "input.hpp"
#include "math.hpp"

namespace eng {

inline constexpr float kTouchSlop = 12.f;

class PointerDevice {
public:
    explicit PointerDevice(Input& in) : in_(in) {}

    // The mouse (its primary button). A move to where the pointer already is sends nothing.
    void move(Vec2 p);
    void press(Vec2 p);
    void release(Vec2 p);

    // Touches. The first finger down is the pointer until it lifts; other fingers are ignored.
    void fingerDown(int64_t id, Vec2 p);
    void fingerMove(int64_t id, Vec2 p);
    void fingerUp(int64_t id, Vec2 p);

    // Keys: "back", "backspace", "enter", "tab"; and typed text (UTF-8).
    void key(const std::string& name) { in_.key(name); }
    void text(const std::string& utf8) { in_.typeText(utf8); }

    bool held() const { return held_; }

private:
    void to(Vec2 p);
    Input& in_;
    bool known_ = false;   // where the pointer is has been sent
    Vec2 at_{};
    bool held_ = false;
    bool finger_ = false;  // the press is a finger's
    int64_t fingerId_ = 0;
};

}  // namespace eng
