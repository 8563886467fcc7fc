// Reading verses.json: every broken rule is reported with its record, field and rule, and a file
// with any problem is not played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/text.hpp"
#include "games/verse/verse_content.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using games::verse::loadVerseContent;

// A folder of its own holding one verses.json.
class TempContent {
public:
    // The folder name joins the running test's name with a counter, so tests do not share a folder
    // and a test that makes several, such as the table of broken rules, gets a new one each time.
    explicit TempContent(const std::string& json) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("verse_content_" + std::string(info->name()) + "_" + std::to_string(counter_++));
        fs::create_directories(dir_);
        // The stream is a temporary: it is closed, and its text written out, at the end of this
        // statement, before a test can load the file. Binary mode keeps the bytes as given.
        std::ofstream(dir_ / "verses.json", std::ios::binary) << json;
    }
    // The folder goes with the object, so the object has to live until the content has been
    // loaded.
    ~TempContent() { fs::remove_all(dir_); }
    std::string dir() const { return dir_.string(); }

private:
    fs::path dir_;
    // Shared by all objects of the class; it only grows, so a number is not used twice in a run.
    static inline int counter_ = 0;
};

// Plain strings make a failed comparison readable, and they keep the order in which the problems
// were reported.
std::vector<std::string> messages(const games::verse::VerseContent& c) {
    std::vector<std::string> m;
    for (const auto& e : c.errors) m.push_back(e.message());
    return m;
}

// One level around verse and answer.
std::string level(const std::string& verso, const std::string& answer, const std::string& reff = "Gênesis 1:1") {
    // `verso` and `reff` are put between quotes here, but `answer` goes in as it is and must bring
    // its own. That is what lets a case pass the bare number 7.
    return R"({"Niveis": [{"verso": ")" + verso + R"(", "reff": ")" + reff + R"("}], "palavraDoNivel": [)" +
           answer + "]}";
}

TEST(VerseContent, TheShippedLevelsAndTheTestLevelsLoad) {
    auto shipped = loadVerseContent(test::shippedContent());
    EXPECT_TRUE(shipped.ok) << ::testing::PrintToString(messages(shipped));
    // A lower limit, so adding levels does not break the test. The fixture below is counted
    // exactly, because other tests rely on its level numbers.
    EXPECT_GE(shipped.levelCount(), 60);
    auto fixture = loadVerseContent(test::fixture("verse/levels"));
    ASSERT_TRUE(fixture.ok) << ::testing::PrintToString(messages(fixture));
    ASSERT_EQ(fixture.levelCount(), 5);
    EXPECT_EQ(fixture.Niveis[3].verso, "O SENHOR é meu pastor, nada me faltará.");
    EXPECT_EQ(fixture.Niveis[3].reff, "Salmos 23:1");
    // The answer is kept as written in the file, comma included; stripAnswer is what takes the
    // punctuation off.
    EXPECT_EQ(fixture.palavraDoNivel[1], "aguenta,");
}

