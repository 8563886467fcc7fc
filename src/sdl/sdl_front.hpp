#pragma once
// The SDL2 front end: a resizable window showing the 720 x 1280 logical screen letterboxed, the
// renderer of the node tree, text with SDL2_ttf, sound through SDL's audio device and our mixer, mouse, touch and keys, and
// a frame loop that sleeps while nothing is due and draws only frames that show something new.
//
// With the environment variable BIBLEGAMES_MEASURE=1 a window run also prints a few "measure ..."
// lines on standard error (the renderer, when the first frame was presented, the cost of drawing
// the menu's frames); scripts/measure reads them.
#include <functional>
#include <iosfwd>
#include <string>

#include "run/cli.hpp"
#include "engine/draw_plan.hpp"
#include "engine/engine.hpp"

namespace app {

// Opens the window and runs the game until it quits. With a script, the script drives the window
// (on the virtual clock) and `shot` saves what shows; the return value is then the script's exit
// code. Returns 3 when no window can be opened. `videoUp`, when given, runs as soon as SDL's video
// and the window are up (work that can go on while the renderer and the fonts come); `ready` runs
// once the window is open, before the first frame.
int runWindow(eng::Engine& engine, const Options& options, std::istream* script, bool interactive,
              const std::function<void()>& ready = {}, const std::function<void()>& videoUp = {});

// The per-user folder for the saves (SDL_GetPrefPath), "" when there is none.
std::string defaultPrefsPath();

// Where the logical screen lies in an output of w x h pixels (or window points), as the page's
// renderer places it too (engine/draw_plan.hpp).
using Letterbox = eng::draw::Letterbox;
using eng::draw::letterbox;

// A point of a w x h window (points, y down) in logical units (y down); points on the bars map
// outside 0..720 x 0..1280.
eng::Vec2 windowToLogical(float x, float y, int w, int h);

}  // namespace app
