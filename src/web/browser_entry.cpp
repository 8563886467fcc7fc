/*
 * Turns the saves into text and back, and sorts out damaged input. decodeEntry() and
 * decodeOldEntries() both pass their pairs through take(), which either stores a typed value or
 * adds a line to problems, so one bad value does not cost the others. encodeEntry() writes the
 * form that decodeEntry() reads.
 */
#include "web/browser_entry.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/text.hpp"

namespace web {

std::string encodePref(const eng::PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return "int:" + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float:" + eng::text::shortestFixed(*f);
    return "string:" + std::get<std::string>(v);
}

bool decodePref(const std::string& text, eng::PrefValue& out) {
    // Only the first colon splits, so "string:a:b" gives the string a:b.
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    std::string type = text.substr(0, colon), value = text.substr(colon + 1);
    if (type == "string") {
        if (!eng::text::validUtf8(value)) return false;
        out = value;
        return true;
    }
    // Without this check an empty value would pass as 0 and " 5" as 5, since strtoll and strtof
    // skip leading blanks.
    if (value.empty() || value.find_first_of(" \t\n") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    if (type == "int") {
        long long n = std::strtoll(value.c_str(), &end, 10);
        // *end catches trailing characters, as in 5x; errno catches what does not fit a long long.
        if (*end || errno || n < INT32_MIN || n > INT32_MAX) return false;
        out = int32_t(n);
        return true;
    }
    if (type == "float") {
        float f = std::strtof(value.c_str(), &end);
        if (*end || !std::isfinite(f)) return false;
        out = f;
        return true;
    }
    return false;
}

namespace {

std::string shown(const std::string& s) { return s.size() > 60 ? s.substr(0, 60) + "..." : s; }

void take(const std::string& key, const nlohmann::json& text, SavedEntry& out, std::vector<std::string>& problems) {
    eng::PrefValue v;
    if (!eng::text::validUtf8(key)) {
        problems.push_back("a saved key is not UTF-8; it is left out");
        return;
    }
    if (text.is_string() && decodePref(text.get<std::string>(), v)) {
        out.values[key] = std::move(v);
        return;
    }
    std::string t = text.is_string() ? text.get<std::string>() : text.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    problems.push_back("the saved value of \"" + key + "\" is damaged (" + shown(t) + "); it reads as missing");
}

}  // namespace

bool decodeEntry(const std::string& text, SavedEntry& out, std::vector<std::string>& problems) {
    // Cleared first, so a false return leaves nothing of an earlier entry.
    out = {};
    // With exceptions off, broken JSON gives a discarded value, which the is_object() test turns
    // down.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) return false;
    for (auto& [key, value] : j["values"].items()) take(key, value, out, problems);
    if (auto w = j.find("writes"); w != j.end() && w->is_array())
        for (auto& id : *w)
            if (id.is_string() && out.writes.size() < kKeptWrites) out.writes.push_back(id.get<std::string>());
    return true;
}

std::string encodeEntry(const SavedEntry& entry) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [k, v] : entry.values) values[k] = encodePref(v);
    std::vector<std::string> writes = entry.writes;
    // The front is dropped and the back kept: of 66 ids the first two go.
    if (writes.size() > kKeptWrites) writes.erase(writes.begin(), writes.end() - std::ptrdiff_t(kKeptWrites));
    nlohmann::json j = {{"saves", 2}, {"writes", writes}, {"values", values}};
    // Invalid UTF-8 in a value is replaced here; the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void decodeOldEntries(const std::vector<std::pair<std::string, std::string>>& entries, SavedEntry& out,
                      std::vector<std::string>& problems) {
    out = {};
    // Wraps the stored text as a JSON string without parsing it, so take() can treat it like a
    // value from the one entry.
    for (const auto& [key, text] : entries) take(key, nlohmann::json(text), out, problems);
}

}  // namespace web
