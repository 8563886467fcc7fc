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

namespace {

// Content nests a few levels deep (a grid's rows in a level in the file's array); far deeper is
// damage, and would cost the parser memory out of all proportion to the file.
constexpr int kMaxDepth = 32;
// A file of thousands of levels holds a few hundred thousand values (a word-search level's grid is
// about 180); this many keeps a parsed 4 MiB file within about 64 MB whatever its shape.
constexpr std::size_t kMaxValues = 1000000;

// "line L, column C" of byte `offset` (columns count characters).
std::string where(const std::string& data, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < data.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What the parser would take badly, found before it runs: a NUL byte (the parser takes it for the
// end of the text, so what follows would pass unread), nesting too deep, too many values.
std::string prescan(const std::string& data) {
    int depth = 0;
    std::size_t values = 1;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\0') return "holds a NUL byte at " + where(data, i) + "; a content file is text";
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{' || c == ',') {
            if (c != ',' && ++depth > kMaxDepth)
                return "nests deeper than " + std::to_string(kMaxDepth) + " levels at " + where(data, i);
            if (++values > kMaxValues) return "holds more than " + std::to_string(kMaxValues) + " values";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

// Reads nothing; keeps where the text stops being JSON, and why.
struct SyntaxCheck : nlohmann::json_sax<nlohmann::json> {
    std::size_t position = 0;
    std::string why;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
        position = pos;
        // The parser's own words, without its prefix and with at most a short piece of the text.
        why = ex.what();
        if (auto colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
        if (auto last = why.find("; last read"); last != std::string::npos) why = why.substr(0, last);
        if (why.size() > 100) why = why.substr(0, 100) + "...";
        return false;
    }
};

// The longest text each field may hold, in characters: what its place on the screen shows at
// the size the game draws it (0: the field has its own rule, a word's letters).
std::size_t textBound(const std::string& file, const std::string& field) {
    struct Bound {
        const char* file;
        const char* field;
        std::size_t chars;
    };
    static const Bound bounds[] = {
        {"quiz.json", "pergunta", 150},      {"quiz.json", "respA", 60},         {"quiz.json", "respB", 60},
        {"quiz.json", "respC", 60},          {"quiz.json", "respD", 60},         {"quiz.json", "reff", 40},
        {"crossword.json", "nivel", 20},     {"crossword.json", "dica", 140},    {"wordsearch.json", "versiculo", 260},
        {"wordsearch.json", "referencias", 40}, {"verses.json", "verso", 260},  {"verses.json", "reff", 40},
        {"columns.json", "historia", 180},   // categoria: the letter-columns loader holds it to its clue pill
    };
    for (const Bound& b : bounds)
        if (file == b.file && field == b.field) return b.chars;
    return 0;
}

}  // namespace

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
    if (std::string problem = prescan(data); !problem.empty()) {
        add("", "", "the file " + problem);
        return false;
    }
    SyntaxCheck check;
    if (!nlohmann::json::sax_parse(data, &check)) {
        // Anything after the JSON value is an error too (strict parsing).
        add("", "", "the file is not valid JSON: " + check.why + " at " + where(data, check.position ? check.position - 1 : 0));
        return false;
    }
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
    if (!obj.is_object() || !obj.contains(key)) {
        add(record, key, "missing");
        return {};
    }
    const auto& v = obj[key];
    if (!v.is_string()) {
        add(record, key, "must be a string");
        return {};
    }
    std::string t = text(v.get<std::string>(), record, key);
    if (std::size_t bound = textBound(file_, key)) {
        const std::size_t n = eng::text::toU32(t).size();
        if (n > bound)
            add(record, key, "holds " + std::to_string(n) + " characters; at most " + std::to_string(bound) +
                                 " fit on the screen");
    }
    return t;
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
