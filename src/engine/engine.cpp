/*
 * Drives the running program frame by frame: frame() passes queued input to nodes, runs behaviours
 * and routines, moves scroll views, then applies a pending load and destroys what was removed. The
 * input state and the behaviour list hold raw pointers into the two node trees, so forgetNode,
 * doLoad and collect must drop them before the nodes die. Handlers may remove nodes or ask for a
 * load at almost any point, which is why checks are repeated after calls and loads wait for the
 * frame's end. Each frame also records whether more frames are needed, and busy() and quietUntil()
 * answer from that record.
 */
#include "engine.hpp"

#include <algorithm>
#include <cmath>

#include "device.hpp"
#include "text.hpp"

namespace eng {

Engine::Engine()
    : prefs_(std::make_unique<MemoryPrefs>()),
      sceneRoot_(std::make_unique<Node>("", this)),
      persistentRoot_(std::make_unique<Node>("", this)) {
    // The store keeps a pointer to log_, so a replacement store needs the same call; setPrefs
    // makes it.
    prefs_->setLog(&log_);
    syncClock();
}

void Engine::syncClock() {
    // Waits read the clock of the engine that runs; tests may make several engines in turn.
    RoutineClock::now = time_;
    RoutineClock::frame = frame_;
}

Engine::~Engine() {
    // Routines first (their frames may hold references into the tree), then the tree.
    for (Behaviour* b : behaviours_) scheduler_.cancel(b);
    scheduler_.collect();
    sceneRoot_.reset();
    persistentRoot_.reset();
    graveyard_.clear();
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

// Only notes the name, and a later call in the same frame replaces it. The check has to come
// first: doLoad indexes scenes_ directly, and an unknown name there would insert an empty builder
// and throw when called.
void Engine::load(const std::string& name) {
    if (!hasScene(name)) {
        log_.write("scene \"" + name + "\" does not exist; staying in \"" + sceneName_ + "\"");
        return;
    }
    pendingLoad_ = name;
}

void Engine::loadNow(const std::string& name) {
    if (!hasScene(name)) {
        log_.write("scene \"" + name + "\" does not exist; staying in \"" + sceneName_ + "\"");
        return;
    }
    // The builder and the starts run outside frame() here, so the routine clock is set for them
    // first.
    syncClock();
    doLoad(name);
    // Removed nodes are destroyed at once here, so nothing may still be using a node of the old
    // scene when loadNow is called.
    collect();
}

void Engine::doLoad(const std::string& name) {
    sceneRoot_->removeChildren();
    // These may point into the scene just emptied. A finger still down keeps held_, but with no
    // pressed_ and no dragTarget_ its release clicks nothing in the new scene.
    input_.hover_ = input_.pressed_ = input_.dragTarget_ = nullptr;
    input_.dragBegun_ = false;
    sceneName_ = name;
    scenes_[name](*this, *sceneRoot_);
    access_.sceneLoaded();
    if (comfort_.largeText) setLargeText(true);
    // Starts run before the callback below, so onSceneLoaded sees a scene whose shown behaviours
    // have started.
    runStarts();
    lastBusy_ = lastTreeBusy_ = true;  // a new scene needs at least one frame drawn and stepped
    prefs_->idle();
    if (onSceneLoaded) onSceneLoaded(name);
}

void Engine::makePersistent(Node& n) {
    // A root has no parent to leave, and a node already directly under the persistent root stays
    // put. A deeper persistent node does move up to that root.
    if (!n.parent() || n.parent() == persistentRoot_.get()) return;
    Node* p = n.parent();
    auto it = std::find_if(p->children_.begin(), p->children_.end(), [&](auto& c) { return c.get() == &n; });
    // Ownership is taken out before the erase, which then drops an empty slot; erasing first would
    // destroy the node. The node keeps its address, so its behaviours stay registered.
    std::unique_ptr<Node> self = std::move(*it);
    p->children_.erase(it);
    self->parent_ = persistentRoot_.get();
    persistentRoot_->children_.push_back(std::move(self));
}

namespace {

// Whether a text would still fit its box at `size`: a guess from its length, a letter about 0.62 of
// the size wide (DejaVu Sans, bold a little wider) and a line 1.17 of it tall, with a margin. A
// label that fits itself to one line always may grow: it shrinks back where it must.
bool roomFor(const Label& l, const ScreenRect& box, float size) {
    if (l.fit) return true;
    float letter = size * (l.bold ? 0.66f : 0.62f), width = box.w * 0.94f;
    if (width <= 0) return false;
    int lines = 0, chars = 0;
    // Ends one line of the text. With wrapping, 20 letters at size 30 are 20 * 18.6 = 372 wide,
    // and in a box 200 wide (188 with the margin) they take 2 lines. Without wrapping, a line that
    // is too wide counts as 1000, so the height test below fails.
    auto close = [&] {
        float w = float(chars) * letter;
        lines += l.wrap ? std::max(1, int(std::ceil(w / width))) : (w > width ? 1000 : 1);
        chars = 0;
    };
    // In rich text nothing from '<' to '>' is counted, since tags take no room on screen.
    bool tag = false;
    for (char32_t c : text::toU32(l.text)) {
        if (l.rich && c == U'<') tag = true;
        if (tag) {
            tag = c != U'>';
            continue;
        }
        if (c == U'\n') close();
        else ++chars;
    }
    // The last line has no newline to close it.
    close();
    return float(lines) * size * 1.17f <= box.h * 1.02f;
}

// Grows, or gives back, each label of 36 units or less as its text allows, every frame (a text
// changes: a longer question may not grow where a short one did).
void growLabels(Node& n, const ScreenRect& r, float scale, bool on) {
    if (Label* l = n.label ? &*n.label : nullptr) {
        // restSize holds the size from before any growth, and 0 means the label was never changed.
        // Growth is reckoned from it, so repeated passes do not add up: 24 becomes 30 and stays
        // 30.
        float rest = l->restSize > 0 ? l->restSize : l->size;
        float want = rest;
        if (on && rest <= kLargeTextUpTo && scale > 0 && !l->text.empty() &&
            roomFor(*l, {0, 0, r.w / scale, r.h / scale}, rest * kLargeText))
            want = rest * kLargeText;
        if (want != l->size) {
            // Saved before size is overwritten, or the way back would be lost.
            if (l->restSize == 0) l->restSize = l->size;
            l->size = want;
        }
        // Clearing restSize lets a size set later, while the setting is off, count as the new
        // starting size.
        if (!on && l->restSize > 0) {
            l->size = l->restSize;
            l->restSize = 0;
        }
    }
    // In a grid, hidden children take no cell, so a child's cell is the number of shown ones
    // before it.
    int shown = 0;
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        Node& c = *n.child(i);
        ScreenRect cr = Node::childRect(n, r, scale, c, n.grid ? shown : 0);
        if (c.shown) ++shown;
        growLabels(c, cr, scale * c.scale, on);
    }
}

void growLabels(Node& root, bool on) { growLabels(root, root.screenRect(), root.worldScale(), on); }

}  // namespace

void Engine::setLargeText(bool on) {
    comfort_.largeText = on;
    growLabels(*sceneRoot_, on);
    growLabels(*persistentRoot_, on);
}

// Must run before n is destroyed. The handlers in deliverPointer rely on it too: after onDrag, a
// null dragTarget_ tells that the node has gone.
void Engine::forgetNode(Node* n) {
    access_.forget(n);
    if (input_.hover_ == n) input_.hover_ = nullptr;
    if (input_.pressed_ == n) input_.pressed_ = nullptr;
    if (input_.dragTarget_ == n) { input_.dragTarget_ = nullptr; input_.dragBegun_ = false; }
}

void Engine::runStarts() {
    // A start may create further objects; they start in the same pass.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ || !b->alive_ || b->node_->removed() || !b->node_->shownInHierarchy()) continue;
        // Set before the call, so a start that leads back into runStarts is not started twice.
        // Behaviours on hidden nodes are passed over and tried again at a later call.
        b->started_ = true;
        b->start();
    }
}

