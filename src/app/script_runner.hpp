#pragma once
// Runs a script of commands against an engine: one command a line, `#` starts a comment. Time
// passes only through commands; each input command delivers its events and runs exactly one frame.
// Everything the script asks to see goes to `out`. The run goes on after a failed expect or an
// error; finish() gives the exit code: 0, 1 when an expect failed, 2 when there was an error.
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/engine.hpp"

namespace app {

class ScriptRunner {
public:
    struct Hooks {
        std::function<void()> frame;   // runs one frame (and, in a window, draws it)
        std::function<bool(const std::string& file, std::string& error)> shot;  // null: no window
    };
    ScriptRunner(eng::Engine& engine, std::ostream& out, Hooks hooks);

    // Runs every line of `in`; with `interactive`, the output of each line is flushed before the
    // next is read. Returns the exit code.
    int run(std::istream& in, bool interactive);
    // Runs one line (lineNo for messages). False when the run should end (Sair or quit).
    bool line(const std::string& text, int lineNo);
    int exitCode() const { return errors_ ? 2 : failures_ ? 1 : 0; }

private:
    eng::Node* resolve(const std::string& path);
    void frames(long n);
    void error(const std::string& what);
    void fail(const std::string& expected, const std::string& found);
    void dump(eng::Node& n, int depth, bool isRootLevel);
    std::string stateField(const std::string& field);
    eng::Vec2 visibleCenter(eng::Node& n);

    eng::Engine& engine_;
    std::ostream& out_;
    Hooks hooks_;
    int lineNo_ = 0;
    int errors_ = 0, failures_ = 0;
};

// A stored value as `prefs` prints it (floats in their shortest round-trip form); its type name
// ("int", "float", "string") in *type.
std::string prefValueText(const eng::PrefValue& v, std::string* type = nullptr);

// A JSON-escaped form of s, without the quotes.
std::string jsonEscape(const std::string& s);

}  // namespace app
