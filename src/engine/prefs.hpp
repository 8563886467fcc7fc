#pragma once
// The key-value preference store: 32-bit integers, 32-bit floats and strings under text keys.
// A missing key reads as 0, 0.0 or "", and so does a key that holds another type. Values are
// cached; a set that changes nothing writes nothing; the changes of a frame are committed together
// at the end of the frame (commit()).
//
// A store whose file cannot be read when the game starts (locked by another program, say) lets
// the game play on from memory. The game never writes a value into the file for a key it has not
// read there first: when the file is read at last, its values replace those in memory, and of what
// the game changed meanwhile only what no file value stands against is kept by the store itself;
// the rest is handed to the game's state holders (onReload, unsettled()) to merge with the file's.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Log;

using PrefValue = std::variant<int32_t, float, std::string>;
// The game's change to a key: its new value, or nullopt when it was removed.
using PrefChange = std::optional<PrefValue>;

class Prefs;

// Keeps a reload listener registered while it lives. A copy registers nothing (the listener of a
// copied object would still point at the original).
class PrefsListener {
public:
    PrefsListener() = default;
    PrefsListener(const PrefsListener&) {}
    PrefsListener& operator=(const PrefsListener&) { return *this; }
    void reset() { fn_.reset(); }

private:
    friend class Prefs;
    std::shared_ptr<std::function<void(Prefs&, const std::map<std::string, PrefValue>&)>> fn_;
};

class Prefs {
public:
    virtual ~Prefs() = default;
    bool has(const std::string& key) const { return values_.count(key) > 0; }
    int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;
    void set(const std::string& key, int32_t v) { put(key, PrefValue(v)); }
    void set(const std::string& key, float v) { put(key, PrefValue(v)); }
    void set(const std::string& key, const std::string& v) { put(key, PrefValue(v)); }
    void set(const std::string& key, const char* v) { put(key, PrefValue(std::string(v))); }
    void remove(const std::string& key);
    // Sets the changed value, or removes the key when the change was a removal.
    void apply(const std::string& key, const PrefChange& change) {
        if (change) put(key, *change);
        else remove(key);
    }
    const std::map<std::string, PrefValue>& values() const { return values_; }
    // Writes the frame's changes; a failed write keeps them for the next commit.
    virtual void commit() { dirty_.clear(); }
    // Number of changes waiting for commit.
    std::size_t dirty() const { return dirty_.size(); }
    // Work left for a later commit: changes not written yet, or a file not read yet.
    bool pending() const { return !dirty_.empty() || !loaded_; }
    // Housekeeping that is kept off the frame path (a WAL checkpoint); called on scene changes.
    virtual void idle() {}
    // Where a value read with the wrong type is reported (once per key).
    void setLog(Log* log) { log_ = log; }

    // --- a file read late ---
    // Called, in the order of registration, when the file is read after the game has played from
    // memory: the file's values are in place, `stored` is what the file held, and unsettled() holds
    // every change the game made meanwhile. A listener takes out of unsettled() the keys it settles,
    // setting what wins. Afterwards a change to a key the file does not hold is kept; a change to a
    // key the file holds gives way to the file's value and stays in unsettled() for a holder that
    // starts later.
    using ReloadFn = std::function<void(Prefs&, const std::map<std::string, PrefValue>& stored)>;
    void onReload(PrefsListener& handle, ReloadFn fn);
    std::map<std::string, PrefChange>& unsettled() { return unsettled_; }
    // False while the game plays from memory on a file it has not read.
    bool loaded() const { return loaded_; }

protected:
    // The store's file has been read late: see onReload.
    void adopt(std::map<std::string, PrefValue> stored);
    bool loaded_ = true;
    void wrongType(const std::string& key, const char* wanted) const;
    Log* log_ = nullptr;
    mutable std::set<std::string> warned_;
    void put(const std::string& key, PrefValue v);
    std::map<std::string, PrefValue> values_;
    std::map<std::string, bool> dirty_;   // key -> still present (false: removed)

private:
    std::vector<std::weak_ptr<ReloadFn>> listeners_;
    std::map<std::string, PrefChange> unsettled_;
};

// Values in memory only: a headless run without --prefs, and the fallback of a store that
// cannot be written.
class MemoryPrefs : public Prefs {};

// Opens (or creates) the SQLite store at path. A file that is not a database or fails its
// integrity check is moved aside (under a name no other damaged file has) and a fresh store
// started; a store that cannot be opened for writing keeps the game going on the values in memory
// (what the file holds, when it can be read). Every case is logged once. `clock` gives the time
// in seconds that paces the retries (a steady clock when empty).
std::unique_ptr<Prefs> openSqlitePrefs(const std::string& path, Log& log, std::function<double()> clock = {});

}  // namespace eng
