#include "web/browser_prefs.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <random>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"

// clang-format off
// The one entry's text as {"entry": text}, or, when there is none, the old layout's entries under
// the prefix as {"old": {key: text}}; null when the storage is refused.
EM_JS(char*, bg_js_storage_read, (const char* entry, const char* prefix), {
    var e = UTF8ToString(entry), p = UTF8ToString(prefix), out = {};
    // Text with a lone surrogate has no UTF-8 form: such a value reads as damaged (null).
    var wellFormed = function(t) { try { encodeURIComponent(t); return true; } catch (x) { return false; } };
    try {
        var s = window.localStorage, v = s.getItem(e);
        if (v !== null) {
            out.entry = wellFormed(v) ? v : "";
        } else {
            out.old = {};
            for (var i = 0; i < s.length; ++i) {
                var k = s.key(i);
                if (k === null || !k.startsWith(p) || !wellFormed(k)) continue;
                var t = s.getItem(k);
                out.old[k.substring(p.length)] = t !== null && wellFormed(t) ? t : null;
            }
        }
    } catch (x) {
        return 0;
    }
    var j = JSON.stringify(out), n = lengthBytesUTF8(j) + 1, m = _malloc(n);
    stringToUTF8(j, m, n);
    return m;
});

// Writes one entry (a null value removes it); null when it was done, else why not.
EM_JS(char*, bg_js_storage_write, (const char* key, const char* value), {
    try {
        var k = UTF8ToString(key);
        // Only a null pointer removes the entry; an empty C string has a nonzero address and is
        // stored.
        if (value) window.localStorage.setItem(k, UTF8ToString(value));
        else window.localStorage.removeItem(k);
        return 0;
    } catch (e) {
        var t = String(e && e.name ? e.name + ": " + e.message : e), n = lengthBytesUTF8(t) + 1, m = _malloc(n);
        stringToUTF8(t, m, n);
        return m;
    }
});

// Whether another tab wrote the saves since the last call (shell/app.js hears it).
EM_JS(int, bg_js_storage_changed, (), {
    var c = Module.bgStorageChanged ? 1 : 0;
    Module.bgStorageChanged = false;
    return c;
});
// clang-format on

namespace web {

namespace {

class BrowserPrefs : public eng::Prefs {
public:
    explicit BrowserPrefs(eng::Log& log) : logTo_(log) {
        std::random_device rd;
        tab_ = std::to_string(rd()) + "-" + std::to_string(rd());
        loaded_ = false;
        Stored s;
        if (read(s)) {
            takeFirst(std::move(s.entry.values));
            oldLayout_ = s.old;
        } else {
            logTo_.write("browser storage is refused; playing with the values in memory, and saving nothing "
                         "until it can be read");
        }
    }

    // Another tab's write wakes the page (the storage event, app.js) for the frame that takes it
    // in: no frame a second to look for it.
    bool shared() const override { return false; }
    void commit() override { write(false); }
    void flush() override { write(true); }

private:
    static constexpr double kRetryMs = 1000;
    static constexpr double kHealMs = 5000;   // how long a write of this tab is watched for being covered over

    struct Stored {
        SavedEntry entry;
        bool old = false;   // read from the old layout
    };
    // A write of this tab: what it changed, so it can be made again should another tab's write
    // cover it over.
    struct Write {
        std::string id;
        double at;
        eng::PrefValues base, mine;
        std::map<std::string, bool> dirty;
    };

