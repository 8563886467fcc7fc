// Fuzzes the script parser and runner: any bytes as a script must give output and an exit code,
// never a crash. Long waits are skipped so that one input stays fast.
#include <cstdlib>
#include <sstream>
#include <string>

#include "run/script_runner.hpp"
#include "games/registry.hpp"
#include "games/start.hpp"

namespace {
const games::Content& content() {
    static games::Content c = games::loadContent(games::defaultContentDir());
    return c;
}

bool tooLong(const std::string& line) {
    std::istringstream in(line);
    std::string cmd, a, b, c, d;
    in >> cmd >> a >> b >> c >> d;
    auto big = [](const std::string& w, double limit) { return std::strtod(w.c_str(), nullptr) > limit; };
    if (cmd == "wait") return big(a, 3);
    if (cmd == "frames") return big(a, 180);
    if (cmd == "drag") return big(d, 3);
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine engine;
    games::start(engine, content(), {.seed = 1, .echo = false});
    std::ostringstream out;
    app::ScriptRunner runner(engine, out, {});
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int n = 0;
    while (std::getline(in, line) && n < 200) {
        if (tooLong(line)) continue;
        if (!runner.line(line, ++n)) break;
    }
    return 0;
}
