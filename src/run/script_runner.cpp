/*
 * Drives a running game from text commands, one to a line, and writes the answers as text. `run`
 * reads the lines and hands each to `line`, which finds the command's handler in a table and
 * passes it a Cursor on the remaining words. A handler that sends input then runs frames, so that
 * the game takes it in before the next command. A bad command is counted in errors_ and an unmet
 * expectation in failures_, and the script goes on after either. The pointer's kind and last place
 * (finger_, at_) carry over between commands, so `up` releases where the last one left it.
 */
#include "script_runner.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "engine/text.hpp"
#include "games/state/game_controller.hpp"
#include "games/state/progress_keeper.hpp"

namespace app {

using eng::Node;

// The text as it stands inside a JSON string: dumped whole, then stripped of its two quotes. Bytes
// that are not valid UTF-8 become the replacement character, where the default handler would
// throw; accented letters stay as they are.
std::string jsonEscape(const std::string& s) {
    std::string d = nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return d.substr(1, d.size() - 2);
}

// Splits a command line into words. A word may be a JSON string in double quotes.
class Cursor {
public:
    explicit Cursor(const std::string& s) : s_(s) {}
    bool atEnd() {
        skip();
        return i_ >= s_.size();
    }
    // The next word; false when there is none or a quoted word does not parse.
    bool word(std::string& w, bool allowQuoted = true) {
        skip();
        if (i_ >= s_.size()) return false;
        if (allowQuoted && s_[i_] == '"') {
            // Looks for the closing quote, stepping over a backslash together with the character
            // after it, so that \" does not end the word. A backslash at the very end can carry j
            // past the size, hence >= below.
            std::size_t j = i_ + 1;
            while (j < s_.size() && s_[j] != '"') j += s_[j] == '\\' ? 2 : 1;
            if (j >= s_.size()) return false;
            // Parsed without exceptions: a bad escape gives a discarded value and false, with i_
            // still at the opening quote.
            auto v = nlohmann::json::parse(s_.substr(i_, j - i_ + 1), nullptr, false);
            if (v.is_discarded() || !v.is_string()) return false;
            w = v.get<std::string>();
            i_ = j + 1;
            return true;
        }
        std::size_t j = i_;
        while (j < s_.size() && !std::isspace(static_cast<unsigned char>(s_[j]))) ++j;
        w = s_.substr(i_, j - i_);
        i_ = j;
        return true;
    }
    // The rest of the line: a JSON string in quotes when it is exactly one, else the raw text.
    bool rest(std::string& r) {
        skip();
        std::string raw = s_.substr(std::min(i_, s_.size()));
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r')) raw.pop_back();
        i_ = s_.size();
        // Quotes at both ends don't prove a single string: `"a" "b"` has them too, fails to parse,
        // and is kept as raw text with its quotes.
        if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
            auto v = nlohmann::json::parse(raw, nullptr, false);
            if (!v.is_discarded() && v.is_string()) {
                r = v.get<std::string>();
                return true;
            }
        }
        r = raw;
        return true;
    }

private:
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    // A reference, so the string must outlive the Cursor; `line` keeps its text in a local for as
    // long as the handler runs.
    const std::string& s_;
    std::size_t i_ = 0;
};

namespace {

// The whole word must be a number: "2.5" passes, "5s" stops at the s and fails. isfinite turns
// away "inf" and "nan", which strtod accepts, and 1e999, which overflows to infinity.
bool parseNumber(const std::string& w, double& v) {
    if (w.empty()) return false;
    char* end = nullptr;
    v = std::strtod(w.c_str(), &end);
    return *end == 0 && std::isfinite(v);
}

// Rounds for reading: within 0.005 of a whole number the fraction is dropped (12.004 gives 12),
// otherwise one decimal is kept (12.34 gives 12.3).
std::string num(float v) {
    char buf[32];
    if (std::fabs(v - std::round(v)) < 0.005f) std::snprintf(buf, sizeof buf, "%d", int(std::lround(v)));
    else std::snprintf(buf, sizeof buf, "%.1f", double(v));
    return buf;
}

// The shortest decimal that reads back as the same float, never in exponent form (500, 2500.5).
std::string shortestFloat(float f) { return eng::text::shortestFixed(f); }

// Keeps a text with line breaks on one line of output, so that one `text` command gives one line.
std::string oneLine(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '\n') o += "\\n";
        else if (c == '\r') o += "\\r";
        else if (c == '\t') o += "\\t";
        else o += c;
    }
    return o;
}

}  // namespace

