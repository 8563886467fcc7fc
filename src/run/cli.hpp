#pragma once
// The command line:
//   biblegames [--headless] [--script FILE|-] [--seed N] [--prefs PATH] [--content DIR] [--fullscreen]
//   biblegames check-content [DIR]
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/assets.hpp"

namespace app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    std::optional<std::string> script;   // a file, or "-" for standard input
    uint64_t seed = 0;
    bool hasSeed = false;
    std::optional<std::string> prefs;
    std::optional<std::string> content;
    bool checkContent = false;
    std::optional<std::string> checkDir;
    bool help = false;
    std::optional<std::string> date;   // --date YYYY-MM-DD: the calendar's day, fixed
    bool firstRun = false;             // --first-run: the welcome and the guides in a headless run too
};

// False with a message for an unknown option or a missing or bad value.
bool parseArgs(int argc, char** argv, Options& out, std::string& error);
std::string usage();

// `check-content [DIR]`: reads the files through `assets`, prints every problem, exits 1 on any.
int checkContent(const std::string& dir, std::ostream& out, const eng::AssetReader& assets = eng::fileAssets());

}  // namespace app