// A disabled button still takes the press, so the press does not reach a control further up; the
// click itself tests enabled.
bool Engine::takesPress(const Node& n) { return n.button || (n.pointer && (n.pointer->onDown || n.pointer->onUp)); }

Node* Engine::controlOf(Node* n) {
    for (; n; n = n->parent())
        if (takesPress(*n) || (n->scroll && n->scroll->enabled)) return n;
    return nullptr;
}

// Neither the pointer's present place nor a drag matters here: the button stays pressed until
// release, removal or being disabled.
const Node* Engine::pressedButton() const {
    const Node* n = input_.pressed_;
    if (!input_.held_ || !n || n->removed()) return nullptr;
    return n->button && n->button->enabled ? n : nullptr;
}

namespace {

// The nearest node, from n up, that satisfies pred.
template <class P>
Node* upTo(Node* n, P pred) {
    for (; n; n = n->parent())
        if (pred(*n)) return n;
    return nullptr;
}

bool pressable(const Node& n) { return Engine::takesPress(n); }

// Walks down from n (whose rectangle and world scale are given), topmost child first.
Node* hitIn(Node& n, const ScreenRect& r, float scale, Vec2 p, bool asLooked = true) {
    if (!n.shown) return nullptr;
    // Clipped content outside the rectangle is not visible, so it cannot be hit either.
    if (n.clip && !r.contains(p)) return nullptr;
    if (asLooked && n.animator && n.animator->look()) {
        // A panel opening catches the press itself, none of its controls; one closing lets it
        // through to what lies below.
        switch (n.animator->look()->pointer()) {
        case Look::Pointer::Normal: break;
        case Look::Pointer::Ignore: return nullptr;
        // The same walk again, ignoring this node's own look but not those of its children. Where
        // nothing inside would be hit, the press still passes through the panel.
        case Look::Pointer::Block: return hitIn(n, r, scale, p, false) ? &n : nullptr;
        }
    }
    // Starts as the count of all shown children and falls as the loop runs backwards. With
    // children shown, hidden, shown it starts at 2, the last gets cell 1 and the first cell 0.
    int shownBefore = 0;
    if (n.grid)
        for (auto& c : n.children()) shownBefore += c->shown ? 1 : 0;
    for (std::size_t i = n.childCount(); i-- > 0;) {
        Node& c = *n.child(i);
        if (!c.shown) continue;
        --shownBefore;
        if (Node* h = hitIn(c, Node::childRect(n, r, scale, c, n.grid ? shownBefore : 0), scale * c.scale, p)) return h;
    }
    // The node itself comes after its children, which lie above it. One with neither a raycast
    // image nor an input field lets the press through.
    if (n.image && n.image->enabled && n.image->raycast && r.contains(p)) return &n;
    if (n.input && r.contains(p)) return &n;
    return nullptr;
}

Node* hitIn(Node& root, Vec2 p) { return hitIn(root, root.screenRect(), root.worldScale(), p); }

}  // namespace

