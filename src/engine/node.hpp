#pragma once
// The scene tree. A Node is a named object with ordered children (addressed by index), a
// shown/hidden state, an anchored rectangle in the 720 x 1280 portrait logical space (y grows
// upward in anchored positions, as the games' formulas expect) and optional parts: an image, a
// shadow, an outline, a label, a button, an input field, a slider, a grid layout, a scroll view,
// pointer handlers, an animator and behaviours. Copying a template copies its whole subtree,
// behaviours included. Removing a node detaches it at once; it is destroyed at the end of the frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "access.hpp"
#include "animator.hpp"
#include "math.hpp"
#include "routine.hpp"

namespace eng {

class Engine;
class Node;

inline constexpr float kScreenW = 720, kScreenH = 1280;

struct Image {
    Color color = Color::white();
    float radius = 0;        // rounded corners, logical units
    bool enabled = true;     // a disabled image neither draws nor catches the pointer
    bool raycast = true;     // catches the pointer where it is drawn
};

struct Effect {              // shadow (offset copy behind) or outline (border / text outline)
    Color color = Color::hex(0, 0.5f);
    Vec2 offset{0, -6};      // shadow offset, y up
    float width = 3;         // outline width
    bool enabled = true;
};

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Label {
    std::string text;        // UTF-8; rich text understands only <color=#RRGGBB>...</color>
    Color color = Color::white();
    float size = 32;
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    // One line that fits the box's width: the text shrinks down to fitMin of its size, then is cut
    // and ends with "…" (wrap is then ignored).
    bool fit = false;
    float fitMin = 0.7f;
    bool rich = false;
    bool bold = false;
    bool enabled = true;
    // Set while the larger-text setting has grown this label: its size before.
    float restSize = 0;
};

struct Button {
    bool enabled = true;     // "interactable": a disabled button ignores presses
    std::function<void(Node&)> onClick;
};

struct InputField {
    std::string text;
    std::string placeholder;
    std::size_t maxLength = 24;   // characters
    bool focused = false;
};

struct Slider {
    float value = 0, min = 0, max = 1;
    Color fill = Color::hex(0xFFC93C);   // the filled part, drawn inside the node's image
};

struct GridLayout {
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;         // 0: as many as fit the width
    Vec2 padding{0, 0};      // left / top
    bool center = false;     // centre the rows horizontally
};

// A one-axis (or free) scroll view. Its content node is `content`, whose anchored position is the
// scroll position. A drag begins once a press has moved beyond the touch slop (device.hpp).
struct ScrollView {
    Node* content = nullptr;
    bool horizontal = false, vertical = true;
    bool enabled = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity kept after one second
    bool clamp = false;               // keep the content inside [minPos, maxPos]
    Vec2 minPos{0, 0}, maxPos{0, 0};
    Vec2 velocity{0, 0};              // units per second, y up
    bool dragging = false;
    std::function<void(Node&)> onBeginDrag, onDrag, onEndDrag;
};

// Pointer events delivered to a node (the nearest ancestor of the hit that has the handler).
struct PointerHandlers {
    std::function<void(Node&)> onDown, onEnter, onExit, onUp;
};

// A controller attached to a node. start() runs once, after the call that created the object has
// returned and before its first update; update(dt) runs every frame while the node is shown.
class Behaviour {
public:
    virtual ~Behaviour();
    virtual void start() {}
    virtual void update(float /*dt*/) {}
    // Runs every frame while the node is shown, after the frame's routines, delayed calls and
    // looks: for what makes the screen follow the game's state (a key dims while it is used), so
    // the frame drawn shows what the routines of that frame did.
    virtual void lateUpdate(float /*dt*/) {}
    // Copy for a template copy (see BehaviourOf).
    virtual std::unique_ptr<Behaviour> clone() const = 0;
    // Extra `key=value` words for the script's dump.
    virtual std::string describe() const { return {}; }
    // True while this object needs frames even with no input (a running timer, a snap).
    virtual bool busy() const { return false; }
    // While busy(): the game time before which nothing this object shows changes by itself (a
    // timer that shows whole seconds), so a window may sleep until then and run the time in
    // between at once; negative (the default) when it may change on any frame.
    virtual double quietUntil() const { return -1; }

