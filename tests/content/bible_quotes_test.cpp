// Every verse the games show is quoted word for word from the Bíblia Livre selection: a whole verse
// or one contiguous part of it, from a verse without a defect flag, under that verse's reference.
// Runs whenever the shared Bible file sits beside the checkout. And every verse shown reads as
// complete: it begins as a sentence begins and ends as one ends, or shows "…" where it was cut.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/text.hpp"
#include "support/harness.hpp"

namespace {

using nlohmann::json;

std::string biblePath() { return std::string(BG_SOURCE_DIR) + "/../shared/bible/blivre-selection.json"; }

json readJson(const std::string& path) {
    std::ifstream f(path);
    return json::parse(f, nullptr, false);
}

bool wordChar(char32_t c) {
    auto cat = utf8proc_category(utf8proc_int32_t(c));
    return (cat >= UTF8PROC_CATEGORY_LU && cat <= UTF8PROC_CATEGORY_LO) || (cat >= UTF8PROC_CATEGORY_MN && cat <= UTF8PROC_CATEGORY_ME) ||
           (cat >= UTF8PROC_CATEGORY_ND && cat <= UTF8PROC_CATEGORY_NO);
}

// True when `part` stands in `verse` starting and ending on word boundaries.
bool quotedFrom(const std::u32string& verse, const std::u32string& part) {
    if (part.empty()) return false;
    for (std::size_t p = verse.find(part); p != std::u32string::npos; p = verse.find(part, p + 1)) {
        std::size_t e = p + part.size();
        bool startOk = p == 0 || !wordChar(verse[p - 1]) || !wordChar(part.front());
        bool endOk = e == verse.size() || !wordChar(verse[e]) || !wordChar(part.back());
        if (startOk && endOk) return true;
    }
    return false;
}

constexpr char32_t kCut = U'\u2026';  // "…"

// What is wrong with how `shown` begins and ends, or "" when nothing is: without a "…" there, it
// begins with a capital letter and ends with . ! or ? (perhaps before a closing quotation mark);
// a "…" stands right against a word.
std::string endsProblem(std::u32string shown) {
    const bool cutBefore = !shown.empty() && shown.front() == kCut;
    if (cutBefore) shown.erase(0, 1);
    const bool cutAfter = !shown.empty() && shown.back() == kCut;
    if (cutAfter) shown.pop_back();
    if (shown.empty()) return "is empty";
    if ((cutBefore && !wordChar(shown.front())) || (cutAfter && !wordChar(shown.back())))
        return "has a \"…\" that does not stand right against a word";
    if (!cutBefore) {
        auto first = std::find_if(shown.begin(), shown.end(), wordChar);
        if (first == shown.end() || utf8proc_category(utf8proc_int32_t(*first)) != UTF8PROC_CATEGORY_LU)
            return "begins in mid-sentence: it needs a \"…\" there";
    }
    if (!cutAfter) {
        std::u32string_view rest(shown);
        while (!rest.empty() && std::u32string_view(U"”’»)").find(rest.back()) != std::u32string_view::npos)
            rest.remove_suffix(1);
        if (rest.empty() || std::u32string_view(U".!?").find(rest.back()) == std::u32string_view::npos)
            return "ends in mid-sentence: a part ends at a full stop or shows \"…\" where it was cut";
    }
    return "";
}

// The quotation without the "…" that mark its cuts.
std::u32string withoutCuts(std::u32string shown) {
    if (!shown.empty() && shown.front() == kCut) shown.erase(0, 1);
    if (!shown.empty() && shown.back() == kCut) shown.pop_back();
    return shown;
}

struct Bible {
    std::map<std::string, std::u32string> text;   // by reference
    std::map<std::string, std::string> flag;
};

Bible loadBible() {
    Bible b;
    json j = readJson(biblePath());
    for (auto& v : j["verses"]) {
        std::string ref = eng::text::nfc(v["ref"].get<std::string>());
        b.text[ref] = eng::text::toU32(eng::text::nfc(v["text"].get<std::string>()));
        if (v.contains("flag")) b.flag[ref] = v["flag"].dump();
    }
    return b;
}

void checkQuote(const Bible& b, const std::string& where, const std::string& verse, const std::string& ref) {
    std::string r = eng::text::nfc(ref);
    auto it = b.text.find(r);
    ASSERT_NE(it, b.text.end()) << where << ": no verse \"" << ref << "\" in the Bible file";
    EXPECT_EQ(b.flag.count(r), 0u) << where << ": " << ref << " carries a defect flag " << b.flag.at(r);
    EXPECT_TRUE(quotedFrom(it->second, withoutCuts(eng::text::toU32(eng::text::nfc(verse)))))
        << where << ": \"" << verse << "\" is not word for word part of " << ref;
}

// The verses one shipped file shows ("verses.json" or "wordsearch.json"), with where each is
// shown and its reference.
struct Shown {
    std::string where, verse, ref;
};

std::vector<Shown> shippedVerses(const std::string& file) {
    const bool verseGame = file == "verses.json";
    const char* list = verseGame ? "Niveis" : "level";
    json j = readJson(test::shippedContent() + "/" + file);
    std::vector<Shown> out;
    if (!j.is_object() || !j.contains(list)) return out;
    for (std::size_t i = 0; i < j[list].size(); ++i) {
        const json& lvl = j[list][i];
        out.push_back({file + " " + list + "[" + std::to_string(i) + "]", lvl[verseGame ? "verso" : "versiculo"],
                       lvl[verseGame ? "reff" : "referencias"]});
    }
    return out;
}

TEST(BibleQuotes, EveryShippedVerseIsQuotedExactly) {
    if (!std::filesystem::exists(biblePath())) GTEST_SKIP() << "the shared Bible file is not beside the checkout";
    Bible b = loadBible();
    ASSERT_GT(b.text.size(), 1000u);
    const std::vector<Shown> verses = shippedVerses("verses.json"), ws = shippedVerses("wordsearch.json");
    for (const Shown& s : verses) checkQuote(b, s.where, s.verse, s.ref);
    EXPECT_GE(verses.size(), 60u);
    for (const Shown& s : ws) checkQuote(b, s.where, s.verse, s.ref);
    EXPECT_GE(ws.size(), 40u);
}

TEST(BibleQuotes, EveryShippedVerseReadsAsComplete) {
    for (const char* file : {"verses.json", "wordsearch.json"}) {
        std::vector<Shown> shown = shippedVerses(file);
        EXPECT_FALSE(shown.empty()) << file;
        for (const Shown& s : shown)
            EXPECT_EQ(endsProblem(eng::text::toU32(eng::text::nfc(s.verse))), "")
                << s.where << " (" << s.ref << "): \"" << s.verse << "\"";
    }
}

TEST(BibleQuotes, AVerseBeginsAndEndsAsASentenceOrShowsItsCut) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"No princípio criou Deus os céus e a terra.", ""},
        {"Se Deus é por nós, quem será contra nós?", ""},
        {"E a terra estava desordenada e vazia, e as trevas estavam sobre a face do abismo…", ""},
        {"…que hoje na cidade de Davi vos nasceu o Salvador, que é Cristo, o Senhor.", ""},
        {"…nem clamor, nem mais haverá dor; porque as primeiras coisas já passaram.”", ""},
        {"Vós sois o sal da terra;", "ends in mid-sentence: a part ends at a full stop or shows \"…\" where it was cut"},
        {"Agora, Senhor, despedes o teu servo em paz, conforme a tua palavra,",
         "ends in mid-sentence: a part ends at a full stop or shows \"…\" where it was cut"},
        {"certamente te abençoarei.", "begins in mid-sentence: it needs a \"…\" there"},
        {"Vós sois o sal da terra;…", "has a \"…\" that does not stand right against a word"},
        {"…", "is empty"},
    };
    for (const auto& [verse, expected] : cases) EXPECT_EQ(endsProblem(eng::text::toU32(verse)), expected) << verse;
}

TEST(BibleQuotes, APartMustStartAndEndOnWordBoundaries) {
    auto u = [](const char* s) { return eng::text::toU32(s); };
    std::u32string verse = u("No princípio criou Deus os céus e a terra.");
    EXPECT_TRUE(quotedFrom(verse, u("No princípio criou Deus")));
    EXPECT_TRUE(quotedFrom(verse, verse));
    EXPECT_FALSE(quotedFrom(verse, u("princípio criou De")));
    EXPECT_FALSE(quotedFrom(verse, u("o princípio")));
    EXPECT_FALSE(quotedFrom(verse, u("No principio criou")));
}

}  // namespace
