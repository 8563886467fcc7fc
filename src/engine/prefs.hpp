#pragma once
// The key-value preference store: 32-bit integers, 32-bit floats and strings under text keys.
// A missing key reads as 0, 0.0 or "", and so does a key that holds another type. Values are
// cached; a set that changes nothing writes nothing; the changes of a frame are committed together
// at the end of the frame (commit()).
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <variant>

namespace eng {

class Log;

using PrefValue = std::variant<int32_t, float, std::string>;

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
    const std::map<std::string, PrefValue>& values() const { return values_; }
    // Writes the frame's changes; a failed write keeps them for the next commit.
    virtual void commit() { dirty_.clear(); }
    // Number of changes waiting for commit.
    std::size_t dirty() const { return dirty_.size(); }
    // Housekeeping that is kept off the frame path (a WAL checkpoint); called on scene changes.
    virtual void idle() {}
    // Where a value read with the wrong type is reported (once per key).
    void setLog(Log* log) { log_ = log; }

protected:
    void wrongType(const std::string& key, const char* wanted) const;
    Log* log_ = nullptr;
    mutable std::set<std::string> warned_;
    void put(const std::string& key, PrefValue v);
    std::map<std::string, PrefValue> values_;
    std::map<std::string, bool> dirty_;   // key -> still present (false: removed)
};

// Values in memory only: a headless run without --prefs, and the fallback of a store that
// cannot be written.
class MemoryPrefs : public Prefs {};

// Opens (or creates) the SQLite store at path. A file that is not a database or fails its
// integrity check is moved aside and a fresh store started; a store that cannot be opened for
// writing keeps the game going on the values in memory. Every case is logged once.
std::unique_ptr<Prefs> openSqlitePrefs(const std::string& path, Log& log);

}  // namespace eng
