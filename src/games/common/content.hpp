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
    // The records of the array under `key` of the file's root object: a missing array is
    // reported (null returned) and an empty one too, as `emptyRule`, when one is given.
    // read(item, name) runs for each record, `name` being "key[i]"; a record that is not an
    // object is reported as `shapeRule` and read(nullptr, name) keeps its place in the order.
    template <class F>
    const nlohmann::json* records(const nlohmann::json& root, const char* key, const char* emptyRule,
                                  const std::string& shapeRule, F&& read);

private:
    std::string file_;
    std::vector<ContentError> list_;
};

// "niveis[3]" and "niveis[3].Letter[1]"
std::string recordName(const std::string& array, std::size_t index);

template <class F>
const nlohmann::json* ContentErrors::records(const nlohmann::json& root, const char* key, const char* emptyRule,
                                             const std::string& shapeRule, F&& read) {
    const nlohmann::json* list = array(root, key, "");
    if (!list) return nullptr;
    if (list->empty() && emptyRule) add("", key, emptyRule);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const std::string name = recordName(key, i);
        if (item.is_object()) {
            read(&item, name);
        } else {
            add(name, "", shapeRule);
            read(nullptr, name);
        }
    }
    return list;
}

// Reads dir/<file> and hands its root to fill(errors, root) when it parses; the problems found,
// the file's own included.
template <class F>
std::vector<ContentError> readContentFile(const std::string& dir, const std::string& file,
                                          const eng::AssetReader& assets, F&& fill) {
    ContentErrors errors(file);
    nlohmann::json root;
    if (errors.parseFile(dir + "/" + file, root, assets)) fill(errors, root);
    return errors.list();
}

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