Node* Engine::hitTest(Vec2 p) {
    // Persistent objects lie above the scene, so they get the press first.
    if (Node* h = hitIn(*persistentRoot_, p)) return h;
    return hitIn(*sceneRoot_, p);
}

void Engine::deliverPointer(const InputEvent& e) {
    Input& in = input_;
    switch (e.type) {
    case InputEvent::Type::Move: {
        Vec2 prev = in.pos_;
        in.pos_ = e.p;
        // A press becomes a drag of the scroll view under it only once it has moved beyond the
        // touch slop; the drag then takes the whole way from the press, so the content stays under
        // the finger.
        bool beyondSlop = in.dragBegun_ || sqrDistance(e.p, in.pressPos_) > kTouchSlop * kTouchSlop;
        if (in.held_ && in.dragTarget_ && in.dragTarget_->scroll && beyondSlop) {
            ScrollView& sv = *in.dragTarget_->scroll;
            if (!in.dragBegun_) {
                in.dragBegun_ = true;
                prev = in.pressPos_;
                sv.dragging = true;
                sv.velocity = {0, 0};
                if (sv.onBeginDrag) sv.onBeginDrag(*in.dragTarget_);
            }
            Vec2 d{e.p.x - prev.x, -(e.p.y - prev.y)};  // to y up
            if (!sv.horizontal) d.x = 0;
            if (!sv.vertical) d.y = 0;
            if (sv.content) {
                sv.content->pos = sv.content->pos + d;
                // Without clamp the content may run past its ends here, and ElasticScroll works
                // from that. With it, each minPos must not exceed its maxPos, as std::clamp
                // requires.
                if (sv.clamp) {
                    sv.content->pos.x = std::clamp(sv.content->pos.x, sv.minPos.x, sv.maxPos.x);
                    sv.content->pos.y = std::clamp(sv.content->pos.y, sv.minPos.y, sv.maxPos.y);
                }
            }
            // Several moves can arrive in one frame, where time_ does not advance; the floor of
            // 1/120 s keeps the division finite. A rest of over 0.2 s drops the old speed. From
            // rest, 10 units in 1/60 s is 600 a second, blended to 360, and the same again gives
            // 504.
            double gap = std::max(1.0 / 120, time_ - in.lastMoveTime_);
            if (time_ - in.lastMoveTime_ > 0.2) sv.velocity = {0, 0};
            Vec2 v = d * float(1.0 / gap);
            sv.velocity = lerp(sv.velocity, v, 0.6f);
            in.lastMoveTime_ = time_;
            if (sv.onDrag) sv.onDrag(*in.dragTarget_);
            if (in.dragTarget_ == nullptr) break;  // the drag handler removed it
        }
        Node* hit = hitTest(e.p);
        Node* target = upTo(hit, [](Node& n) { return n.pointer && (n.pointer->onEnter || n.pointer->onExit); });
        if (target != in.hover_) {
            Node* old = in.hover_;
            // Updated before the handlers run, so they already see the new state. Either handler
            // may remove a node, hence the removed() tests.
            in.hover_ = target;
            if (old && old->pointer && old->pointer->onExit && !old->removed()) old->pointer->onExit(*old);
            if (target && target->pointer && target->pointer->onEnter && !target->removed()) target->pointer->onEnter(*target);
        }
        break;
    }
    case InputEvent::Type::Down: {
        in.held_ = true;
        // Uses the position of the last Move and not the event's own, so a press must be preceded
        // by a Move to its place.
        Node* hit = hitTest(in.pos_);
        // A field takes the keyboard when pressed; any other press drops it.
        std::vector<Node*> stack{sceneRoot_.get(), persistentRoot_.get()};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (n->input) n->input->focused = (n == hit);
            for (auto& c : n->children()) stack.push_back(c.get());
        }
        // Both targets may be set: a button inside a scroll view is pressed, and the list can
        // still be dragged. If a drag begins, the release gives no click.
        in.pressed_ = upTo(hit, [](Node& n) { return pressable(n); });
        in.dragTarget_ = upTo(hit, [](Node& n) { return n.scroll && n.scroll->enabled; });
        in.dragBegun_ = false;
        in.pressPos_ = in.pos_;
        in.lastMoveTime_ = time_;
        if (in.pressed_ && in.pressed_->pointer && in.pressed_->pointer->onDown) in.pressed_->pointer->onDown(*in.pressed_);
        break;
    }
    case InputEvent::Type::Up: {
        in.held_ = false;
        // Kept in a local and cleared first, so handlers called below find the press already over.
        Node* pressed = in.pressed_;
        in.pressed_ = nullptr;
        bool dragged = in.dragBegun_;
        if (in.dragTarget_ && in.dragBegun_ && in.dragTarget_->scroll) {
            Node* t = in.dragTarget_;
            ScrollView& sv = *t->scroll;
            sv.dragging = false;
            // A finger that rested for more than 0.1 s before letting go does not fling the
            // content.
            if (time_ - in.lastMoveTime_ > 0.1) sv.velocity = {0, 0};
            if (!sv.inertia) sv.velocity = {0, 0};
            if (sv.onEndDrag) sv.onEndDrag(*t);
        }
        in.dragTarget_ = nullptr;
        in.dragBegun_ = false;
        if (pressed && !pressed->removed()) {
            if (pressed->pointer && pressed->pointer->onUp) pressed->pointer->onUp(*pressed);
            // onUp runs even after a drag and may remove the node, so that is tested again. A
            // click also needs the release to land on the same control, still enabled and shown.
            if (!pressed->removed() && pressed->button && !dragged) {
                Node* over = upTo(hitTest(in.pos_), [](Node& n) { return pressable(n); });
                if (over == pressed && pressed->button->enabled && pressed->shownInHierarchy() && pressed->button->onClick)
                    pressed->button->onClick(*pressed);
            }
        }
        break;
    }
    default:
        break;
    }
}

