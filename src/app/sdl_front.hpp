#pragma once
// The SDL2 front end: a resizable window showing the 720 x 1280 logical screen letterboxed, the
// renderer of the node tree, text with SDL2_ttf, sound with SDL2_mixer, mouse, touch and keys, and
// a frame loop that sleeps while nothing is due.
#include <iosfwd>
#include <string>

#include "app/cli.hpp"
#include "engine/engine.hpp"

namespace app {

// Opens the window and runs the game until it quits. With a script, the script drives the window
// (on the virtual clock) and `shot` saves what shows; the return value is then the script's exit
// code. Returns 3 when no window can be opened.
int runWindow(eng::Engine& engine, const Options& options, std::istream* script, bool interactive);

// The per-user folder for the saves (SDL_GetPrefPath), "" when there is none.
std::string defaultPrefsPath();

}  // namespace app
