#pragma once
// The preference store of the browser build: the page's localStorage, one entry a key
// ("JogosBiblicos:" + key), holding the value with its type ("int:5", "float:2.5",
// "string:JOÃO"). Reads come from the values read at start; each frame's changes are written by
// commit(), as natively. A stored entry that cannot be read as a value of its type is logged and
// reads as missing (it is left as it is until the game writes that key again). Storage that the
// browser refuses (private modes, a sandbox) or that is full keeps the game going on the values
// in memory; the write is retried about once a second, and the log says so once.
#include <memory>
#include <string>

#include "engine/prefs.hpp"

namespace web {

// The prefix keeps the game's entries apart from anything else the page's origin stores.
inline constexpr const char* kStoragePrefix = "JogosBiblicos:";

std::unique_ptr<eng::Prefs> openBrowserPrefs(eng::Log& log);

// How a value is stored, and back; false for text that is not a value of a known type.
std::string encodePref(const eng::PrefValue& v);
bool decodePref(const std::string& text, eng::PrefValue& out);

}  // namespace web
