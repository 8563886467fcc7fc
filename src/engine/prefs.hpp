#pragma once
// The key-value preference store: 32-bit integers, 32-bit floats and strings under text keys.
// A missing key reads as 0, 0.0 or "", and so does a key that holds another type. Values are
// cached; a set that changes nothing writes nothing; the changes of a frame are committed together
// at the end of the frame (commit()).
//
// Two copies of the game may share one file (two windows, two tabs). A copy writes only the keys it
// changed, and merges them with what the file holds at that moment, in one transaction: each key
// by the rule its state holder registered (mergeKeys: the coin balance as a change on top of the
// stored balance, the ranking as entries merged into the stored table), any other key by its last
// writer. Keys a copy never touched are never written, so levels opened and words solved in either
// copy are all kept. What the file holds afterwards, and what another copy wrote meanwhile, comes
// back into memory; the state holders hear of every value that changed so (onChange).
//
// A file that cannot be read when the game starts (locked by another program, say) is the same
// case: the game plays on from memory, and its first write merges with the file as it is then,
// as a copy that had never read it (a key the file holds and no rule settles keeps the file's
// value, so progress kept there is never overwritten from memory).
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
using PrefValues = std::map<std::string, PrefValue>;
// The game's change to a key: its new value, or nullopt when it was removed.
using PrefChange = std::optional<PrefValue>;

class Prefs;

// What a merge rule is given for its group of keys, each map holding only the group's keys.
struct MergeCase {
    const PrefValues& stored;   // what the file holds now
    const PrefValues& base;     // what this copy last read from it (empty when it never read it)
    const PrefValues& mine;     // what this copy holds and wants written
    bool baseKnown;             // false while this copy has never read the file
};
// The group's keys as they are to be written; a key of the group left out is removed.
using MergeFn = std::function<PrefValues(const MergeCase&)>;
using KeyFilter = std::function<bool(const std::string& key)>;

// Keeps a change listener registered while it lives. A copy registers nothing (the listener of a
// copied object would still point at the original).
class PrefsListener {
public:
    PrefsListener() = default;
    PrefsListener(const PrefsListener&) {}
    PrefsListener& operator=(const PrefsListener&) { return *this; }
    void reset() { fn_.reset(); }

private:
    friend class Prefs;
    std::shared_ptr<std::function<void(Prefs&, const std::map<std::string, PrefChange>&)>> fn_;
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
    const PrefValues& values() const { return values_; }
    // Writes the frame's changes (and takes in what another copy wrote); a failed write keeps them
    // for a later commit, retried about once a second.
    virtual void commit() {
        dirty_.clear();
        base_ = values_;
    }
    // The last write, on the way out: tried now, whatever the retry pacing says.
    virtual void flush() { commit(); }
    // Number of changes waiting for commit.
    std::size_t dirty() const { return dirty_.size(); }
    // Work left for a later commit: changes not written yet, or a file not read yet.
    bool pending() const { return !dirty_.empty() || !loaded_; }
    // True for a store that another copy of the game may write: its commits look for that now and
    // then, so an idle game should still commit a frame every second or so.
    virtual bool shared() const { return false; }
    // Housekeeping that is kept off the frame path (a WAL checkpoint); called on scene changes.
    virtual void idle() {}
    // Where a value read with the wrong type is reported (once per key).
    void setLog(Log* log) { log_ = log; }
    // False while the game plays from memory on a file it has not read.
    bool loaded() const { return loaded_; }
    // True once a write has failed in this run (it is kept in memory and retried); the game says so
    // to the player once.
    bool writeFailed() const { return writeFailed_; }

    // --- merging with another copy ---
    // The keys `covers` accepts merge as one group by `fn` (the first rule that covers a key
    // holds). Registering a name again replaces its rule.
    void mergeKeys(const std::string& name, KeyFilter covers, MergeFn fn);
    // A key whose value this copy sets wins over the file's even before the file was read (a
    // setting the player chose). Other keys without a rule: the last writer wins once the file
    // was read, and before that the file's value stands.
    void settingKey(const std::string& key);
    // Called, in the order of registration, after values in memory changed because of the file:
    // another copy wrote, a file was read late, or a write merged with what another copy had
    // written. `before` holds each changed key's previous value (nullopt: it was missing).
    using ChangeFn = std::function<void(Prefs&, const std::map<std::string, PrefChange>& before)>;
    void onChange(PrefsListener& handle, ChangeFn fn);

    // What is to be written, merged with `stored` (the file's content now): the file's content
    // afterwards, and the keys to write (a nullopt: to remove).
    struct Merged {
        PrefValues file;
        std::map<std::string, PrefChange> writes;
    };
    Merged merged(const PrefValues& stored) const { return mergedWith(stored, base_, values_, dirty_, loaded_); }
    // The same for a change set of its own: `dirty` keys changed from `base` to `mine`.
    Merged mergedWith(const PrefValues& stored, const PrefValues& base, const PrefValues& mine,
                      const std::map<std::string, bool>& dirty, bool baseKnown) const;

protected:
    // The file's content after a write or a read: it becomes the values in memory and what this
    // copy last read; the changes are all written; listeners hear of what changed.
    void settle(PrefValues file);
    // The file read for the first time, before the game has changed anything.
    void takeFirst(PrefValues stored) {
        values_ = base_ = std::move(stored);
        loaded_ = true;
    }
    bool loaded_ = true;
    bool writeFailed_ = false;
    void wrongType(const std::string& key, const char* wanted) const;
    Log* log_ = nullptr;
    mutable std::set<std::string> warned_;
    void put(const std::string& key, PrefValue v);
    PrefValues values_;
    PrefValues base_;                       // the file as this copy last read or wrote it
    std::map<std::string, bool> dirty_;     // key -> still present (false: removed)

private:
    struct Rule {
        std::string name;
        KeyFilter covers;
        MergeFn fn;
    };
    const Rule* ruleFor(const std::string& key) const;
    std::vector<Rule> rules_;
    std::set<std::string> settings_;
    std::vector<std::weak_ptr<ChangeFn>> listeners_;
};

// Values in memory only: a headless run without --prefs, and the fallback of a store that
// cannot be written.
class MemoryPrefs : public Prefs {};

// Opens (or creates) the SQLite store at path. A file that is not a database or fails its
// integrity check is moved aside (under a name no other damaged file has) and a fresh store
// started; a store that cannot be opened for writing keeps the game going on the values in memory
// (what the file holds, when it can be read). Every case is logged once. `clock` gives the time
// in seconds that paces the retries and the looks for another copy's writes (a steady clock when
// empty).
std::unique_ptr<Prefs> openSqlitePrefs(const std::string& path, Log& log, std::function<double()> clock = {});

// Text that is fit to keep: invalid UTF-8 becomes U+FFFD. True when it had to change.
bool cleanText(std::string& text);

}  // namespace eng
