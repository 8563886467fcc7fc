/*
 * Keeps a tree of nodes: ownership, copying, removal, lookup and the placing of each node on
 * screen. A parent owns its children and a node its behaviours, while parent_, node_ and engine_
 * are plain back pointers, and a node's engine may be null. Removal marks the subtree and cancels
 * its behaviours' work before the node is handed to the engine. Rectangles are not stored:
 * screenRect works them out from the root down on each call, through childRect and layoutRect.
 */
#include "node.hpp"

#include <algorithm>

#include "engine.hpp"

namespace eng {

Behaviour::~Behaviour() {
    if (node_ && node_->engine()) node_->engine()->scheduler().cancel(this);
}

Engine& Behaviour::engine() const { return *node_->engine(); }

void Behaviour::startRoutine(Routine&& r) {
    if (!alive_) return;  // dropping it destroys it
    engine().scheduler().adopt(std::move(r), this);
}

void Behaviour::invoke(std::function<void()> fn, double seconds) {
    if (!alive_) return;
    engine().scheduler().invoke(std::move(fn), seconds, this);
}

Node::Node(std::string n, Engine* e) : name(std::move(n)), engine_(e) {}

Node::~Node() {
    // Children first, then our behaviours (their destructors cancel their routines).
    children_.clear();
    // Cleared in the body, while engine_ still exists, because ~Behaviour reaches the scheduler
    // through its node.
    behaviours_.clear();
}

int Node::indexInParent() const {
    if (!parent_) return -1;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return int(i);
    return -1;
}

Node& Node::add(std::string childName) {
    auto n = std::make_unique<Node>(std::move(childName), engine_);
    n->parent_ = this;
    children_.push_back(std::move(n));
    return *children_.back();
}

Node* Node::find(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

Node* Node::findDeep(const std::string& n) {
    if (name == n) return this;
    for (auto& c : children_)
        if (Node* f = c->findDeep(n)) return f;
    return nullptr;
}

void Node::attach(std::unique_ptr<Behaviour> b) {
    b->node_ = this;
    if (engine_) engine_->registerBehaviour(b.get());
    behaviours_.push_back(std::move(b));
}

Animator& Node::addAnimator() {
    if (!animator) animator = std::make_unique<Animator>(this);
    return *animator;
}

std::unique_ptr<Node> Node::cloneTree(Engine* e) const {
    auto n = std::make_unique<Node>(name, e);
    n->shown = shown;
    n->clip = clip;
    n->anchor = anchor;
    n->pos = pos;
    n->size = size;
    n->pivot = pivot;
    n->stretch = stretch;
    std::copy(std::begin(inset), std::end(inset), std::begin(n->inset));
    n->offset = offset;
    n->scale = scale;
    n->alpha = alpha;
    n->image = image;
    n->shadow = shadow;
    n->outline = outline;
    n->label = label;
    n->button = button;
    n->input = input;
    n->slider = slider;
    n->grid = grid;
    n->pointer = pointer;
    n->access = access;
    n->particles = particles;
    for (auto& c : children_) {
        auto cc = c->cloneTree(e);
        cc->parent_ = n.get();
        n->children_.push_back(std::move(cc));
    }
    if (scroll) {
        n->scroll = scroll;
        // The content reference points into the copy: same child index path.
        n->scroll->content = nullptr;
        if (scroll->content) {
            std::vector<int> pathIdx;
            // The path is gathered from the content upward and walked backward: content that is
            // child 2 of child 0 gives {2, 0}, and the loop below steps to child 0, then to its
            // child 2.
            for (const Node* p = scroll->content; p && p != this; p = p->parent_) pathIdx.push_back(p->indexInParent());
            Node* target = n.get();
            for (auto it = pathIdx.rbegin(); it != pathIdx.rend() && target; ++it) target = target->child(std::size_t(*it));
            n->scroll->content = target;
        }
    }
    if (animator) n->animator = animator->clone(n.get());
    // Attached last, so registration meets a node whose fields, children and animator are in
    // place; its parent_ is still null then, as the caller links the copy afterwards.
    for (auto& b : behaviours_) n->attach(b->clone());
    return n;
}

Node& Node::instantiate(Node& parent) const {
    auto n = cloneTree(parent.engine_);
    n->parent_ = &parent;
    parent.children_.push_back(std::move(n));
    return *parent.children_.back();
}

// Runs while the subtree is still whole. Clearing alive_ makes startRoutine and invoke refuse new
// work, and the cancel is for what was already scheduled.
void Node::markRemoved() {
    removed_ = true;
    for (auto& b : behaviours_) {
        b->alive_ = false;
        if (engine_) engine_->scheduler().cancel(b.get());
    }
    if (engine_) engine_->forgetNode(this);
    for (auto& c : children_) c->markRemoved();
}

void Node::remove() {
    if (!parent_ || removed_) return;
    Node* p = parent_;
    auto it = std::find_if(p->children_.begin(), p->children_.end(), [&](auto& c) { return c.get() == this; });
    if (it == p->children_.end()) return;
    // Ownership moves to self before the erase; otherwise erasing the slot would destroy the node
    // while its own method runs.
    std::unique_ptr<Node> self = std::move(*it);
    p->children_.erase(it);
    markRemoved();
    parent_ = nullptr;
    if (engine_) engine_->graveyard(std::move(self));
    // Without an engine the node is destroyed here; `self` goes out of scope.
}

void Node::removeChildren() {
    while (!children_.empty()) children_.back()->remove();
}

bool Node::shownInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->shown) return false;
    // markRemoved flags the whole subtree, so this node's own flag also tells of a removed
    // ancestor.
    return !removed_;
}