// Without a frame hook from the caller, a frame is simply the engine's own. That default captures
// `this`, so it is tied to this very object.
ScriptRunner::ScriptRunner(eng::Engine& engine, std::ostream& out, Hooks hooks)
    : engine_(engine), out_(out), hooks_(std::move(hooks)) {
    if (!hooks_.frame) hooks_.frame = [this] { engine_.frame(); };
}

void ScriptRunner::error(const std::string& what) {
    ++errors_;
    // What a message quotes of a bad line is cut short: a line may be as long as kMaxLine.
    std::string shown = what;
    // The cut may fall inside a UTF-8 character. Bytes of the form 10xxxxxx continue one, so the
    // cut moves back until it stands at a first byte.
    if (shown.size() > kMaxEcho) {
        std::size_t cut = kMaxEcho;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;   // a whole character
        shown = shown.substr(0, cut) + "...";
    }
    out_ << "error (line " << lineNo_ << "): " << shown << "\n";
}

// For a check that was carried out and did not hold; a command that could not be carried out goes
// to `error` instead.
void ScriptRunner::fail(const std::string& expected, const std::string& found) {
    ++failures_;
    out_ << "expect failed (line " << lineNo_ << "): expected " << expected << ", found " << found << "\n";
}

// Stops early once the game asks to quit, so fewer than n frames may run.
void ScriptRunner::frames(long n) {
    for (long i = 0; i < n && !engine_.quitRequested(); ++i) hooks_.frame();
}

// The scene is searched first, so a scene node hides a persistent one with the same path. Null
// when neither tree has it.
Node* ScriptRunner::resolve(const std::string& path) {
    if (Node* n = eng::findPath(engine_.sceneRoot(), path)) return n;
    return eng::findPath(engine_.persistentRoot(), path);
}

// The one text form of a saved value, shared by `prefs` and `expect pref`, so a value printed by
// the first can be pasted into the second. `type` may be null when only the text matters.
std::string prefValueText(const eng::PrefValue& v, std::string* type) {
    if (auto* i = std::get_if<int32_t>(&v)) {
        if (type) *type = "int";
        return std::to_string(*i);
    }
    if (auto* f = std::get_if<float>(&v)) {
        if (type) *type = "float";
        return shortestFloat(*f);
    }
    if (type) *type = "string";
    return std::get<std::string>(v);
}

// A label found through the node wins over its own input field; a node with neither reads as empty
// text.
std::string ScriptRunner::textOf(Node& n) {
    eng::Label* l = n.findLabel();
    return l ? l->text : n.input ? n.input->text : "";
}

// Fields of the GameController come first, then whatever the ProgressKeeper knows. An unknown name
// and a missing controller both give "", so `expect state` checks the name before asking.
std::string ScriptRunner::stateField(const std::string& field) {
    auto* gc = engine_.find<games::GameController>();
    if (!gc) return "";
    if (field == "moedas") return std::to_string(gc->moedas);
    if (field == "idNivel") return std::to_string(gc->idNivel);
    if (field == "nome") return gc->nome;
    if (field == "mute") return gc->muted() ? "true" : "false";
    if (auto* keeper = engine_.find<games::ProgressKeeper>())
        if (auto v = keeper->stateField(field)) return *v;
    return "";
}

