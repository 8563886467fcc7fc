#pragma once
// The page's saves as they lie in localStorage, apart from the browser itself (so the tests and the
// fuzz target read them natively too).
//
// The whole save is one entry, "JogosBiblicos": a JSON object {"saves": 2, "writes": [...],
// "values": {key: "type:value"}} whose values hold their type ("int:5", "float:2.5",
// "string:JOÃO"), and whose "writes" name the latest writes it holds (each tab's writes carry an id
// of their own, so a tab can tell that another tab's write went over one of its own). One entry is
// written at once or not at all: a frame's writes never tear.
//
// Older versions of the game kept one entry a key, "JogosBiblicos:" + key; those are read when the
// one entry is missing, and taken out once it has been written.
#include <string>
#include <vector>

#include "engine/prefs.hpp"

namespace web {

inline constexpr const char* kStorageEntry = "JogosBiblicos";
// The prefix keeps the old layout's entries apart from anything else the page's origin stores.
inline constexpr const char* kStoragePrefix = "JogosBiblicos:";
// How many of the latest write ids an entry keeps.
inline constexpr std::size_t kKeptWrites = 64;

// How a value is stored, and back; false for text that is not a value of a known type.
std::string encodePref(const eng::PrefValue& v);
bool decodePref(const std::string& text, eng::PrefValue& out);

struct SavedEntry {
    eng::PrefValues values;
    std::vector<std::string> writes;
};

// The entry's text. `problems` gets one line for each value that cannot be read (it reads as
// missing); false when the text is no entry at all (its values then read as missing).
bool decodeEntry(const std::string& text, SavedEntry& out, std::vector<std::string>& problems);
std::string encodeEntry(const SavedEntry& entry);

// The old layout's entries (key without the prefix -> stored text), read the same way.
void decodeOldEntries(const std::vector<std::pair<std::string, std::string>>& entries, SavedEntry& out,
                      std::vector<std::string>& problems);

}  // namespace web
