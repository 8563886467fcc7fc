#pragma once
// Reading and checking content files. Every problem is reported with the file, the record, the
// field and the rule it breaks ("crossword.json: niveis[3].Letter[1]: startPos: the word leaves the
// board"); a file with any problem is not played, and its game's card is disabled in the menu.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.hpp"

namespace games {

struct ContentError {
    std::string file, record, field, rule;
    std::string message() const;
};

class ContentErrors {
public:
    explicit ContentErrors(std::string file) : file_(std::move(file)) {}
    void add(const std::string& record, const std::string& field, const std::string& rule) {
        list_.push_back({file_, record, field, rule});
    }
    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }
    const std::vector<ContentError>& list() const { return list_; }
    const std::string& file() const { return file_; }

    // Reads the whole file as JSON through `assets`; false (with an error) when it is missing, not a
    // regular file, over the size bound, or not JSON.
    bool parseFile(const std::string& path, nlohmann::json& out, const eng::AssetReader& assets = eng::fileAssets());

    // Typed field readers: on a missing or mistyped field they add an error and return a default.
    // Strings come back in NFC.
    std::string str(const nlohmann::json& obj, const char* key, const std::string& record);
    // A text read from the file, in NFC; a control character in it (a NUL, a line break, U+0085
    // ...) is an error, since no text the games show holds one.
    std::string text(const std::string& raw, const std::string& record, const std::string& field);
    int integer(const nlohmann::json& obj, const char* key, const std::string& record);
    bool boolean(const nlohmann::json& obj, const char* key, const std::string& record);
    // The array under key (an error and nullptr when it is not an array).
    const nlohmann::json* array(const nlohmann::json& obj, const char* key, const std::string& record);

private:
    std::string file_;
    std::vector<ContentError> list_;
};

// "niveis[3]" and "niveis[3].Letter[1]"
std::string recordName(const std::string& array, std::size_t index);

// A letter, a combining mark or a digit: a character that belongs to a word.
bool isWordChar(char32_t c);

// True when the `len` characters of `text` at `pos` are not preceded or followed by a word character.
bool standsAlone(std::u32string_view text, std::size_t pos, std::size_t len);

// The text as a reader matches words in it: accents stripped and case folded ("Jacó" and "JACO"
// are the same), in composed form.
std::u32string folded(std::string_view utf8);

// The words of a text: its runs of word characters, in order.
std::vector<std::u32string> wordsOf(std::u32string_view text);

}  // namespace games