// One line a node, parents before children, indented two spaces a level. With isRootLevel the node
// itself is left out and its children start at the margin; a dump of a named node prints that node
// first.
void ScriptRunner::dump(Node& n, int depth, bool isRootLevel) {
    if (!isRootLevel) {
        std::string s(std::size_t(depth) * 2, ' ');
        // The index tells apart siblings that share a name.
        s += "#" + std::to_string(n.indexInParent()) + " " + n.name;
        if (!n.shown) s += " hidden";
        if (n.button && !n.button->enabled) s += " disabled";
        if (n.label) s += " text=\"" + jsonEscape(n.label->text) + "\"";
        else if (n.input) s += " text=\"" + jsonEscape(n.input->text) + "\"";
        // A part that is switched off draws nothing: it shows as off in place of its colour.
        if (n.label) s += " color=" + (n.label->enabled ? n.label->color.toHex() : std::string("off"));
        if (n.image) s += " image=" + (n.image->enabled ? n.image->color.toHex() : std::string("off"));
        if (n.outline) s += " outline=" + (n.outline->enabled ? n.outline->color.toHex() : std::string("off"));
        if (n.shadow && !n.shadow->enabled) s += " shadow=off";
        eng::ScreenRect r = n.screenRect();
        s += " rect=" + num(r.x) + "," + num(r.y) + "," + num(r.w) + "," + num(r.h);
        if (n.animator) s += " params=" + n.animator->describe();
        if (n.scroll && n.scroll->content)
            s += " scroll=" + num(n.scroll->content->pos.x) + "," + num(n.scroll->content->pos.y);
        if (n.slider) s += " value=" + shortestFloat(n.slider->value);
        // Behaviours add their own words at the end of the line; an empty description adds
        // nothing, not even a space.
        for (auto& b : n.behaviours()) {
            std::string d = b->describe();
            if (!d.empty()) s += " " + d;
        }
        out_ << s << "\n";
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) dump(*n.child(i), isRootLevel ? depth : depth + 1, false);
}

// Commands are looked up in one table; each handler reads its own arguments.
const std::map<std::string, ScriptRunner::Handler>& ScriptRunner::commands() {
    // Where two names share a handler, it tells them apart by cmd_: `wait` counts seconds and
    // `frames` frames, `tap` lets go and `down` holds.
    static const std::map<std::string, Handler> table = {
        {"wait", &ScriptRunner::cmdWait},       {"frames", &ScriptRunner::cmdWait},
        {"tap", &ScriptRunner::cmdPress},       {"down", &ScriptRunner::cmdPress},
        {"enter", &ScriptRunner::cmdEnter},     {"up", &ScriptRunner::cmdUp},
        {"drag", &ScriptRunner::cmdDrag},       {"pointer", &ScriptRunner::cmdPointer},
        {"type", &ScriptRunner::cmdType},       {"key", &ScriptRunner::cmdKey},
        {"dump", &ScriptRunner::cmdDump},       {"text", &ScriptRunner::cmdText},
        {"scene", &ScriptRunner::cmdScene},     {"state", &ScriptRunner::cmdState},
        {"cues", &ScriptRunner::cmdCues},       {"access", &ScriptRunner::cmdAccess},
        {"said", &ScriptRunner::cmdSaid},       {"log", &ScriptRunner::cmdLog},
        {"prefs", &ScriptRunner::cmdPrefs},     {"echo", &ScriptRunner::cmdEcho},
        {"expect", &ScriptRunner::cmdExpect},   {"shot", &ScriptRunner::cmdShot},
        {"date", &ScriptRunner::cmdDate},
    };
    return table;
}

// The names `state` prints, in this order, and the only ones `expect state` accepts. Built once,
// at the first call.
const std::vector<std::string>& ScriptRunner::stateFields() {
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> f = {"moedas", "idNivel", "nome", "mute"};
        for (const std::string& g : games::ProgressKeeper::stateFields()) f.push_back(g);
        return f;
    }();
    return fields;
}

// False ends the run: on `Sair`, or once the game has asked to quit. Blank lines, # comments and
// lines in error return true, so the script goes on.
bool ScriptRunner::line(const std::string& raw, int lineNo) {
    lineNo_ = lineNo;
    std::string text = raw;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    Cursor c(text);
    // The command word is read without JSON quotes, so a quoted command is looked up with its
    // quotes and not found.
    if (!c.word(cmd_, false) || cmd_[0] == '#') return true;
    if (cmd_ == "Sair") return false;
    auto it = commands().find(cmd_);
    if (it == commands().end()) error("unknown command \"" + cmd_ + "\"");
    else (this->*(it->second))(c);
    return !engine_.quitRequested();
}

