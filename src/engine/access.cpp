/*
 * Turns the two node trees, scene and persistent, into a flat list of named items in reading
 * order, for keyboard play and for a page that reads the list as JSON. update() hashes what the
 * trees show and rebuilds the list when the hash changes; the rebuild also queues the texts to be
 * said. Presses travel the other way: an item's node is pressed by a made-up finger on the
 * engine's pointer device, so it takes the same path as a touch. Items, focus and the held cell
 * are raw node pointers, so forget() has to be told of a node before its pointer goes stale. Item
 * indices hold only until the list next changes.
 */
#include "engine/access.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/text.hpp"

namespace eng {

namespace {

// The finger that the keyboard and the page's mirror press with: no real touch has this id.
constexpr int64_t kAccessFinger = int64_t(1) << 40;
// How far a flick of a column moves: past the touch slop and over 100 units, under one box.
constexpr float kFlick = 110;

// One letter or digit is enough: "3x" passes, while "..." or an empty string does not.
bool hasWordChar(const std::string& s) {
    for (char32_t c : text::toU32(s)) {
        auto k = text::category(c);
        if (k == unicode::Category::Letter || k == unicode::Category::Number) return true;
    }
    return false;
}

// Rectangles that do not meet give a width or height of 0, never a negative one: spans 0..10 and
// 20..30 give x 20 and w max(0, 10 - 20) = 0. Callers therefore test for <= 0.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

const ScreenRect kScreen{0, 0, kScreenW, kScreenH};

// Only an enabled image that takes the pointer and covers the whole screen counts; one that
// overhangs the edges does too.
bool blocksAll(const Node& n, const ScreenRect& r) {
    return n.image && n.image->enabled && n.image->raycast && r.x <= 0 && r.y <= 0 && r.x + r.w >= kScreenW &&
           r.y + r.h >= kScreenH;
}

// A scroll view is a control only with the Adjustable role; a plain scrolling list is not, and its
// rows are looked at one by one.
bool isControl(const Node& n) {
    if (n.image && !n.image->enabled) return false;   // a key taken off the keyboard
    if (Engine::takesPress(n) || n.input) return true;
    return n.scroll && n.scroll->enabled && n.access && n.access->role == AccessRole::Adjustable;
}

// The scroll view whose content holds n, if any.
Node* scrollOf(const Node& n) {
    // The nearest clipping scroll view decides. A node inside that view but outside its content,
    // such as a fixed heading, gives null, and views further out are not tried.
    for (Node* p = n.parent(); p; p = p->parent())
        if (p->scroll && p->scroll->content && p->clip) {
            for (const Node* q = &n; q; q = q->parent())
                if (q == p->scroll->content) return p;
            return nullptr;
        }
    return nullptr;
}

bool insideScroll(const Node& n) { return scrollOf(n) != nullptr; }

// Moves a scroll view's content so that n lies wholly inside the view (a level list's row).
void scrollIntoView(const Node& n) {
    Node* view = scrollOf(n);
    if (!view || !view->scroll->vertical) return;
    // Screen y grows downwards. With a view from 100 to 500 and a row from 480 to 540, down is 540
    // - 500 + 12 = 52; a row starting at 80 gives 80 - 100 - 12 = -32. The 12 leaves a margin past
    // the row.
    ScreenRect v = view->screenRect(), r = n.screenRect();
    float down = 0;   // how far the content moves up the screen
    if (r.y + r.h > v.y + v.h) down = r.y + r.h - (v.y + v.h) + 12;
    else if (r.y < v.y) down = r.y - v.y - 12;
    if (down == 0) return;
    // Left-over speed is dropped with the jump, so that it does not carry the content on from its
    // new place.
    view->scroll->velocity = {0, 0};
    view->scroll->content->pos.y += down;   // y up: a larger position shows what lies further down
}

// These nodes are spoken when their text changes instead of being listed as items.
bool announces(const Node& n) {
    return n.access && (n.access->role == AccessRole::Status || n.access->role == AccessRole::Alert ||
                        n.access->role == AccessRole::Dialog);
}

// Every node that shows, in drawing order, with its rectangle and the part of the screen its
// clipping ancestors leave it. `visit` returns false to leave a node's subtree out.
template <class F>
void walk(Node& n, const ScreenRect& r, float scale, float alpha, const ScreenRect& clip, F& visit) {
    if (!n.shown) return;
    // Alpha multiplies down the tree, so a node can drop out through its ancestors: 0.04 inside
    // 0.04 is 0.0016, under the limit, though each alone is over it.
    float a = alpha * n.alpha;
    if (a <= 0.002f || n.scale <= 0.001f) return;
    if (n.access && n.access->role == AccessRole::Ignore) return;
    if (n.animator && n.animator->look() && n.animator->look()->pointer() == Look::Pointer::Ignore) return;
    if (!visit(n, r, clip)) return;
    // A node's own clip binds its children only; the node itself was visited with the clip of its
    // ancestors.
    ScreenRect inner = n.clip ? intersect(clip, r) : clip;
    int shown = 0;
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        Node& c = *n.child(i);
        if (!c.shown) continue;
        // A grid places its shown children without gaps: with the second of three hidden, the
        // third gets slot 1. Hence the count of shown children instead of i.
        ScreenRect cr = Node::childRect(n, r, scale, c, n.grid ? shown : 0);
        ++shown;
        walk(c, cr, scale * c.scale, a, inner, visit);
    }
}

// The scene goes first and the persistent tree second, so a full-screen panel in the persistent
// tree also clears the scene's items in rebuild().
template <class F>
void walkScene(Engine& e, F& visit) {
    for (Node* root : {&e.sceneRoot(), &e.persistentRoot()})
        walk(*root, root->screenRect(), root->worldScale(), 1, kScreen, visit);
}

// Declared ahead because gatherText() and nameOf() call each other.
std::string nameOf(const Node& n);

// The texts of a subtree that show, read aloud and joined; a part with a name of its own (a price
// tag's "10 moedas") says that.
void gatherText(const Node& n, std::string& out, bool top = true) {
    if (!n.shown || n.alpha <= 0.002f || (n.access && n.access->role == AccessRole::Ignore)) return;
    // The starting node is exempt: nameOf() may have called for its text, and asking for its name
    // again here could go round without end. A named part whose name comes out empty is silent
    // together with all below it.
    if (!top && n.access && (n.access->describe || !n.access->name.empty())) {
        std::string s = nameOf(n);
        if (!s.empty()) out += (out.empty() ? "" : ", ") + s;
        return;
    }
    if (n.label && n.label->enabled) {
        // A node's own label comes before its children's. Labels of pure punctuation add nothing,
        // not even a comma.
        std::string s = spokenText(n.label->text);
        if (hasWordChar(s)) out += (out.empty() ? "" : ", ") + s;
    }
    for (auto& c : n.children()) gatherText(*c, out, false);
}

std::string nameOf(const Node& n) {
    // A describe function has the last word: its result is returned even when empty, without
    // context or fallback.
    if (n.access && n.access->describe) return n.access->describe(n);
    if (n.access && !n.access->name.empty()) return n.access->name;
    std::string t;
    if (n.input) t = n.input->placeholder;
    else gatherText(n, t);
    if (!n.access) return t;
    // The fallback is put in before the context, so context "Level" with text "3" reads "Level 3",
    // and with no text at all it reads "Level" plus the fallback.
    if (t.empty()) t = n.access->empty;
    if (n.access->context.empty()) return t;
    return t.empty() ? n.access->context : n.access->context + " " + t;
}

// What a column shows in its middle: the text of the page of its content nearest its centre.
std::string valueOf(Node& n, const ScreenRect& r) {
    if (!n.scroll || !n.scroll->content) return {};
    Vec2 mid = r.center();
    Node* best = nullptr;
    float bestD = 0;
    for (auto& c : n.scroll->content->children()) {
        if (!c->shown) continue;
        // Squared distances are enough, as they are only compared; on a tie the earlier child
        // stays.
        float d = sqrDistance(c->screenRect().center(), mid);
        if (!best || d < bestD) {
            best = c.get();
            bestD = d;
        }
    }
    std::string t;
    if (best) gatherText(*best, t);
    return t;
}

// Reading order: rows from the top (a row holds what lies level with its first item), each row
// from the left.
void readingOrder(std::vector<AccessItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const AccessItem& a, const AccessItem& b) { return a.rect.center().y < b.rect.center().y; });
    std::size_t i = 0;
    while (i < items.size()) {
        // The row's depth is set by its first item and does not grow. If that spans 20 to 80, an
        // item centred at 70 joins the row and one centred at 90 starts the next.
        float bottom = items[i].rect.y + items[i].rect.h;
        // Starting at i + 1 keeps the first item in its row even when its height is 0, so the loop
        // always advances.
        std::size_t j = i + 1;
        while (j < items.size() && items[j].rect.center().y < bottom) ++j;
        std::stable_sort(items.begin() + long(i), items.begin() + long(j),
                         [](const AccessItem& a, const AccessItem& b) { return a.rect.x < b.rect.x; });
        i = j;
    }
}