void Engine::deliverInput() {
    // Keys and typed text last for one frame only.
    input_.keys_.clear();
    input_.typed_.clear();
    Node* focused = nullptr;
    // Searched anew for each key or text event, since an earlier event in the same batch may have
    // moved the focus.
    auto findFocused = [&]() -> Node* {
        std::vector<Node*> stack{sceneRoot_.get()};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (n->input && n->input->focused && n->shownInHierarchy()) return n;
            for (auto& c : n->children()) stack.push_back(c.get());
        }
        return nullptr;
    };
    // A key the mirror takes (Tab, Enter on a focused control) may press a control through the
    // device: that press is delivered in this frame too.
    while (!input_.queue_.empty()) {
    // The batch is moved out, so events queued during delivery go to a fresh queue and are taken
    // by the next round of the loop.
    auto events = std::move(input_.queue_);
    input_.queue_.clear();
    for (auto& e : events) {
        if (e.type == InputEvent::Type::Key) {
            focused = findFocused();
            if (access_.key(*this, e.key)) continue;
            if (focused && e.key == "backspace") {
                // Works on code points, so a letter of several bytes is removed whole.
                auto u = text::toU32(focused->input->text);
                if (!u.empty()) u.pop_back();
                focused->input->text = text::toUtf8(u);
                continue;
            }
            input_.keys_.push_back(e.key);
        } else if (e.type == InputEvent::Type::Text) {
            focused = findFocused();
            std::string t = text::nfc(e.key);
            // Space presses the focused control, where no field takes it as typing.
            if (!focused && t == " " && access_.key(*this, "space")) continue;
            if (focused) {
                auto u = text::toU32(focused->input->text + t);
                // The limit counts code points, and what goes beyond it is cut off.
                if (u.size() > focused->input->maxLength) u.resize(focused->input->maxLength);
                focused->input->text = text::toUtf8(u);
                continue;
            }
            for (char32_t c : text::toU32(t)) input_.typed_.push_back(text::toUtf8(c));
        } else {
            // Presses that the mirror itself makes are not reported to it as the player's.
            if (e.type == InputEvent::Type::Down && !access_.ownPress()) access_.playerPressed();
            deliverPointer(e);
        }
    }
    }
}