// Reads a PATH and finds its node, reporting either failure itself, so callers just return on
// false. A path with spaces is written in quotes.
bool ScriptRunner::needPath(Cursor& c, std::string& path, Node*& node) {
    if (!c.word(path)) {
        error(cmd_ + " needs a PATH");
        return false;
    }
    node = resolve(path);
    if (!node) {
        error("no node at \"" + path + "\"");
        return false;
    }
    return true;
}

// Handlers call this before they act, so a line with stray words does nothing but report the
// error.
bool ScriptRunner::noMore(Cursor& c) {
    if (c.atEnd()) return true;
    error("unexpected words after " + cmd_);
    return false;
}

// Reads a number from lo to hi, both included. `what` describes the argument in the message for a
// missing or unreadable word.
bool ScriptRunner::number(Cursor& c, double& v, double lo, double hi, const std::string& what) {
    std::string w;
    // With a lower bound of 0, a negative number gets the description as its message: `wait -1`
    // says it needs a number that is not negative, while a number that is too large is told the
    // range below.
    if (!c.word(w, false) || !parseNumber(w, v) || (lo == 0 && v < 0)) {
        error(cmd_ + " needs " + what);
        return false;
    }
    if (v < lo || v > hi) {
        error(cmd_ + ": " + w + " is out of range (" + num(float(lo)) + " to " + num(float(hi)) + ")");
        return false;
    }
    return true;
}

// Where a pointer command may touch the node: its visible centre, when what is topmost there is
// the node itself, a part of it or the control it belongs to. Anything else (a hidden node, one
// under a panel, a letter removed from the board) cannot take the pointer: an error.
bool ScriptRunner::touchPoint(const std::string& path, Node& n, eng::Vec2& p) {
    if (!n.shownInHierarchy()) {
        error(cmd_ + " on a hidden node \"" + path + "\"");
        return false;
    }
    // The centre of the part in view, so p can differ from the node's own centre. It is filled in
    // even when the test below fails.
    p = eng::visibleCenter(n);
    Node* hit = engine_.hitTest(p);
    // Climbs from the topmost node: a hit on a child, such as a button's label, counts as a hit on
    // n.
    auto within = [&](Node* x) {
        for (; x; x = x->parent())
            if (x == &n) return true;
        return false;
    };
    // Covers the other direction: when the path names a label and the hit is the button around it,
    // both belong to one control. `mine` is tested so that two nodes outside any control don't
    // match as null and null.
    Node* mine = eng::Engine::controlOf(&n);
    if (within(hit) || (hit && mine && eng::Engine::controlOf(hit) == mine)) return true;
    error(cmd_ + " on \"" + path + "\", which cannot take the pointer" +
          (hit ? " (\"" + hit->name + "\" is on top there)" : ""));
    return false;
}

void ScriptRunner::cmdWait(Cursor& c) {
    // A day of game time at most: more is a mistake, not a test.
    double v;
    bool secs = cmd_ == "wait";
    if (!number(c, v, 0, secs ? kMaxWait : kMaxWait * 60, "a number that is not negative") ||
        !noMore(c))
        return;
    // Game time runs at 60 frames a second: `wait 0.5` is 30 frames, and so is `frames 30`. The
    // frame limit above is scaled by the same 60.
    frames(secs ? std::lround(v * 60) : std::lround(v));
}

void ScriptRunner::cmdPress(Cursor& c) {
    std::string path;
    Node* n;
    eng::Vec2 p;
    // All arguments and the touch point are checked before any input is sent, so a refused command
    // leaves the pointer as it was.
    if (!needPath(c, path, n) || !noMore(c) || !touchPoint(path, *n, p)) return;
    hands().move(p, finger_);
    hands().press(p, finger_);
    // A tap presses and releases before the frame runs. After `down` the pointer stays pressed,
    // and at_ keeps the place for `up`.
    if (cmd_ == "tap") hands().release(p, finger_);
    at_ = p;
    frames(1);
}

// Moves the pointer onto a node without pressing. Between `down` and `up` it carries a held
// pointer from node to node, as when selecting a word's cells. Only visibility is checked, not
// what lies on top.
void ScriptRunner::cmdEnter(Cursor& c) {
    std::string path;
    Node* n;
    if (!needPath(c, path, n) || !noMore(c)) return;
    if (!n->shownInHierarchy()) {
        error("enter on a hidden node \"" + path + "\"");
        return;
    }
    at_ = eng::visibleCenter(*n);
    hands().move(at_, finger_);
    frames(1);
}