// Order matters in this hash: each byte is mixed in before the multiplication, so the same values
// fed in another order give another result.
struct Hash {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, std::size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    // Takes the raw bytes of v, so it suits plain numbers, bools and pointers; padding inside a
    // struct would make equal values hash differently.
    template <class T>
    void operator()(const T& v) { bytes(&v, sizeof v); }
    // The length goes in too, so that "ab" then "c" does not hash like "a" then "bc".
    void str(const std::string& s) {
        bytes(s.data(), s.size());
        (*this)(s.size());
    }
};

}  // namespace

// Unlike nameOf(), this passes over a name set on n itself and reads the texts that show.
std::string readText(const Node& n) {
    std::string t;
    gatherText(n, t);
    return t;
}

// Drops colour tags, reads a run of two or more underscores as one word, and folds white space: "
// Uma ___ azul\n" gives "Uma lacuna azul". A space is only noted when met and written before the
// next character, which trims both ends.
std::string spokenText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    bool space = false;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            std::size_t e = text.find('>', i);
            // A tag with no closing bracket is not skipped; its characters are copied as text.
            if (e != std::string::npos) {
                i = e + 1;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            i += 8;
            continue;
        }
        char c = text[i];
        if (c == '_' && i + 1 < text.size() && text[i + 1] == '_') {
            while (i < text.size() && text[i] == '_') ++i;
            if (!out.empty()) out += ' ';
            out += "lacuna";
            space = false;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            space = true;
            ++i;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
        ++i;
    }
    return out;
}