// Only ever sets busy and never clears it, so one flag can gather the needs of both trees.
void Engine::stepTree(Node& n, float dt, bool& busy) {
    if (n.animator) {
        n.animator->step(dt);
        busy = busy || n.animator->busy();
    }
    if (n.scroll && n.scroll->content && !n.scroll->dragging) {
        ScrollView& sv = *n.scroll;
        if (sv.velocity.x != 0 || sv.velocity.y != 0) {
            sv.content->pos = sv.content->pos + sv.velocity * dt;
            // decelerationRate is the share of speed left after one second, whatever the frame
            // rate: at 0.25, a step of half a second keeps 0.5.
            float keep = std::pow(sv.decelerationRate, dt);
            sv.velocity = sv.velocity * keep;
            // Decay alone would hardly ever reach zero, and the engine would go on asking for
            // frames.
            if (std::fabs(sv.velocity.x) < 1 && std::fabs(sv.velocity.y) < 1) sv.velocity = {0, 0};
            if (sv.clamp) {
                Vec2& p = sv.content->pos;
                // Tested before the position is clamped; afterwards it would be in range and the
                // speed would not be cleared.
                if (p.x < sv.minPos.x || p.x > sv.maxPos.x) sv.velocity.x = 0;
                if (p.y < sv.minPos.y || p.y > sv.maxPos.y) sv.velocity.y = 0;
                p.x = std::clamp(p.x, sv.minPos.x, sv.maxPos.x);
                p.y = std::clamp(p.y, sv.minPos.y, sv.maxPos.y);
            }
            busy = true;
        }
    }
    if (!n.particles.empty()) {
        busy = busy || n.shownInHierarchy();
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) stepTree(*n.child(i), dt, busy);
}