void ScriptRunner::cmdUp(Cursor& c) {
    if (!noMore(c)) return;
    // A release takes no path: it happens wherever the pointer was last put.
    hands().release(at_, finger_);
    frames(1);
}

void ScriptRunner::cmdDrag(Cursor& c) {
    std::string path;
    Node* n;
    double dx, dy, secs = 0.5;
    if (!needPath(c, path, n)) return;
    // A finger stays within a few screens of where it began.
    if (!number(c, dx, -kMaxDrag, kMaxDrag, "PATH DX DY [S]") || !number(c, dy, -kMaxDrag, kMaxDrag, "PATH DX DY [S]"))
        return;
    // The duration may be left out; half a second is then used.
    if (!c.atEnd() && !number(c, secs, 0, 60, "PATH DX DY [S]")) return;
    eng::Vec2 p;
    if (!noMore(c) || !touchPoint(path, *n, p)) return;
    hands().move(p, finger_);
    hands().press(p, finger_);
    frames(1);
    // At least one step, so a duration of 0 still moves the pointer and the division below never
    // meets zero.
    long steps = std::max(1L, std::lround(secs * 60));
    for (long i = 1; i <= steps; ++i) {
        // Each place is worked out from the start point, so rounding doesn't add up and the last
        // step lands on the full distance. DX 300 over the default half second is 30 steps of 10
        // units.
        at_ = {p.x + float(dx * double(i) / double(steps)), p.y + float(dy * double(i) / double(steps))};
        hands().move(at_, finger_);
        frames(1);
    }
    hands().release(at_, finger_);
    frames(1);
}

void ScriptRunner::cmdPointer(Cursor& c) {
    std::string w;
    if (!c.word(w, false) || (w != "mouse" && w != "finger") || !noMore(c)) {
        error("pointer needs mouse or finger");
        return;
    }
    // Holds for the pointer commands that follow, until the next `pointer`.
    finger_ = w == "finger";
}

// Sets the field's whole text at once, replacing what was there, with no key events; nothing after
// the path empties it.
void ScriptRunner::cmdType(Cursor& c) {
    std::string path, t;
    Node* n;
    if (!needPath(c, path, n)) return;
    c.rest(t);
    if (!n->input) {
        error("\"" + path + "\" is not a text field");
        return;
    }
    // Composed first, so that a letter with a separate accent that can combine counts as one code
    // point. The limit is applied to code points, not bytes, so no character is cut in half.
    auto u = eng::text::toU32(eng::text::nfc(t));
    if (u.size() > n->input->maxLength) u.resize(n->input->maxLength);
    n->input->text = eng::text::toUtf8(u);
    frames(1);
}

void ScriptRunner::cmdKey(Cursor& c) {
    std::string k;
    if (!c.word(k) || !noMore(c)) {
        error("key needs a NAME");
        return;
    }
    // These go to the game as keys; any other single character goes as typed text. `space` has a
    // name of its own because a bare space only separates words.
    static const char* const named[] = {"back", "backspace", "enter", "tab", "shift+tab", "up", "down", "left", "right"};
    if (std::find(std::begin(named), std::end(named), k) != std::end(named)) hands().key(k);
    else if (k == "space") hands().text(" ");
    else if (eng::text::length(k) == 1) hands().text(k);
    else {
        error("unknown key \"" + k + "\"");
        return;
    }
    frames(1);
}

void ScriptRunner::cmdDump(Cursor& c) {
    std::string path;
    // Without a path the current scene is dumped; the persistent nodes are not part of it, but can
    // be named by path.
    if (c.atEnd()) {
        dump(engine_.sceneRoot(), 0, true);
        return;
    }
    Node* n;
    if (!needPath(c, path, n) || !noMore(c)) return;
    dump(*n, 0, false);
}

void ScriptRunner::cmdText(Cursor& c) {
    std::string path;
    Node* n;
    if (!needPath(c, path, n) || !noMore(c)) return;
    out_ << oneLine(textOf(*n)) << "\n";
}

void ScriptRunner::cmdScene(Cursor& c) {
    if (noMore(c)) out_ << engine_.sceneName() << "\n";
}

