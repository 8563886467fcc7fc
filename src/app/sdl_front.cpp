#include "sdl_front.hpp"

#include <SDL.h>

#include <iostream>

namespace app {

int runWindow(eng::Engine& engine, const Options&, std::istream*, bool) {
    engine.log().write("the window front end is not built yet; use --headless");
    return 3;
}

std::string defaultPrefsPath() {
    char* p = SDL_GetPrefPath("BibleGamesStudio", "JogosBiblicos");
    if (!p) return {};
    std::string s = std::string(p) + "saves.sqlite";
    SDL_free(p);
    return s;
}

}  // namespace app
