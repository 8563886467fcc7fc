/*
 * Keeps each preference as one text entry, its type before the first colon, in the page's
 * localStorage. Opening the store reads the entries into memory through decodePref(). After that
 * commit() drains the map of changed keys, turning each value into text with encodePref() and
 * taking a key off the map only once the browser has accepted it. If the first read was refused,
 * commit() must read successfully before it writes anything. Read and write retries share one
 * waiting time. The two JavaScript helpers return malloc'd text that the C++ side frees.
 */
#include "web/browser_prefs.hpp"

#include <emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/text.hpp"

// clang-format off
// Every entry under the prefix as a JSON object {key: text}, or null when the storage is refused.
EM_JS(char*, bg_js_storage_read, (const char* prefix), {
    var p = UTF8ToString(prefix), out = {};
    // Text with a lone surrogate has no UTF-8 form: such a value reads as damaged (null).
    var wellFormed = function(t) { try { encodeURIComponent(t); return true; } catch (e) { return false; } };
    try {
        // Merely reaching localStorage can throw in a browser that refuses it, so this line
        // belongs inside the try.
        var s = window.localStorage;
        for (var i = 0; i < s.length; ++i) {
            var k = s.key(i);
            if (k === null || !k.startsWith(p) || !wellFormed(k)) continue;
            var v = s.getItem(k);
            // The null goes into the JSON so that read() can log the key as damaged instead of
            // losing it silently.
            out[k.substring(p.length)] = v !== null && wellFormed(v) ? v : null;
        }
    } catch (e) {
        // A null pointer means refused; a readable store without entries gives "{}" instead.
        return 0;
    }
    var t = JSON.stringify(out), n = lengthBytesUTF8(t) + 1, m = _malloc(n);
    stringToUTF8(t, m, n);
    return m;
});

// Writes (or, with a null value, removes) one entry; null when it was done, else why not.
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
// clang-format on

namespace web {

std::string encodePref(const eng::PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return "int:" + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float:" + eng::text::shortestFixed(*f);
    return "string:" + std::get<std::string>(v);
}

bool decodePref(const std::string& text, eng::PrefValue& out) {
    // Only the first colon splits, so "string:a:b" gives back "a:b".
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    std::string type = text.substr(0, colon), value = text.substr(colon + 1);
    if (type == "string") {
        if (!eng::text::validUtf8(value)) return false;
        out = value;
        return true;
    }
    // The number parsers skip leading blanks and turn an empty text into 0 with nothing left over,
    // so both are refused beforehand.
    if (value.empty() || value.find_first_of(" \t\n") != std::string::npos) return false;
    char* end = nullptr;
    // strtoll sets errno only on failure; an old value left in it would reject a good number.
    errno = 0;
    if (type == "int") {
        long long n = std::strtoll(value.c_str(), &end, 10);
        // Refuses trailing characters ("5x"), overflow of long long, and values outside 32 bits
        // such as 2147483648.
        if (*end || errno || n < INT32_MIN || n > INT32_MAX) return false;
        out = int32_t(n);
        return true;
    }
    if (type == "float") {
        float f = std::strtof(value.c_str(), &end);
        // Refuses "nan", "inf" and numbers too large for a float, such as 1e39, which strtof turns
        // into infinity.
        if (*end || !std::isfinite(f)) return false;
        out = f;
        return true;
    }
    return false;
}

namespace {

class BrowserPrefs : public eng::Prefs {
public:
    explicit BrowserPrefs(eng::Log& log) : logTo_(log) { load(); }

    void commit() override {
        // While the storage is still unread this goes on even with no changes, so that the read is
        // tried again.
        if (loaded_ && dirty_.empty()) return;
        double now = emscripten_get_now();
        if (now < retryAt_) return;
        if (!loaded_) {
            // Nothing is written before the storage has been read: what it holds is read first and
            // handed to the game, merged with what was played meanwhile.
            std::map<std::string, eng::PrefValue> stored;
            if (!read(stored)) {
                retryAt_ = now + 1000;
                return;
            }
            logTo_.write("browser storage: read at last; its values are back");
            adopt(std::move(stored));
        }
        std::string error;
        for (auto it = dirty_.begin(); it != dirty_.end();) {
            std::string key = std::string(kStoragePrefix) + it->first;
            // A false flag marks a removed key. values_.at() is reached only for a true flag, as
            // it would throw for a key that is gone.
            std::string value = it->second ? encodePref(values_.at(it->first)) : std::string();
            char* why = bg_js_storage_write(key.c_str(), it->second ? value.c_str() : nullptr);
            if (why) {
                error = why;
                std::free(why);
                // The failed key and those after it stay in dirty_; the ones already written have
                // been erased from it.
                break;
            }
            it = dirty_.erase(it);
        }
        if (!error.empty()) {
            // What is left stays waiting for the next try.
            retryAt_ = now + 1000;
            // The flag limits the log to one line for each run of failures; a commit that writes
            // everything clears it.
            if (!failing_) {
                failing_ = true;
                logTo_.write("browser storage: cannot save (" + error + "); keeping the values in memory and retrying");
            }
            return;
        }
        if (failing_) {
            failing_ = false;
            logTo_.write("browser storage: saving again");
        }
    }

private:
    void load() {
        if (!read(values_)) {
            loaded_ = false;
            logTo_.write("browser storage is refused; playing with the values in memory, and saving nothing "
                         "until it can be read");
        }
    }

    // Every value under the game's prefix; false when the storage refuses to be read.
    bool read(std::map<std::string, eng::PrefValue>& into) {
        char* all = bg_js_storage_read(kStoragePrefix);
        if (!all) return false;
        // With exceptions off, text that does not parse yields a discarded value, which is not an
        // object and counts as no entries.
        nlohmann::json entries = nlohmann::json::parse(all, nullptr, false);
        std::free(all);
        if (!entries.is_object()) return true;
        for (auto& [key, text] : entries.items()) {
            eng::PrefValue v;
            if (text.is_string() && decodePref(text.get<std::string>(), v)) {
                into[key] = std::move(v);
            } else {
                std::string shown = text.is_string() ? text.get<std::string>() : text.dump();
                if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
                logTo_.write("browser storage: the saved value of \"" + key + "\" is damaged (" + shown +
                           "); it reads as missing");
            }
        }
        return true;
    }

    eng::Log& logTo_;
    // In milliseconds of emscripten_get_now(); 0 lets the first commit() try at once.
    double retryAt_ = 0;
    bool failing_ = false;
};

}  // namespace

std::unique_ptr<eng::Prefs> openBrowserPrefs(eng::Log& log) { return std::make_unique<BrowserPrefs>(log); }

}  // namespace web