void ScriptRunner::cmdState(Cursor& c) {
    if (!noMore(c)) return;
    for (const std::string& f : stateFields()) out_ << f << " " << stateField(f) << "\n";
}

void ScriptRunner::cmdCues(Cursor& c) {
    if (!noMore(c)) return;
    for (auto& s : engine_.audio().takePlayed()) out_ << s << "\n";
}

// The accessibility mirror, an item a line in reading order: its kind, its name in JSON quotes,
// then `value=...`, `disabled` and `focused` where they apply.
void ScriptRunner::cmdAccess(Cursor& c) {
    if (!noMore(c)) return;
    const eng::AccessMirror& m = engine_.access();
    int focus = m.focusedIndex();
    int i = 0;
    for (const eng::AccessItem& it : m.items()) {
        using K = eng::AccessItem::Kind;
        out_ << (it.kind == K::Button ? "button" : it.kind == K::Field ? "field" : it.kind == K::Adjustable ? "adjustable" : "text")
             << " \"" << jsonEscape(it.name) << "\"";
        if (!it.value.empty()) out_ << " value=\"" << jsonEscape(it.value) << "\"";
        if (it.disabled) out_ << " disabled";
        // `i` advances inside the test, once for each item, whether or not it has the focus.
        if (i++ == focus) out_ << " focused";
        out_ << "\n";
    }
}

void ScriptRunner::cmdSaid(Cursor& c) {
    if (!noMore(c)) return;
    for (const eng::Announcement& a : engine_.access().takeHeard()) out_ << (a.urgent ? "alert " : "polite ") << a.text << "\n";
}

void ScriptRunner::cmdLog(Cursor& c) {
    if (!noMore(c)) return;
    for (auto& s : engine_.log().take()) out_ << s << "\n";
}

void ScriptRunner::cmdPrefs(Cursor& c) {
    if (!noMore(c)) return;
    for (auto& [k, v] : engine_.prefs().values()) {
        std::string type, val = prefValueText(v, &type);
        // Tab-separated key, type and value; the type tells an int 1 from a string "1".
        out_ << k << "\t" << type << "\t" << val << "\n";
    }
}

// Prints the rest of the line; in quotes, JSON escapes are decoded, so \n gives a real line break.
void ScriptRunner::cmdEcho(Cursor& c) {
    std::string t;
    c.rest(t);
    out_ << t << "\n";
}

// The calendar's day from now on, read at once as at midnight (the day's challenge, the streak).
void ScriptRunner::cmdDate(Cursor& c) {
    std::string text;
    std::optional<games::progress::Day> day;
    // The day is parsed only once the word is there and nothing follows it; an impossible date
    // shares the message of a missing one.
    if (!c.word(text) || !noMore(c) || !(day = games::progress::parseDay(text))) {
        error("date needs a day as YYYY-MM-DD");
        return;
    }
    auto* keeper = engine_.find<games::ProgressKeeper>();
    if (!keeper) {
        error("date: this run keeps no calendar");
        return;
    }
    keeper->setCalendar(std::make_shared<games::progress::FixedCalendar>(*day));
    frames(1);
}

void ScriptRunner::cmdShot(Cursor& c) {
    std::string file, err;
    if (!c.word(file) || !noMore(c)) {
        error("shot needs a FILE");
        return;
    }
    // The hook is optional: the front end supplies it when it can take a picture.
    if (!hooks_.shot) {
        error("shot needs a window run (not --headless)");
        return;
    }
    if (!hooks_.shot(file, err)) error("shot: " + err);
}

