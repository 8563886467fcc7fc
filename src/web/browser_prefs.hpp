#pragma once
// The preference store of the browser build: the page's localStorage, the whole save in one entry
// (browser_entry.hpp). Reads come from the values read at start; each frame's changes are written
// by commit(), as natively: the entry as it is now is read, this tab's changes merged into it
// (Prefs::merged), and the whole entry written back in one setItem, so a frame's writes land
// all or nothing and a write that fails leaves the stored entry as it was.
//
// Two tabs of the game share the entry. The page hears another tab's write (the `storage` event,
// shell/app.js) and the next frame takes it in. Should two tabs write in the same moment, the one
// whose write was covered over sees that its write id is missing from the entry and makes its
// change again on top of what is there, so neither tab's coins, levels or ranking entries are lost.
//
// A stored value that cannot be read as a value of its type is logged and reads as missing. Storage
// that the browser refuses (private modes, a sandbox) or that is full keeps the game going on the
// values in memory; the write is retried about once a second, and the log says so once.
#include <memory>

#include "engine/prefs.hpp"
#include "web/browser_entry.hpp"

namespace web {

std::unique_ptr<eng::Prefs> openBrowserPrefs(eng::Log& log);

}  // namespace web
