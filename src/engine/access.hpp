#pragma once
// What a screen reader and the keyboard get of a scene: the accessibility mirror. From the node
// tree the engine works out, in reading order, the controls that take presses (a name, a role, a
// state), the texts that carry the game (a question, a clue, the coins, the clock) and the
// announcements (a notice, right or wrong, a level passed, the last seconds of a clock). What is
// hidden, faded out, or lies under an open modal panel is not in the mirror.
//
// The mirror is rebuilt only when a cheap signature of what it reads changes. The page keeps it as
// hidden DOM over the canvas; both front ends use it for the keyboard: Tab and Shift+Tab move the
// focus through the controls, Enter and Space press the focused one, the arrows move within a group
// of controls (a grid of levels, a board) or turn a column. Every press is a touch on the engine's
// pointer device, the way a finger presses.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "math.hpp"

namespace eng {

class Engine;
class Node;

enum class AccessRole {
    Auto,        // a control when it takes presses, a text when it has a label
    Adjustable,  // a scroll view turned by up / down (a letter column)
    Status,      // its text is said, politely, each time it shows or changes (a notice)
    Alert,       // its text is said at once each time it shows (right, wrong)
    Dialog,      // its name is said when it opens (a level passed)
    Ignore,      // neither it nor its subtree is in the mirror (decoration)
};

// A node's optional accessible part, where its text does not say what it is.
struct Accessible {
    AccessRole role = AccessRole::Auto;
    std::string name;       // said instead of the node's text
    std::string context;    // said before the text: "letra" for "letra A"
    std::string empty;      // said when there is no text: "vazia"
    // Works the name out when the mirror is built (a sound button's "Som ligado"); wins over name.
    std::function<std::string(const Node&)> describe;
    // A clock's text: whole seconds; from this value down, each change is said at once.
    int urgentFrom = 0;
    // An adjustable control's own step for the arrow keys (-1 up, +1 down); without one the
    // keys flick it as a finger would.
    std::function<void(Node&, int)> adjust;
};

// One entry of the mirror.
struct AccessItem {
    enum class Kind { Button, Field, Adjustable, Text };
    Kind kind = Kind::Text;
    std::string name;
    std::string value;       // an adjustable control's current value (the letter in view)
    bool disabled = false;
    ScreenRect rect;         // on screen, logical units, y down
    const Node* node = nullptr;
};

struct Announcement {
    std::string text;
    bool urgent = false;
};

// The text that a label's markup stands for when read aloud: colour spans dropped, a run of
// underscores (a verse's blank) read as "lacuna", white space collapsed.
std::string spokenText(const std::string& text);
// The texts of a node and its subtree that show, read aloud and joined by commas.
std::string readText(const Node& n);
// Where a finger presses a node: the centre of the part of it inside its clipping ancestors and
// the screen.
Vec2 visibleCenter(const Node& n);

class AccessMirror {
public:
    // Brings the mirror up to date with the tree at the end of a frame. True when it changed (its
    // items, the focus or new announcements).
    bool update(Engine& engine);
    const std::vector<AccessItem>& items() const { return items_; }
    // The controls in focus order (indexes into items()).
    std::vector<int> controls() const;
    long version() const { return version_; }
    // Announcements since the last call, oldest first.
    std::vector<Announcement> takeAnnouncements();
    // The same announcements, kept apart for a script's `said` (the page takes its own).
    std::vector<Announcement> takeHeard() { return std::exchange(heard_, {}); }

    // --- focus ---
    const Node* focused() const { return focus_; }
    int focusedIndex() const;
    // Moves the focus to item i (a control); false when it is not one.
    bool focus(Engine& engine, int i);
    // A key from a front end or a script: true when the mirror took it (moved the focus, pressed).
    bool key(Engine& engine, const std::string& name);
    // Presses control i through the pointer device, as a finger would; false when it is not one.
    bool press(Engine& engine, int i);

    // The engine tells: a scene was loaded, a node was removed, a press came from a player.
    void sceneLoaded();
    void forget(const Node* n);
    void playerPressed();
    // A press this mirror made has been delivered.
    bool ownPress();

    // The mirror as JSON for the page: {"v":N,"focus":I,"items":[{"k":"b|f|a|t","n":...}]}.
    std::string json() const;

private:
    uint64_t signature(Engine& engine) const;
    void rebuild(Engine& engine);
    void pressNode(Engine& engine, const Node& n);
    void moveFocus(Engine& engine, const Node* n);
    bool arrow(Engine& engine, int dx, int dy);

    std::vector<AccessItem> items_;
    std::vector<std::pair<const Node*, std::string>> said_;   // what announcing nodes said last
    std::vector<Announcement> pending_, heard_;
    uint64_t signature_ = 0;
    long version_ = 0;
    const Node* focus_ = nullptr;
    const Node* lastFocus_ = nullptr;   // as of the last update
    bool keyboard_ = false;             // the player moves by keys (the focus follows a panel)
    bool modal_ = false;                // an open panel holds the controls
    const Node* holding_ = nullptr;     // a sweep begun by Space (a word on the board)
    int ownPresses_ = 0;
};

}  // namespace eng