void Engine::frame(double dt) {
    ++frame_;
    if (headless_) {
        // Worked out from the frame number instead of summed, so rounding errors do not build up.
        time_ = double(frame_) / 60.0;
        dt_ = 1.f / 60;
    } else {
        // A long stall passes as 0.1 s at most, so nothing jumps far in one step, and a negative
        // dt counts as 0.
        double step = std::clamp(dt, 0.0, 0.1);
        dt_ = float(step);
        time_ += step;   // in double: the real clock's time, not the frame's rounded length
    }
    syncClock();

    deliverInput();
    runStarts();
    // Behaviours created during the updates lie beyond n and get their first update in the next
    // frame. The count is taken again for lateUpdate, which they can reach in this one.
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->alive_ || b->node_->removed() || !b->node_->shownInHierarchy()) continue;
        b->update(dt_);
    }
    runStarts();
    scheduler_.tick(time_, frame_);
    runStarts();
    bool busy = false;
    stepTree(*persistentRoot_, dt_, busy);
    stepTree(*sceneRoot_, dt_, busy);
    n = behaviours_.size();
    for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->alive_ || b->node_->removed() || !b->node_->shownInHierarchy()) continue;
        b->lateUpdate(dt_);
    }
    // Kept before the behaviours are added, because quietUntil must know whether the trees alone
    // need frames.
    lastTreeBusy_ = busy;
    for (Behaviour* b : behaviours_)
        if (b->alive_ && b->started_ && b->busy()) busy = true;
    lastBusy_ = busy;
    if (!pendingLoad_.empty()) {
        // Emptied before the load, so a load that the new scene asks for while it is built is kept
        // for the next frame.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        doLoad(name);
    }
    collect();
    if (comfort_.largeText) setLargeText(true);
    accessChanged_ = access_.update(*this);
    prefs_->commit();
    if (onFrameEnd) onFrameEnd(frame_);
}

void Engine::idle(double seconds) {
    // Written as a negated test so that NaN is turned away as well.
    if (headless_ || !(seconds > 0)) return;
    time_ += seconds;
    syncClock();
}

void Engine::collect() {
    scheduler_.collect();
    // Must come before the graveyard is cleared: the test reads each behaviour's node, and
    // pointers left in the list would dangle.
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [](Behaviour* b) { return !b->alive_ || b->node_->removed(); }),
                      behaviours_.end());
    graveyard_.clear();
}

bool Input::keyDown(const std::string& name) const {
    return std::find(keys_.begin(), keys_.end(), name) != keys_.end();
}

bool Engine::busy() const {
    if (!pendingLoad_.empty() || input_.hasQueued()) return true;
    return lastBusy_;
}

double Engine::quietUntil() const {
    // Input, a pending load or a moving tree needs frames at once, and with nothing busy there is
    // no time to give.
    if (!pendingLoad_.empty() || input_.hasQueued() || lastTreeBusy_ || !lastBusy_) return -1;
    double until = -1;
    for (Behaviour* b : behaviours_) {
        if (!b->alive_ || !b->started_ || b->node_->removed() || !b->busy()) continue;
        double t = b->quietUntil();
        // One busy behaviour without a known time means frames are needed now, whatever the others
        // say.
        if (t < 0) return -1;
        until = until < 0 ? t : std::min(until, t);
    }
    return until;
}

Node* findPath(Node& root, const std::string& path) {
    if (path.empty()) return &root;
    std::vector<std::string> segs;
    std::size_t i = 0;
    // The <= lets a trailing '/' give a last, empty segment: "a/" becomes "a" and "".
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        segs.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    auto step = [](Node* n, const std::string& s) -> Node* {
        if (!n) return nullptr;
        // "#2" is the child at index 2, counted from 0. "#2x" and "#-1" name nothing, while a lone
        // "#" is taken as a name.
        if (s.size() > 1 && s[0] == '#') {
            char* end = nullptr;
            long idx = std::strtol(s.c_str() + 1, &end, 10);
            if (*end || idx < 0) return nullptr;
            return n->child(std::size_t(idx));
        }
        return n->find(s);
    };
    Node* cur = step(&root, segs[0]);
    // Only the first segment may be found at any depth, and an index is never searched for that
    // way.
    if (!cur && !(segs[0].size() > 1 && segs[0][0] == '#')) cur = root.findDeep(segs[0]);
    if (cur == &root && !segs[0].empty()) {
        // findDeep matched the root itself by name; look below it instead.
        cur = nullptr;
        for (auto& c : root.children())
            if ((cur = c->findDeep(segs[0]))) break;
    }
    for (std::size_t k = 1; k < segs.size() && cur; ++k) cur = step(cur, segs[k]);
    return cur;
}

}  // namespace eng
