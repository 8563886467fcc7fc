#pragma once
// Runs a script of commands against an engine: one command a line, `#` starts a comment. Time
// passes only through commands; each input command delivers its events and runs exactly one frame.
// Everything the script asks to see goes to `out`. The run goes on after a failed expect or an
// error; finish() gives the exit code: 0, 1 when an expect failed, 2 when there was an error.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace app {

class Cursor;

// Where a script's pointer and keys go. By default straight to the engine's device, as a headless
// run has no other way in; a window run sends them as the window system's own events, so they take
// the way a player's mouse, finger and keys take.
class Hands {
public:
    virtual ~Hands() = default;
    virtual void move(eng::Vec2 p, bool finger) = 0;
    virtual void press(eng::Vec2 p, bool finger) = 0;
    virtual void release(eng::Vec2 p, bool finger) = 0;
    virtual void key(const std::string& name) = 0;
    virtual void text(const std::string& utf8) = 0;
};

class ScriptRunner {
public:
    struct Hooks {
        std::function<void()> frame;   // runs one frame (and, in a window, draws it)
        std::function<bool(const std::string& file, std::string& error)> shot;  // null: no window
        Hands* hands = nullptr;        // null: the engine's device
    };
    // The longest `wait` (seconds; `frames` takes 60 times as many) and the farthest `drag`.
    static constexpr double kMaxWait = 86400, kMaxDrag = 5000;
    // The longest line a script may hold, and the most of a bad line an error message quotes.
    static constexpr std::size_t kMaxLine = 65536, kMaxEcho = 200;
    ScriptRunner(eng::Engine& engine, std::ostream& out, Hooks hooks);

    // Runs every line of `in`; with `interactive`, the output of each line is flushed before the
    // next is read. Returns the exit code.
    int run(std::istream& in, bool interactive);
    // Runs one line (lineNo for messages). False when the run should end (Sair or quit).
    bool line(const std::string& text, int lineNo);
    int exitCode() const { return errors_ ? 2 : failures_ ? 1 : 0; }

private:
    using Handler = void (ScriptRunner::*)(Cursor&);
    static const std::map<std::string, Handler>& commands();
    static const std::vector<std::string>& stateFields();
    void cmdWait(Cursor& c);
    void cmdPress(Cursor& c);
    void cmdEnter(Cursor& c);
    void cmdUp(Cursor& c);
    void cmdDrag(Cursor& c);
    void cmdPointer(Cursor& c);
    void cmdType(Cursor& c);
    void cmdKey(Cursor& c);
    void cmdDump(Cursor& c);
    void cmdText(Cursor& c);
    void cmdScene(Cursor& c);
    void cmdState(Cursor& c);
    void cmdCues(Cursor& c);
    void cmdAccess(Cursor& c);
    void cmdSaid(Cursor& c);
    void cmdLog(Cursor& c);
    void cmdPrefs(Cursor& c);
    void cmdEcho(Cursor& c);
    void cmdDate(Cursor& c);
    void cmdExpect(Cursor& c);
    void cmdShot(Cursor& c);
    bool needPath(Cursor& c, std::string& path, eng::Node*& node);
    bool noMore(Cursor& c);
    bool number(Cursor& c, double& v, double lo, double hi, const std::string& what);
    bool touchPoint(const std::string& path, eng::Node& n, eng::Vec2& p);
    Hands& hands() { return hooks_.hands ? *hooks_.hands : device_; }
    static std::string textOf(eng::Node& n);

    eng::Node* resolve(const std::string& path);
    void frames(long n);
    void error(const std::string& what);
    void fail(const std::string& expected, const std::string& found);
    void dump(eng::Node& n, int depth, bool isRootLevel);
    std::string stateField(const std::string& field);

    // The engine's own device, for runs without a window.
    class DeviceHands : public Hands {
    public:
        explicit DeviceHands(eng::PointerDevice& d) : d_(d) {}
        void move(eng::Vec2 p, bool finger) override {
            if (!finger) d_.move(p);
            else if (d_.held()) d_.fingerMove(kFinger, p);   // a finger off the glass is nowhere
        }
        void press(eng::Vec2 p, bool finger) override { finger ? d_.fingerDown(kFinger, p) : d_.press(p); }
        void release(eng::Vec2 p, bool finger) override { finger ? d_.fingerUp(kFinger, p) : d_.release(p); }
        void key(const std::string& name) override { d_.key(name); }
        void text(const std::string& utf8) override { d_.text(utf8); }
        static constexpr int64_t kFinger = 1;

    private:
        eng::PointerDevice& d_;
    };

    eng::Engine& engine_;
    std::ostream& out_;
    Hooks hooks_;
    DeviceHands device_{engine_.device()};
    std::string cmd_;
    bool finger_ = false;   // `pointer finger`: presses are touches
    eng::Vec2 at_{};        // where the script's pointer is
    int lineNo_ = 0;
    int errors_ = 0, failures_ = 0;
};

// A stored value as `prefs` prints it (floats in their shortest round-trip form); its type name
// ("int", "float", "string") in *type.
std::string prefValueText(const eng::PrefValue& v, std::string* type = nullptr);

// A JSON-escaped form of s, without the quotes.
std::string jsonEscape(const std::string& s);

}  // namespace app
