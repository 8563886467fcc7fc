/*
 * Reads JSON content with checks and supplies the Unicode word helpers for examining its text.
 * parseFile() must succeed first; the field readers then take values out of the parsed object. A
 * failed check is reported through add() and yields an empty, zero, false or null result instead
 * of throwing, so a loader can carry on and gather further problems.
 */
#include "content.hpp"

#include <cstdio>
#include <cstdlib>

#include "engine/text.hpp"

namespace games {

// Empty parts are left out: file "a.json", record "levels[2]", no field and rule "missing" give
// "a.json: levels[2]: missing".
std::string ContentError::message() const {
    std::string m = file;
    if (!record.empty()) m += ": " + record;
    if (!field.empty()) m += ": " + field;
    return m + ": " + rule;
}

std::string recordName(const std::string& array, std::size_t index) {
    return array + "[" + std::to_string(index) + "]";
}

// Marks count so that a separate combining accent does not split its word. Apostrophes and hyphens
// are not word characters.
bool isWordChar(char32_t c) {
    using eng::unicode::Category;
    Category cat = eng::text::category(c);
    return cat == Category::Letter || cat == Category::Mark || cat == Category::Number;
}

// The text's start and end count as boundaries. "casa" at position 2 of "a casa." stands alone,
// but in "a casas" the following "s" rules it out. pos must not exceed the text's length.
bool standsAlone(std::u32string_view text, std::size_t pos, std::size_t len) {
    bool before = pos > 0 && isWordChar(text[pos - 1]);
    bool after = pos + len < text.size() && isWordChar(text[pos + len]);
    return !before && !after;
}

std::u32string folded(std::string_view utf8) {
    std::string clean = eng::text::toUtf8(eng::text::toU32(utf8));  // invalid bytes become U+FFFD
    return eng::text::toU32(eng::unicode::fold(clean));
}

std::vector<std::u32string> wordsOf(std::u32string_view text) {
    std::vector<std::u32string> words;
    std::u32string current;
    for (char32_t c : text) {
        if (isWordChar(c)) {
            current += c;
        } else if (!current.empty()) {
            words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            current.clear();
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

// Stops at the first failure, since each step relies on the one before. Use out only when the
// result is true.
bool ContentErrors::parseFile(const std::string& path, nlohmann::json& out, const eng::AssetReader& assets) {
    std::string data, error;
    if (!assets.read(path, data, error)) {
        add("", "", error);
        return false;
    }
    if (!eng::text::validUtf8(data)) {
        add("", "", "the file is not valid UTF-8");
        return false;
    }
    // The false argument turns exceptions off; bad JSON comes back as a discarded value instead.
    out = nlohmann::json::parse(data, nullptr, false);
    if (out.is_discarded()) {
        add("", "", "the file is not valid JSON");
        return false;
    }
    if (!out.is_object()) {
        add("", "", "the file must hold a JSON object");
        return false;
    }
    return true;
}

std::string ContentErrors::str(const nlohmann::json& obj, const char* key, const std::string& record) {
    // The key must be known to exist before obj[key], which is undefined on a const object without
    // it.
    if (!obj.is_object() || !obj.contains(key)) {
        add(record, key, "missing");
        return {};
    }
    const auto& v = obj[key];
    if (!v.is_string()) {
        add(record, key, "must be a string");
        return {};
    }
    return text(v.get<std::string>(), record, key);
}

// Normalising comes first, so the reported position counts composed characters, from 1. A tab
// after "ab" is reported as U+0009 at character 3. Only the first control character is reported,
// and the text is returned even then.
std::string ContentErrors::text(const std::string& raw, const std::string& record, const std::string& field) {
    std::string s = eng::text::nfc(raw);
    std::u32string u = eng::text::toU32(s);
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (eng::text::category(u[i]) != eng::unicode::Category::Control) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", unsigned(u[i]));
        add(record, field, std::string("holds a control character (") + code + ") at character " +
                               std::to_string(i + 1) + "; text may hold only printable characters");
        break;
    }
    return s;
}

int ContentErrors::integer(const nlohmann::json& obj, const char* key, const std::string& record) {
    if (!obj.is_object() || !obj.contains(key)) {
        add(record, key, "missing");
        return 0;
    }
    const auto& v = obj[key];
    // A value written as 5.0 is stored as floating point and is refused.
    if (!v.is_number_integer()) {
        add(record, key, "must be a whole number");
        return 0;
    }
    // Read in a wider type so that 3000000000 is caught by the range test rather than altered by
    // narrowing.
    auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) {
        add(record, key, "is out of range");
        return 0;
    }
    return int(n);
}

bool ContentErrors::boolean(const nlohmann::json& obj, const char* key, const std::string& record) {
    if (!obj.is_object() || !obj.contains(key)) {
        add(record, key, "missing");
        return false;
    }
    const auto& v = obj[key];
    if (!v.is_boolean()) {
        add(record, key, "must be true or false");
        return false;
    }
    return v.get<bool>();
}

const nlohmann::json* ContentErrors::array(const nlohmann::json& obj, const char* key, const std::string& record) {
    if (!obj.is_object() || !obj.contains(key)) {
        add(record, key, "missing");
        return nullptr;
    }
    const auto& v = obj[key];
    if (!v.is_array()) {
        add(record, key, "must be an array");
        return nullptr;
    }
    // Points into obj, so it is valid only while obj lives unchanged. An empty array gives a
    // non-null pointer.
    return &v;
}

}  // namespace games