// Aims at the part that shows: a row from 480 to 540 in a view ending at 500 is pressed at 490,
// not at 510, which the view cuts off. With nothing showing, the plain centre is returned, which
// may lie off the screen.
Vec2 visibleCenter(const Node& n) {
    ScreenRect r = n.screenRect();
    ScreenRect v = intersect(r, kScreen);
    for (Node* p = n.parent(); p; p = p->parent())
        if (p->clip) v = intersect(v, p->screenRect());
    if (v.w <= 0 || v.h <= 0) return r.center();
    return v.center();
}

// Covers what rebuild() reads that is likely to change, without building any item. Unlike
// rebuild(), it goes into controls as well, since their names come from the labels below them.
uint64_t AccessMirror::signature(Engine& engine) const {
    Hash h;
    auto visit = [&](Node& n, const ScreenRect& r, const ScreenRect& clip) {
        h(&n);
        // Halving before rounding ignores small drifts: x of 100 and 100.8 both give 50, while
        // 101.2 gives 51.
        h(std::lround(r.x / 2));
        h(std::lround(r.y / 2));
        h(std::lround(r.w / 2));
        h(std::lround(r.h / 2));
        if (n.clip) h(clip.w > 0);
        if (n.label) {
            h(n.label->enabled);
            h.str(n.label->text);
        }
        if (n.button) h(n.button->enabled);
        if (n.image) h(n.image->enabled);
        if (n.input) {
            h.str(n.input->text);
            h(n.input->focused);
        }
        if (n.scroll && n.scroll->content) h(std::lround(n.scroll->content->pos.y / 8));
        if (n.access && n.access->describe) h.str(n.access->describe(n));
        return true;
    };
    walkScene(engine, visit);
    // The focus is part of the hash, so moving it leads to a new version even when no node
    // changed.
    h(focus_);
    return h.h;
}