// Checks one thing and stays silent when it holds. A mistake in the line itself, such as a missing
// node, is an error, while a value that differs is a failure.
void ScriptRunner::cmdExpect(Cursor& c) {
    std::string what;
    if (!c.word(what, false)) {
        error("expect needs what to check");
        return;
    }
    if (what == "text") {
        std::string path, t;
        Node* n;
        if (!needPath(c, path, n)) return;
        // The expected text may stand bare or as a JSON string; quotes are needed for spaces at
        // either end or for line breaks.
        c.rest(t);
        std::string found = textOf(*n);
        if (found != t) fail("text \"" + jsonEscape(t) + "\"", "\"" + jsonEscape(found) + "\"");
    } else if (what == "scene") {
        std::string name;
        c.rest(name);
        if (engine_.sceneName() != name) fail("scene " + name, engine_.sceneName());
    } else if (what == "pref" || what == "nopref") {
        std::string key, v;
        if (!c.word(key)) {
            error("expect " + what + " needs a KEY");
            return;
        }
        auto& vals = engine_.prefs().values();
        auto it = vals.find(key);
        if (what == "nopref") {
            if (!noMore(c)) return;
            if (it != vals.end()) fail("no key \"" + key + "\"", prefValueText(it->second));
        } else {
            c.rest(v);
            // Compared as text, without the type: an int 1 and a string "1" both match 1.
            if (it == vals.end()) fail("\"" + key + "\" = " + v, "no such key");
            else if (prefValueText(it->second) != v) fail("\"" + key + "\" = " + v, prefValueText(it->second));
        }
    } else if (what == "shown" || what == "hidden") {
        std::string path;
        Node* n;
        if (!needPath(c, path, n) || !noMore(c)) return;
        bool shown = n->shownInHierarchy();
        // `shown` counts the ancestors too: a node inside a hidden panel is hidden. The node must
        // exist even for `hidden`; a path that finds nothing is an error.
        if (shown != (what == "shown")) fail(path + " " + what, shown ? "shown" : "hidden");
    } else if (what == "param") {
        std::string path, name, v;
        Node* n;
        if (!needPath(c, path, n)) return;
        if (!c.word(name)) {
            error("expect param needs PATH NAME V");
            return;
        }
        c.rest(v);
        if (!n->animator) {
            error("\"" + path + "\" has no animator");
            return;
        }
        // Stands for a parameter the animator lacks, so the failure message says so instead of
        // showing an empty value.
        std::string found = "missing";
        auto& ps = n->animator->params();
        auto it = ps.find(name);
        if (it != ps.end())
            found = it->second.kind == eng::Animator::Kind::Bool ? (it->second.value ? "true" : "false")
                                                                  : std::to_string(it->second.value);
        if (found != v) fail(name + " = " + v, found);
    } else if (what == "state") {
        std::string field, v;
        if (!c.word(field, false)) {
            error("expect state needs FIELD V");
            return;
        }
        auto& fs = stateFields();
        if (std::find(fs.begin(), fs.end(), field) == fs.end()) {
            error("unknown state field \"" + field + "\"");
            return;
        }
        c.rest(v);
        // The name has been checked above, so an empty value here is the field's own or means that
        // nothing holds it.
        std::string found = stateField(field);
        if (found != v) fail(field + " " + v, found);
    } else {
        error("unknown expect \"" + what + "\"");
    }
}

// Runs until the script ends, a line asks to stop or a line is too long. Interactive runs flush
// after each line, so that whoever is typing sees the answer before the next one.
int ScriptRunner::run(std::istream& in, bool interactive) {
    std::string l;
    int n = 0;
    for (;;) {
        // A line is read up to kMaxLine bytes: a longer one is no script (an endless stream of
        // bytes without a line break, say) and ends the run with an error.
        l.clear();
        bool ended = false, tooLong = false;
        // `c` is an int because the end-of-file value must differ from every byte.
        for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
            // The line break is tested before the length, so a line of exactly kMaxLine bytes is
            // still accepted.
            if (c == '\n') {
                ended = true;
                break;
            }
            if (l.size() == kMaxLine) {
                tooLong = true;
                break;
            }
            l += char(c);
        }
        // Only an empty read at the end of the stream stops here. A blank line has ended set and
        // is counted, which keeps the reported line numbers true to the file.
        if (!ended && !tooLong && l.empty()) break;   // the end of the script
        ++n;
        if (tooLong) {
            lineNo_ = n;
            error("the line is longer than " + std::to_string(kMaxLine) + " bytes; the script ends here");
            break;
        }
        // A script saved with a byte-order mark starts with it.
        if (n == 1 && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
        bool go = line(l, n);
        if (interactive) out_.flush();
        // A last line without a line break has been run by now; with nothing after it, the loop
        // ends here.
        if (!go || !ended) break;
    }
    out_.flush();
    return exitCode();
}

}  // namespace app