    Node& node() const { return *node_; }
    Engine& engine() const;
    bool started() const { return started_; }
    bool alive() const { return alive_; }

    // Hands a started routine to the scheduler; it ends with this behaviour.
    void startRoutine(Routine&& r);
    // Calls fn once after `seconds` of game time, unless this behaviour is gone by then.
    void invoke(std::function<void()> fn, double seconds);

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    bool started_ = false;
    bool alive_ = true;
};

// Gives a behaviour its copy operation: class Foo : public eng::BehaviourOf<Foo> { ... }; a
// behaviour that builds on another kind of behaviour names it: eng::BehaviourOf<Foo, Base>.
template <class Derived, class Base = Behaviour>
class BehaviourOf : public Base {
public:
    std::unique_ptr<Behaviour> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class Node {
public:
    explicit Node(std::string name, Engine* engine = nullptr);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    bool shown = true;
    bool clip = false;       // children are drawn and hit only inside this node's rectangle

    // Anchored rectangle: `anchor` is a point of the parent's rectangle (0..1, y up), `pos` the
    // offset of this node's pivot from it (y up), `pivot` a point of this rectangle. With
    // `stretch` the rectangle fills the parent's, inset by `inset` (left, bottom, right, top).
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pos{0, 0};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    bool stretch = false;
    float inset[4]{0, 0, 0, 0};

    // Look: a panel's slide and fade, applied to the whole subtree when drawn and hit-tested.
    Vec2 offset{0, 0};       // y up
    float scale = 1;
    float alpha = 1;

    std::optional<Image> image;
    std::optional<Effect> shadow, outline;
    std::optional<Label> label;
    std::optional<Button> button;
    std::optional<InputField> input;
    std::optional<Slider> slider;
    std::optional<GridLayout> grid;
    std::optional<ScrollView> scroll;
    std::optional<PointerHandlers> pointer;
    // What a screen reader is told of this node where its text does not say it (access.hpp).
    std::optional<Accessible> access;
    std::unique_ptr<Animator> animator;
    // Confetti and similar particle effects, drawn as small rotated rectangles.
    struct Particle { Vec2 p, v; float angle, spin, w, h; Color color; };
    std::vector<Particle> particles;

    // --- tree ---
    Node* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    int indexInParent() const;
    Node& add(std::string childName);              // a new empty child at the end
    Node* find(const std::string& childName) const; // first direct child of that name
    Node* findDeep(const std::string& n);           // first of that name, depth first, this included
    // Copies this node (its subtree, parts and behaviours) as the last child of `parent`.
    Node& instantiate(Node& parent) const;
    // Detaches this node from its parent at once; it is destroyed at the end of the frame.
    void remove();
    void removeChildren();
    bool removed() const { return removed_; }
    // Shown, and so are all its ancestors.
    bool shownInHierarchy() const;
    Engine* engine() const { return engine_; }

    // --- parts and behaviours ---
    template <class T, class... A>
    T& addBehaviour(A&&... args) {
        auto b = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *b;
        attach(std::move(b));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& b : behaviours_)
            if (auto* p = dynamic_cast<T*>(b.get())) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    Animator& addAnimator();

    // Convenience: the label of this node or of its first descendant that has one.
    Label* findLabel();
    // Sets the text of findLabel(); nothing happens when there is none.
    void setText(const std::string& utf8);
    std::string text();

    // The rectangle on screen (logical units, y down), with the look's offsets and scales.
    ScreenRect screenRect() const;
    // The product of this node's and its ancestors' scales.
    float worldScale() const;
    // The rectangle of `child` given its parent's rectangle and world scale; `shownIndex` is the
    // child's place among its shown siblings (used by a grid layout). Lets a walk down the tree
    // place every node in one pass.
    static ScreenRect childRect(const Node& parent, const ScreenRect& parentRect, float parentScale,
                                const Node& child, int shownIndex);

private:
    friend class Engine;
    void attach(std::unique_ptr<Behaviour> b);
    std::unique_ptr<Node> cloneTree(Engine* engine) const;
    void markRemoved();
    void setEngine(Engine* e);
    ScreenRect layoutRect(const ScreenRect& parentRect, float parentScale) const;

    Engine* engine_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool removed_ = false;
};

}  // namespace eng
