#include "device.hpp"

namespace eng {

void PointerDevice::move(Vec2 p) {
    if (!(held_ && finger_)) to(p);   // the mouse does not move a finger's press
}

void PointerDevice::to(Vec2 p) {
    if (known_ && p.x == at_.x && p.y == at_.y) return;
    known_ = true;
    at_ = p;
    in_.move(p);
}

void PointerDevice::press(Vec2 p) {
    if (held_) return;   // a second button or finger while one is held
    to(p);
    held_ = true;
    in_.down();
}

void PointerDevice::release(Vec2 p) {
    if (!held_ || finger_) return;
    to(p);
    held_ = false;
    in_.up();
}

void PointerDevice::fingerDown(int64_t id, Vec2 p) {
    if (held_) return;
    press(p);
    finger_ = true;
    fingerId_ = id;
}

void PointerDevice::fingerMove(int64_t id, Vec2 p) {
    if (held_ && finger_ && id == fingerId_) to(p);
}

void PointerDevice::fingerUp(int64_t id, Vec2 p) {
    if (!held_ || !finger_ || id != fingerId_) return;
    finger_ = false;
    release(p);
}

}  // namespace eng
