// Every verse the games show is quoted word for word from the Bíblia Livre selection: a whole verse
// or one contiguous part of it, from a verse without a defect flag, under that verse's reference.
// Runs whenever the shared Bible file sits beside the checkout.
#include <gtest/gtest.h>
#include <utf8proc.h>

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
    EXPECT_TRUE(quotedFrom(it->second, eng::text::toU32(eng::text::nfc(verse))))
        << where << ": \"" << verse << "\" is not word for word part of " << ref;
}

TEST(BibleQuotes, EveryShippedVerseIsQuotedExactly) {
    if (!std::filesystem::exists(biblePath())) GTEST_SKIP() << "the shared Bible file is not beside the checkout";
    Bible b = loadBible();
    ASSERT_GT(b.text.size(), 1000u);
    std::string dir = test::shippedContent();
    json verses = readJson(dir + "/verses.json");
    ASSERT_TRUE(verses.is_object());
    int n = 0;
    for (auto& lvl : verses["Niveis"])
        checkQuote(b, "verses.json Niveis[" + std::to_string(n++) + "]", lvl["verso"], lvl["reff"]);
    EXPECT_GE(n, 60);
    json ws = readJson(dir + "/wordsearch.json");
    ASSERT_TRUE(ws.is_object());
    n = 0;
    for (auto& lvl : ws["level"])
        checkQuote(b, "wordsearch.json level[" + std::to_string(n++) + "]", lvl["versiculo"], lvl["referencias"]);
    EXPECT_GE(n, 40);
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