// Gathers everything in one walk into local lists and swaps them in at the end, because said_ from
// the last build is still needed to tell new texts from old.
void AccessMirror::rebuild(Engine& engine) {
    std::vector<AccessItem> items;
    std::vector<std::pair<const Node*, std::string>> said;
    bool modal = false;
    auto visit = [&](Node& n, const ScreenRect& r, const ScreenRect& clip) {
        // Works because the walk follows drawing order: what was gathered so far lies underneath.
        // Only items are dropped; texts to be said from below the panel stay. The panel itself
        // goes on through the tests below.
        if (blocksAll(n, r) && &n != &engine.sceneRoot()) {
            items.clear();   // nothing under an open panel can be pressed or is read
            modal = true;
        }
        ScreenRect seen = intersect(r, clip);
        if (announces(n)) {
            std::string t = nameOf(n);
            if (!t.empty()) said.emplace_back(&n, t);
            return n.access->role == AccessRole::Dialog;   // a dialog's controls are in the mirror
        }
        if (isControl(n)) {
            // A control scrolled out of its view is still there: the focus scrolls it in.
            if ((seen.w <= 0 || seen.h <= 0) && !insideScroll(n)) return false;
            AccessItem it;
            // An input wins over everything else, and a scroll view that also takes presses is a
            // button.
            it.kind = n.input ? AccessItem::Kind::Field
                    : n.scroll && !Engine::takesPress(n) ? AccessItem::Kind::Adjustable : AccessItem::Kind::Button;
            it.name = nameOf(n);
            if (it.kind == AccessItem::Kind::Field) it.value = n.input->text;
            if (it.kind == AccessItem::Kind::Adjustable) it.value = valueOf(n, r);
            // A disabled control stays in the list, marked, so that it can still be read and
            // reached.
            it.disabled = n.button && !n.button->enabled;
            it.rect = r;
            it.node = &n;
            items.push_back(std::move(it));
            // The subtree is left out because its texts are already in the control's name and
            // would be read twice.
            return false;
        }
        bool named = n.access && (n.access->describe || !n.access->name.empty());
        if (named && !n.label) {
            // A group read as one text (a board cell with its letter); an empty name: not read.
            std::string t = nameOf(n);
            if (!t.empty() && seen.w > 0 && seen.h > 0) {
                AccessItem it;
                it.name = t;
                it.rect = r;
                it.node = &n;
                items.push_back(std::move(it));
            }
            return false;
        }
        if (n.label && n.label->enabled && seen.w > 0 && seen.h > 0) {
            std::string t = nameOf(n);
            // A bare label needs a letter or digit to be listed; one with an access record needs
            // only a name that is not empty.
            if (hasWordChar(t) || (n.access && !t.empty())) {
                AccessItem it;
                it.kind = AccessItem::Kind::Text;
                it.name = t;
                it.rect = r;
                it.node = &n;
                items.push_back(std::move(it));
                if (n.access && n.access->urgentFrom > 0) {
                    // A countdown speaks from its limit down to 1: with urgentFrom at 10, "10" and
                    // "9" are said but "11" and "0" are not. Text that does not start with a
                    // number gives 0 and stays silent.
                    int secs = std::atoi(n.label->text.c_str());
                    if (secs > 0 && secs <= n.access->urgentFrom) said.emplace_back(&n, n.label->text);
                }
            }
        }
        return true;
    };
    walkScene(engine, visit);
    // Sorting waits until the walk is over, since clearing under a panel depends on drawing order.
    readingOrder(items);
    // What is said: each announcing node whose text is new since the last build.
    for (auto& entry : said) {
        const Node* node = entry.first;
        const std::string& t = entry.second;
        // Node and text must both match, so a countdown is said at each new number while an
        // unchanged status stays quiet.
        bool before = std::any_of(said_.begin(), said_.end(), [&](auto& p) { return p.first == node && p.second == t; });
        if (before) continue;
        const Accessible& a = *node->access;
        if (a.urgentFrom > 0) {
            int secs = std::atoi(t.c_str());
            pending_.push_back({secs == 1 ? "1 segundo" : t + " segundos", true});
        } else {
            pending_.push_back({t, a.role == AccessRole::Alert});
        }
        heard_.push_back(pending_.back());
        // One goes in at a time, so dropping one keeps the log at 64.
        if (heard_.size() > 64) heard_.erase(heard_.begin());
    }
    // All of this build's texts are kept, not just the new ones. A text missing from one build is
    // therefore said again when it returns.
    said_ = std::move(said);
    items_ = std::move(items);
    modal_ = modal;
}