    void write(bool force) {
        if (bg_js_storage_changed()) changed_ = true;
        const double now = emscripten_get_now();
        while (!mine_.empty() && now - mine_.front().at > kHealMs) mine_.pop_front();
        if (dirty_.empty() && loaded_ && !changed_) return;
        if (!force && now < retryAt_) return;
        Stored s;
        if (!read(s)) {
            retryAt_ = now + kRetryMs;
            if (!dirty_.empty()) failed("the storage is refused");
            return;
        }
        changed_ = false;
        const bool late = !loaded_;
        // This tab's writes that another tab's write covered over are made again on top of it.
        bool healed = false;
        for (const Write& w : mine_) {
            if (std::find(s.entry.writes.begin(), s.entry.writes.end(), w.id) != s.entry.writes.end()) continue;
            s.entry.values = mergedWith(s.entry.values, w.base, w.mine, w.dirty, true).file;
            s.entry.writes.push_back(w.id);
            healed = true;
        }
        if (dirty_.empty() && !healed) {
            settle(std::move(s.entry.values));
            if (late) logTo_.write("browser storage: read at last; its values are back");
            return;
        }
        Merged m = merged(s.entry.values);
        SavedEntry out{m.file, s.entry.writes};
        std::string id;
        if (!dirty_.empty()) {
            id = tab_ + "-" + std::to_string(++count_);
            out.writes.push_back(id);
        }
        const std::string text = encodeEntry(out);
        if (char* why = bg_js_storage_write(kStorageEntry, text.c_str())) {
            std::string error = why;
            std::free(why);
            // The stored entry is as it was; the changes wait for the next try.
            retryAt_ = now + kRetryMs;
            failed(error);
            return;
        }
        if (!id.empty()) mine_.push_back({id, now, base_, values_, dirty_});
        if (s.old || oldLayout_) dropOldLayout();
        if (failing_) {
            failing_ = false;
            logTo_.write("browser storage: saving again");
        }
        settle(std::move(m.file));
        if (late) logTo_.write("browser storage: read at last; its values are back");
    }

    void failed(const std::string& error) {
        if (!dirty_.empty()) writeFailed_ = true;
        if (failing_) return;
        failing_ = true;
        logTo_.write("browser storage: cannot save (" + error + "); keeping the values in memory and retrying");
    }

    // The old layout's entries go once the one entry holds what they held.
    void dropOldLayout() {
        oldLayout_ = false;
        for (const auto& [key, value] : oldKeys_) {
            std::string k = std::string(kStoragePrefix) + key;
            if (char* why = bg_js_storage_write(k.c_str(), nullptr)) std::free(why);
        }
        oldKeys_.clear();
    }

    // The saves as they are now; false when the storage refuses to be read.
    bool read(Stored& s) {
        char* all = bg_js_storage_read(kStorageEntry, kStoragePrefix);
        if (!all) return false;
        nlohmann::json j = nlohmann::json::parse(all, nullptr, false);
        std::free(all);
        std::vector<std::string> problems;
        if (j.is_object() && j.contains("entry") && j["entry"].is_string()) {
            const std::string text = j["entry"].get<std::string>();
            if (!decodeEntry(text, s.entry, problems)) keepDamaged(text);
        } else if (j.is_object() && j.contains("old") && j["old"].is_object()) {
            std::vector<std::pair<std::string, std::string>> entries;
            for (auto& [key, text] : j["old"].items()) {
                entries.emplace_back(key, text.is_string() ? text.get<std::string>() : std::string());
                oldKeys_[key] = true;
            }
            decodeOldEntries(entries, s.entry, problems);
            s.old = !entries.empty();
        }
        for (const std::string& p : problems) logTo_.once("browser:" + p, "browser storage: " + p);
        return true;
    }

    // An entry that is no save at all is kept aside, once, before a write replaces it.
    void keepDamaged(const std::string& text) {
        if (!keptDamaged_.insert(text).second) return;
        const std::string aside = std::string(kStoragePrefix) + "damaged";
        if (char* why = bg_js_storage_write(aside.c_str(), text.c_str())) std::free(why);
        logTo_.write("browser storage: the saved entry is damaged; kept it under \"" + aside +
                     "\" and started afresh");
    }

    eng::Log& logTo_;
    std::string tab_;
    unsigned long count_ = 0;
    std::deque<Write> mine_;
    std::map<std::string, bool> oldKeys_;
    std::set<std::string> keptDamaged_;
    double retryAt_ = 0;
    bool failing_ = false;
    bool changed_ = false;
    bool oldLayout_ = false;
};

}  // namespace

std::unique_ptr<eng::Prefs> openBrowserPrefs(eng::Log& log) { return std::make_unique<BrowserPrefs>(log); }

}  // namespace web