void Node::setEngine(Engine* e) {
    engine_ = e;
    for (auto& c : children_) c->setEngine(e);
}

Label* Node::findLabel() {
    if (label) return &*label;
    for (auto& c : children_)
        if (Label* l = c->findLabel()) return l;
    return nullptr;
}

void Node::setText(const std::string& utf8) {
    if (Label* l = findLabel()) l->text = utf8;
}

std::string Node::text() {
    Label* l = findLabel();
    return l ? l->text : std::string();
}

ScreenRect Node::layoutRect(const ScreenRect& pr, float parentScale) const {
    ScreenRect r;
    float s = parentScale * scale;
    if (stretch) {
        // The insets are left, bottom, right, top: {10, 20, 30, 40} in a 1000 by 2000 parent at
        // the origin and scale 1 gives x 10, w 960, y 40, h 1940.
        r.x = pr.x + inset[0] * parentScale;
        r.w = pr.w - (inset[0] + inset[2]) * parentScale;
        r.y = pr.y + inset[3] * parentScale;
        r.h = pr.h - (inset[1] + inset[3]) * parentScale;
        // A scale of the node itself shrinks it about its centre.
        if (scale != 1) {
            Vec2 c = r.center();
            r.w *= scale;
            r.h *= scale;
            r.x = c.x - r.w / 2;
            r.y = c.y - r.h / 2;
        }
    } else {
        // Anchor, pivot and pos count y upward and the screen downward, hence the 1 - y terms and
        // the minus. In a parent 1000 wide at the origin with scale 1, anchor {0.5, 1}, pos {0,
        // -50}, size {200, 100} and pivot {0.5, 1} give x 400 and y 50. The pivot point stays put
        // when the node's scale changes.
        float ax = pr.x + anchor.x * pr.w, ay = pr.y + (1 - anchor.y) * pr.h;
        float px = ax + pos.x * parentScale, py = ay - pos.y * parentScale;
        r.w = size.x * s;
        r.h = size.y * s;
        r.x = px - pivot.x * r.w;
        r.y = py - (1 - pivot.y) * r.h;
    }
    r.x += offset.x * parentScale;
    r.y -= offset.y * parentScale;
    return r;
}

ScreenRect Node::childRect(const Node& parent, const ScreenRect& pr, float ps, const Node& child, int shownIndex) {
    if (!parent.grid) return child.layoutRect(pr, ps);
    // Laid out by the parent's grid: row-major among the shown children, from the top left.
    const GridLayout& g = *parent.grid;
    float usable = pr.w / ps - g.padding.x * 2;
    // A row has one gap fewer than columns, so one spacing is added before dividing: a usable 460
    // with cells of 100 and gaps of 10 gives int(470 / 110) = 4. At least one column is kept, as
    // cols divides below.
    int cols = g.columns > 0 ? g.columns : std::max(1, int((usable + g.spacing.x) / (g.cellSize.x + g.spacing.x)));
    int row = shownIndex / cols, col = shownIndex % cols;
    float rowW = cols * g.cellSize.x + (cols - 1) * g.spacing.x;
    float left = g.center ? (pr.w / ps - rowW) / 2 : g.padding.x;
    ScreenRect r;
    // The child's scale shrinks it about the centre of its cell while the cells keep their places;
    // its own size, anchor and pos play no part here.
    r.w = g.cellSize.x * ps * child.scale;
    r.h = g.cellSize.y * ps * child.scale;
    float cx = pr.x + (left + col * (g.cellSize.x + g.spacing.x) + g.cellSize.x / 2) * ps;
    float cy = pr.y + (g.padding.y + row * (g.cellSize.y + g.spacing.y) + g.cellSize.y / 2) * ps;
    r.x = cx - r.w / 2 + child.offset.x * ps;
    r.y = cy - r.h / 2 - child.offset.y * ps;
    return r;
}

float Node::worldScale() const {
    float s = 1;
    for (const Node* n = this; n; n = n->parent_) s *= n->scale;
    return s;
}

ScreenRect Node::screenRect() const {
    if (!parent_) return ScreenRect{0, 0, kScreenW, kScreenH};
    int idx = 0;
    if (parent_->grid)
        for (auto& c : parent_->children_) {
            if (c.get() == this) break;
            // Hidden siblings take no cell, so showing or hiding one moves those after it.
            if (c->shown) ++idx;
        }
    return childRect(*parent_, parent_->screenRect(), parent_->worldScale(), *this, idx);
}

}  // namespace eng