TEST(VerseContent, EachBrokenRuleIsReportedWithItsRecordAndField) {
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::string> expected;
    };
    // Used for the one-letter answer "a". It stands alone at character 34, which would be fine,
    // but it also ends "terra" at 40, and that is what gets reported. Counted in bytes the place
    // would be 42, because í and é take two each.
    const std::string genesis = "No princípio criou Deus os céus e a terra.";
    // Each file breaks one rule, and `expected` is the complete list of messages. An extra message
    // fails a case as much as a missing one, so one mistake must not set off reports from other
    // rules.
    const std::vector<Case> cases = {
        {"not JSON", "{\"Niveis\": [", {"verses.json: the file is not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1, column 13"}},
        {"no levels", R"({"Niveis": [], "palavraDoNivel": []})", {"verses.json: Niveis: must hold at least one level"}},
        {"no answer list", R"({"Niveis": [{"verso": "Jesus chorou.", "reff": "João 11:35"}]})",
         {"verses.json: palavraDoNivel: missing"}},
        {"an answer short",
         R"({"Niveis": [{"verso": "Jesus chorou.", "reff": "João 11:35"},
                        {"verso": "Jesus chorou.", "reff": "João 11:35"}], "palavraDoNivel": ["chorou"]})",
         {"verses.json: palavraDoNivel: has 1 entry for 2 levels; every level needs an answer (Niveis[1] has none)"}},
        {"three answers short",
         R"({"Niveis": [{"verso": "a", "reff": ""}, {"verso": "a", "reff": ""}, {"verso": "a", "reff": ""}],
             "palavraDoNivel": []})",
         {"verses.json: palavraDoNivel: has 0 entries for 3 levels; every level needs an answer (Niveis[0] to "
          "Niveis[2] have none)"}},
        {"only punctuation", level(genesis, R"("!?")"),
         {"verses.json: palavraDoNivel[0]: the answer is empty once . , ; : ! ? are removed"}},
        {"other case", level(genesis, R"("deus")"),
         {"verses.json: palavraDoNivel[0]: the answer \"deus\" does not occur in Niveis[0].verso with the same "
          "letters and case"}},
        {"inside a longer word (counted in characters)", level(genesis, R"("a")"),
         {"verses.json: palavraDoNivel[0]: the answer \"a\" occurs inside a longer word of Niveis[0].verso (at "
          "character 40); the blank would cut that word"}},
        {"eighteen letters", level("Os entrincheiramentos", R"("entrincheiramentos")"),
         {"verses.json: palavraDoNivel[0]: the answer \"entrincheiramentos\" has 18 characters; at most 17 fit on "
          "the letter buttons"}},
        {"two words", level("Jesus chorou.", R"("Jesus chorou")"),
         {"verses.json: palavraDoNivel[0]: the answer \"Jesus chorou\" must be one word, without spaces"}},
        {"an underscore", level("Jesus _ chorou.", R"("chorou")"),
         {"verses.json: Niveis[0]: verso: must not contain \"_\"; the game draws the blank with it"}},
        {"a level that is no object", R"({"Niveis": ["Jesus chorou."], "palavraDoNivel": ["chorou"]})",
         {"verses.json: Niveis[0]: must be an object with \"verso\" and \"reff\""}},
        {"no reference", R"({"Niveis": [{"verso": "Jesus chorou."}], "palavraDoNivel": ["chorou"]})",
         {"verses.json: Niveis[0]: reff: missing"}},
        {"an answer that is no string", level("Jesus chorou.", "7"),
         {"verses.json: palavraDoNivel[0]: must be a string"}},
    };
    for (const Case& c : cases) {
        TempContent t(c.json);
        // A broken file comes back as a result with ok false and its messages, so the loop can go
        // through all cases.
        auto content = loadVerseContent(t.dir());
        EXPECT_FALSE(content.ok) << c.what;
        EXPECT_EQ(messages(content), c.expected) << c.what;
    }
}

TEST(VerseContent, AMissingFileIsReportedAndNothingIsPlayed) {
    auto c = loadVerseContent(test::fixture("none"));
    // A file that cannot be read is reported in the same way as one with bad content, so callers
    // have a single thing to check.
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(messages(c), std::vector<std::string>{"verses.json: the file is missing or cannot be read"});
}

TEST(VerseContent, PunctuationAndDecomposedLettersStillMatchTheVerse) {
    // "faltara" + a combining acute accent: the same letter as the verse's composed "á".
    TempContent t(level("O SENHOR é meu pastor, nada me faltará.", "\"faltara\\u0301.\"", "Salmos 23:1"));
    auto c = loadVerseContent(t.dir());
    EXPECT_TRUE(c.ok) << ::testing::PrintToString(messages(c));
    // The result has seven characters, with "á" as a single one. Left as a plus accent it would be
    // eight and match no button.
    EXPECT_EQ(games::verse::stripAnswer(eng::text::toU32(c.palavraDoNivel[0])), U"faltará");
}

TEST(VerseContent, ABrokenFileLeavesTheGameOutOfTheMenu) {
    // The verse has "chorou" in small letters, so the capital alone breaks the rule.
    TempContent t(level("Jesus chorou.", R"("Chorou")"));
    test::Harness h(t.dir());
    EXPECT_FALSE(h.content->verse.ok);
    // The harness still starts: a bad verse file takes out this one scene and does not stop the
    // program.
    EXPECT_FALSE(h.engine.hasScene("Complete"));
    bool logged = false;
    // Only part of the line is looked for, so text before or after the message does not matter.
    for (const auto& line : h.engine.log().all())
        logged = logged || line.find("verses.json: palavraDoNivel[0]: the answer \"Chorou\" does not occur") !=
                               std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
