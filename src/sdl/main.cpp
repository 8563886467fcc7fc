// biblegames: five Bible word games. See README.md for the command line and the script contract.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <iostream>

#include "run/cli.hpp"
#include "run/measure.hpp"
#include "run/script_runner.hpp"
#include "sdl/sdl_assets.hpp"
#include "sdl/sdl_front.hpp"
#include "games/registry.hpp"
#include "games/start.hpp"

int main(int argc, char** argv) {
    app::measureAt("main");
    app::Options opt;
    std::string err;
    if (!app::parseArgs(argc, argv, opt, err)) {
        std::cerr << "biblegames: " << err << "\n" << app::usage();
        return 2;
    }
    if (opt.help) {
        std::cout << app::usage();
        return 0;
    }
    // A script is a file or a pipe (`--script <(...)`); a folder or a device is a mistake.
    if (opt.script && *opt.script != "-") {
        struct stat st{};
        if (::stat(opt.script->c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
            std::cerr << "biblegames: the script \"" << *opt.script << "\" is not a readable file\n" << app::usage();
            return 2;
        }
    }
    // The data is read through SDL, as the window reads it, in every kind of run.
    const eng::AssetReader& assets = app::sdlAssets();
    if (opt.checkContent) return app::checkContent(opt.checkDir.value_or(games::defaultContentDir()), std::cout, assets);

    // In a window the content is read on a thread of its own, started once SDL's video and the
    // window are up, while the renderer and the fonts come (the renderer alone takes about 100 ms).
    // Not earlier: with a second thread alive the C library locks every character SDL reads of the
    // X compose table as the video starts. Read on the main thread after the fonts instead, it
    // put about 15 ms more before the first frame. A headless run reads it on the main thread.
    std::string contentDir = opt.content.value_or(games::defaultContentDir());
    auto read = [contentDir, &assets] {
        games::Content c = games::loadContent(contentDir, assets);
        app::endAssetThread();
        app::measureAt("content");
        return c;
    };
    std::future<games::Content> reading;
    auto startReading = [&] { reading = std::async(std::launch::async, read); };
    eng::Engine engine;
    games::Start how{.seed = opt.hasSeed ? opt.seed : uint64_t(std::random_device{}()),
                     .headless = opt.headless || opt.script.has_value()};
    if (opt.date) how.calendar = std::make_shared<games::progress::FixedCalendar>(*games::progress::parseDay(*opt.date));
    if (opt.firstRun) how.firstRun = true;
    if (opt.prefs) {
        how.prefs = eng::openSqlitePrefs(*opt.prefs, engine.log());
    } else if (!opt.headless) {
        std::string path = app::defaultPrefsPath();
        if (!path.empty()) how.prefs = eng::openSqlitePrefs(path, engine.log());
        else engine.log().write("no folder for the saves; playing with the values in memory");
    }
    app::measureAt("store");
    if (!eng::dataDirFound())
        engine.log().write("the game's data is missing: it belongs in " + eng::dataDir() + " (or assets/ beside " +
                           "the program in a build)");
    // A testing aid for the crash test: after every committed frame, "frame N" on standard error
    // (with BIBLEGAMES_FRAME_TRACE=2 also every stored key and value).
    if (const char* trace = std::getenv("BIBLEGAMES_FRAME_TRACE")) {
        bool full = std::string(trace) == "2";
        engine.onFrameEnd = [&engine, full](long long frame) {
            std::string line = "frame " + std::to_string(frame);
            if (full)
                for (auto& [k, v] : engine.prefs().values()) {
                    std::string type, text = app::prefValueText(v, &type);
                    line += "\t" + k + "\t" + type + "\t" + text;
                }
            line += "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
        };
    }
    auto begin = [&] {
        static games::Content content = reading.valid() ? reading.get() : read();   // the scenes keep pointers into it
        games::start(engine, content, std::move(how));
        app::measureAt("scenes");
    };

    std::ifstream file;
    std::istream* script = nullptr;
    bool interactive = false;
    if (opt.script) {
        if (*opt.script == "-") {
            script = &std::cin;
            interactive = true;
        } else {
            file.open(*opt.script);
            if (!file) {
                std::cerr << "biblegames: cannot read the script \"" << *opt.script << "\"\n";
                return 2;
            }
            script = &file;
        }
    }
    if (!opt.headless) return app::runWindow(engine, opt, script, interactive, begin, startReading);
    begin();
    if (!script) {
        // A headless run with nothing to do: play the start-up until it reaches the menu, then stop.
        for (int i = 0; i < 600 && !engine.quitRequested(); ++i) engine.frame();
        return 0;
    }
    app::ScriptRunner runner(engine, std::cout, {});
    return runner.run(*script, interactive);
}