// Returns whether there is something new to pass on: a rebuilt list, a moved focus, or
// announcements that takeAnnouncements() has not yet collected.
bool AccessMirror::update(Engine& engine) {
    uint64_t sig = signature(engine);
    bool changed = !pending_.empty();
    if (sig != signature_) {
        rebuild(engine);
        changed = true;
        ++version_;
        // The focus stays on its control while that is in the mirror; a panel that opens takes the
        // focus of a player who moves by keys.
        auto list = controls();
        bool kept = std::any_of(list.begin(), list.end(), [&](int i) { return items_[std::size_t(i)].node == focus_; });
        if (!kept) {
            const Node* next = keyboard_ && modal_ && !list.empty() ? items_[std::size_t(list.front())].node : nullptr;
            focus_ = nullptr;
            if (next) moveFocus(engine, next);
        }
        // The node under the held finger is gone from the list, so the finger is lifted at a point
        // off the screen, away from the other controls.
        if (holding_ && !std::any_of(items_.begin(), items_.end(), [&](auto& it) { return it.node == holding_; })) {
            holding_ = nullptr;
            engine.device().fingerUp(kAccessFinger, {-100, -100});
        }
        // Hashed again because the focus may have moved since, which can also scroll a view or
        // change a field's focused flag. Storing the first hash would cause another rebuild on the
        // next call.
        signature_ = signature(engine);
    }
    if (focus_ != lastFocus_) {
        lastFocus_ = focus_;
        changed = true;
    }
    return changed;
}

// Gives indices into items_, not nodes, and includes disabled controls.
std::vector<int> AccessMirror::controls() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].kind != AccessItem::Kind::Text) out.push_back(int(i));
    return out;
}

// Hands the queue over and leaves it empty, so each announcement is given out once.
std::vector<Announcement> AccessMirror::takeAnnouncements() { return std::exchange(pending_, {}); }

int AccessMirror::focusedIndex() const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].node == focus_ && focus_) return int(i);
    return -1;
}

void AccessMirror::moveFocus(Engine& engine, const Node* n) {
    if (n) scrollIntoView(*n);
    // A text field takes the typing while it has the focus, as a press on it gives it.
    auto fields = [&](Node& root, auto& self) -> void {
        if (root.input) root.input->focused = (&root == n);
        for (auto& c : root.children()) self(*c, self);
    };
    bool toField = n && n->input;
    // Read before focus_ is overwritten: leaving a field for a button must also take the typing
    // from that field.
    bool fromField = focus_ && focus_->input;
    focus_ = n;
    if (toField || fromField) {
        // Both trees are walked so that every other input loses its focused flag and at most one
        // field takes the typing.
        fields(engine.sceneRoot(), fields);
        fields(engine.persistentRoot(), fields);
    }
}

// Counts as moving by keys, so a panel that opens later takes the focus.
bool AccessMirror::focus(Engine& engine, int i) {
    if (i < 0 || std::size_t(i) >= items_.size() || items_[std::size_t(i)].kind == AccessItem::Kind::Text) return false;
    keyboard_ = true;
    moveFocus(engine, items_[std::size_t(i)].node);
    return true;
}

void AccessMirror::pressNode(Engine& engine, const Node& n) {
    PointerDevice& dev = engine.device();
    Vec2 p = visibleCenter(n);
    // Cells that react to the pointer entering them, and are no buttons, are swept over instead of
    // tapped.
    bool sweep = n.pointer && n.pointer->onEnter && !n.button;
    if (sweep) {
        // A word on the board: the first press holds, the next moves along to this cell and lifts.
        if (!holding_) {
            holding_ = &n;
            // Counted before the finger goes down, so that ownPress() already answers true for
            // code that runs during the press. The lift that ends a sweep is not counted.
            ++ownPresses_;
            dev.fingerDown(kAccessFinger, p);
            return;
        }
        Vec2 from = visibleCenter(*holding_);
        float len = std::sqrt(sqrDistance(from, p));
        // Steps of at most 8 units, so that the finger enters the cells on the way instead of
        // jumping over them: a length of 100 gives 13 steps. The minimum of 1 covers a second
        // press on the same cell, where the length is 0.
        int steps = std::max(1, int(std::ceil(len / 8)));
        for (int s = 1; s <= steps; ++s) dev.fingerMove(kAccessFinger, lerp(from, p, float(s) / float(steps)));
        dev.fingerUp(kAccessFinger, p);
        holding_ = nullptr;
        return;
    }
    ++ownPresses_;
    dev.fingerDown(kAccessFinger, p);
    dev.fingerUp(kAccessFinger, p);
}

