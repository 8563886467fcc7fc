/*
 * Turns the program's arguments into an Options, and refuses what it can't read with one message
 * for the user. A first argument of check-content takes a path of its own, with at most a folder
 * after it; otherwise the loop reads options in turn, a later one replacing an earlier one of the
 * same name.
 */
#include "cli.hpp"

#include <cstdlib>

#include "games/state/progress.hpp"

namespace app {

std::string usage() {
    return "usage: biblegames [--headless] [--script FILE|-] [--seed N] [--prefs PATH] [--content DIR] "
           "[--fullscreen] [--date YYYY-MM-DD] [--first-run]\n"
           "       biblegames check-content [DIR]\n";
}

// On false, `o` may already hold the options read before the bad one.
bool parseArgs(int argc, char** argv, Options& o, std::string& error) {
    int i = 1;
    if (argc > 1 && std::string(argv[1]) == "check-content") {
        o.checkContent = true;
        if (argc > 3) {
            error = "check-content takes at most one folder";
            return false;
        }
        if (argc == 3) o.checkDir = argv[2];
        return true;
    }
    // Takes the next argument as the option's value and moves `i` past it, so the loop doesn't
    // read it as an option.
    auto value = [&](const std::string& opt, std::string& v) {
        if (i + 1 >= argc) {
            error = opt + " needs a value";
            return false;
        }
        v = argv[++i];
        return true;
    };
    for (; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") { if (!value(a, v)) return false; o.script = v; }
        else if (a == "--prefs") { if (!value(a, v)) return false; o.prefs = v; }
        else if (a == "--content") { if (!value(a, v)) return false; o.content = v; }
        else if (a == "--first-run") o.firstRun = true;
        else if (a == "--date") {
            if (!value(a, v)) return false;
            if (!games::progress::parseDay(v)) {
                error = "--date needs a day as YYYY-MM-DD, not \"" + v + "\"";
                return false;
            }
            o.date = v;
        }
        else if (a == "--seed") {
            if (!value(a, v)) return false;
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull reads "" as 0 and wraps "-1" round to a huge number, so both are refused
            // here; "12x" is caught by the x left at `end`.
            if (v.empty() || *end || v[0] == '-') {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return false;
            }
            o.seed = n;
            o.hasSeed = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace app