// A field is given the focus instead of a finger press. False means nothing was done: a bad index,
// a text or a disabled item.
bool AccessMirror::press(Engine& engine, int i) {
    if (i < 0 || std::size_t(i) >= items_.size()) return false;
    const AccessItem& it = items_[std::size_t(i)];
    if (it.kind == AccessItem::Kind::Text || it.disabled) return false;
    if (it.kind == AccessItem::Kind::Field) {
        moveFocus(engine, it.node);
        return true;
    }
    pressNode(engine, *it.node);
    return true;
}

// Returns false when the key is not used here and is left to the caller.
bool AccessMirror::arrow(Engine& engine, int dx, int dy) {
    const AccessItem* cur = nullptr;
    int at = focusedIndex();
    if (at < 0) return false;
    cur = &items_[std::size_t(at)];
    if (cur->kind == AccessItem::Kind::Field) return false;   // the caret's keys
    if (cur->kind == AccessItem::Kind::Adjustable && dy != 0 && cur->node->access && cur->node->access->adjust) {
        ++ownPresses_;
        cur->node->access->adjust(const_cast<Node&>(*cur->node), dy);
        return true;
    }
    if (cur->kind == AccessItem::Kind::Adjustable && dy != 0) {
        // Turns the column one box: a short flick, the box above comes down for "up".
        PointerDevice& dev = engine.device();
        Vec2 p = visibleCenter(*cur->node);
        ++ownPresses_;
        // The drag begins past the touch slop; the flick is measured from there.
        float sign = -float(dy);
        // For "up", dy is -1 and sign is 1, so the finger moves down the screen: first twice the
        // slop, then kFlick more.
        Vec2 begun{p.x, p.y + sign * 2 * kTouchSlop}, end{p.x, begun.y + sign * kFlick};
        dev.fingerDown(kAccessFinger, p);
        dev.fingerMove(kAccessFinger, begun);
        dev.fingerMove(kAccessFinger, end);
        dev.fingerUp(kAccessFinger, end);
        return true;
    }
    // The nearest control of the same group in that direction.
    Vec2 c = cur->rect.center();
    const Node* group = cur->node->parent();
    const AccessItem* best = nullptr;
    float bestScore = 0;
    for (const AccessItem& it : items_) {
        // The same parent makes a group, so arrows do not jump from, say, a board to a menu bar;
        // Tab goes through them all.
        if (it.kind == AccessItem::Kind::Text || &it == cur || it.node->parent() != group) continue;
        Vec2 d = it.rect.center() - c;
        float along = d.x * float(dx) + d.y * float(dy);
        float across = std::fabs(dx != 0 ? d.y : d.x);
        if (along < 1) continue;
        // Sideways distance counts double. Going right, a control at (100, 0) scores 100 and one
        // at (60, 30) scores 60 + 60 = 120, so the one straight ahead wins.
        float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = &it;
            bestScore = score;
        }
    }
    // At the edge of a group the key still counts as used, though the focus stays.
    if (!best) return true;
    if (holding_) {
        // A word being swept follows the focus along the board.
        PointerDevice& dev = engine.device();
        Vec2 from = visibleCenter(*cur->node), to = visibleCenter(*best->node);
        for (int s = 1; s <= 8; ++s) dev.fingerMove(kAccessFinger, lerp(from, to, float(s) / 8));
    }
    moveFocus(engine, best->node);
    return true;
}

bool AccessMirror::key(Engine& engine, const std::string& name) {
    if (name == "tab" || name == "shift+tab") {
        // Tab passes over what cannot be pressed (a locked level); the arrows still reach it.
        std::vector<int> list;
        // A focused control that is disabled stays in the list, so that Tab goes on from its place
        // instead of starting over.
        for (int i : controls())
            if (!items_[std::size_t(i)].disabled || items_[std::size_t(i)].node == focus_) list.push_back(i);
        keyboard_ = true;
        if (list.empty()) return true;
        int at = focusedIndex();
        auto pos = std::find(list.begin(), list.end(), at);
        int k = pos == list.end() ? -1 : int(pos - list.begin());
        int n = int(list.size());
        // Wraps at both ends: with 5 controls, Tab from 4 gives 5 % 5 = 0, and shift+tab from 0
        // gives (0 + 4) % 5 = 4. Adding n keeps the remainder from going negative. With no focus,
        // Tab starts at the first and shift+tab at the last.
        if (name == "tab") k = k < 0 ? 0 : (k + 1) % n;
        else k = k < 0 ? n - 1 : (k + n - 1) % n;
        moveFocus(engine, items_[std::size_t(list[std::size_t(k)])].node);
        return true;
    }
    int at = focusedIndex();
    if (name == "enter" || name == "space") {
        if (at < 0) return false;
        const AccessItem& it = items_[std::size_t(at)];
        // Left to the caller: a field needs these keys for typing, and a column turns with the
        // arrows.
        if (it.kind == AccessItem::Kind::Field || it.kind == AccessItem::Kind::Adjustable) return false;
        if (!it.disabled) pressNode(engine, *it.node);
        return true;
    }
    if (name == "up") return arrow(engine, 0, -1);
    if (name == "down") return arrow(engine, 0, 1);
    if (name == "left") return arrow(engine, -1, 0);
    if (name == "right") return arrow(engine, 1, 0);
    return false;
}

// Drops the pointers into the old scene. Clearing said_ lets the new scene's texts be said even if
// they match, and a zero signature makes the next update() rebuild.
void AccessMirror::sceneLoaded() {
    focus_ = nullptr;
    holding_ = nullptr;
    said_.clear();
    signature_ = 0;
}

// Only compares the pointer and does not read through it, so n may already be half destroyed.
// Queued announcements need no care, as they hold text and no node.
void AccessMirror::forget(const Node* n) {
    if (focus_ == n) focus_ = nullptr;
    if (lastFocus_ == n) lastFocus_ = nullptr;
    if (holding_ == n) holding_ = nullptr;
    for (auto& it : items_)
        if (it.node == n) it.node = nullptr;
    std::erase_if(said_, [&](auto& p) { return p.first == n; });
    std::erase_if(items_, [](auto& it) { return it.node == nullptr; });
}

// A press by the player ends moving by keys: the focus goes, and a panel that opens does not take
// it.
void AccessMirror::playerPressed() {
    keyboard_ = false;
    focus_ = nullptr;
}

// Uses up one counted press per call, so it should be asked once for each press, to tell the
// mirror's own from the player's.
bool AccessMirror::ownPress() {
    if (ownPresses_ <= 0) return false;
    --ownPresses_;
    return true;
}

// "focus" is an index into "items", or -1 for none. "v" is the version at the top level but the
// value inside an item; an empty value and a disabled flag that is not set are left out.
std::string AccessMirror::json() const {
    nlohmann::json items = nlohmann::json::array();
    for (const AccessItem& it : items_) {
        const char* k = it.kind == AccessItem::Kind::Button ? "b"
                      : it.kind == AccessItem::Kind::Field  ? "f"
                      : it.kind == AccessItem::Kind::Adjustable ? "a" : "t";
        nlohmann::json j{{"k", k}, {"n", it.name}, {"x", std::lround(it.rect.x)}, {"y", std::lround(it.rect.y)},
                         {"w", std::lround(it.rect.w)}, {"h", std::lround(it.rect.h)}};
        if (!it.value.empty()) j["v"] = it.value;
        if (it.disabled) j["d"] = 1;
        items.push_back(std::move(j));
    }
    nlohmann::json out{{"v", version_}, {"focus", focusedIndex()}, {"items", std::move(items)}};
    // Invalid UTF-8 in a text is replaced; by default dump() would throw on it.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng
