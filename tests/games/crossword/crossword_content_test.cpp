// Reading and checking crossword.json: every broken rule is reported with its record and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "games/crossword/crossword_content.hpp"
#include "support/harness.hpp"

namespace {

using games::crossword::CrosswordContent;
using games::crossword::loadCrosswordContent;

// A temporary folder holding one crossword.json.
class TempContent {
public:
    // The process id and a counter name the folder, so neither test processes running side by side
    // nor several objects in one process share a file.
    explicit TempContent(const std::string& json) {
        static int n = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("bg-crossword-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::create_directories(dir_);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(dir_ / "crossword.json", std::ios::binary) << json;
    }
    // The folder goes with the object, so the object has to outlive the load. A copy would name
    // the same folder and delete it under the original.
    ~TempContent() { std::filesystem::remove_all(dir_); }
    std::string dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

std::vector<std::string> messages(const CrosswordContent& c) {
    std::vector<std::string> m;
    for (const auto& e : c.errors) m.push_back(e.message());
    return m;
}

// One level holding the given words (JSON objects).
std::string level(const std::string& words) { return R"({"niveis": [{"nivel": "teste", "Letter": [)" + words + "]}]}"; }
// w and dica go into the JSON unescaped, so a quote or backslash in them would break it. start is
// written as given, which lets negative and too large values reach the loader.
std::string word(const std::string& w, int start, bool vertical, const std::string& dica = "Dica (Gênesis 1:1).") {
    return R"({"word": ")" + w + R"(", "startPos": )" + std::to_string(start) +
           R"(, "vertical": )" + (vertical ? "true" : "false") + R"(, "dica": ")" + dica + "\"}";
}

TEST(CrosswordContent, TheFixtureLoadsIntoTheLevelRecords) {
    CrosswordContent c = loadCrosswordContent(test::fixture("crossword/levels"));
    ASSERT_TRUE(c.ok) << ::testing::PrintToString(messages(c));
    ASSERT_EQ(c.levelCount(), 3);
    EXPECT_EQ(c.niveis[0].nivel, "Quatro palavras");
    ASSERT_EQ(c.niveis[0].words.size(), 4u);
    EXPECT_EQ(c.niveis[0].words[1].word, "AMOR");
    EXPECT_EQ(c.niveis[0].words[1].startPos, 11);
    EXPECT_TRUE(c.niveis[0].words[1].vertical);
    EXPECT_FALSE(c.niveis[0].words[0].vertical);
    EXPECT_EQ(c.niveis[1].words[0].word, "CORAÇÃO");
}

TEST(CrosswordContent, EveryBrokenRuleIsNamedWithItsRecordAndField) {
    const std::string W = "crossword.json: niveis[0].Letter[0]: ";
    struct Case {
        const char* what;
        std::string json;
        // The whole list in the loader's order, so an extra or reordered message fails too. One
        // record can give several: the 12-letter word is too long for the keyboard and also for
        // its row.
        std::vector<std::string> expected;
    };
    // Cells are numbered from 0, row by row, on 9 columns by 7 rows: the row is startPos / 9, the
    // column the remainder. Start 7 is column 7, so three letters across would need column 9, and
    // 8 is the last. Start 45 is row 5, so four letters down would need rows 5 to 8, and 6 is the
    // last. PAZ from 10 covers 10 to 12, so EMOR down from 11 puts its E on the A. JACÓ and ÓLEO
    // agree on Ó at cell 13, which leaves the clue as the one fault.
    const std::vector<Case> cases = {
        {"no level list", "{}", {"crossword.json: niveis: missing"}},
        {"no level", R"({"niveis": []})", {"crossword.json: niveis: must hold at least one level"}},
        {"a level that is not an object", R"({"niveis": [3]})",
         {"crossword.json: niveis[0]: must be an object with \"nivel\" and \"Letter\""}},
        {"a level without words", level(""), {"crossword.json: niveis[0]: Letter: must hold at least one word"}},
        {"an empty word", level(word("", 10, false)), {W + "word: must not be empty"}},
        {"an empty clue", level(word("PAZ", 10, false, "  ")), {W + "dica: must not be empty"}},
        {"a negative start", level(word("PAZ", -1, false)), {W + "startPos: must not be negative"}},
        {"a start past the board", level(word("PAZ", 63, true)),
         {W + "startPos: is past the last cell of the board (62)"}},
        {"across, out of its row", level(word("PAZ", 7, false)),
         {W + "startPos: the word leaves its row: 3 letters across from column 7 do not fit in the 9 columns"}},
        {"down, below the last row", level(word("AMOR", 45, true)),
         {W + "startPos: the word leaves the board: 4 letters down from row 5 do not fit in the 7 rows"}},
        {"longer than the keyboard", level(word("ABCDEFGHIJLM", 0, false)),
         {W + "word: has 12 letters; a word may have at most 11",
          W + "startPos: the word leaves its row: 12 letters across from column 0 do not fit in the 9 columns"}},
        {"small letters", level(word("paz", 10, false)),
         {W + "word: must be written in capital letters (the keyboard types capitals)"}},
        {"crossing words that disagree", level(word("PAZ", 10, false) + "," + word("EMOR", 11, true)),
         {"crossword.json: niveis[0].Letter[1]: word: letter 1 \"E\" at cell 11 differs from letter 2 \"A\" of "
          "Letter[0] \"PAZ\" that crosses it"}},
        {"a clue naming another answer of its level, in another case and without its accent",
         level(word("JACÓ", 10, false, "Filho de Isaque (Gênesis 25:26).") + "," +
               word("ÓLEO", 13, true, "O que jaco derramou sobre a pedra (Gênesis 28:18).")),
         {"crossword.json: niveis[0].Letter[1]: dica: names \"JACÓ\", the answer of Letter[0]; a clue must not "
          "give away another answer of its level"}},
        {"a clue holding its own answer", level(word("PAZ", 10, false, "A paz seja convosco (João 20:19).")),
         {W + "dica: gives away its own answer \"PAZ\""}},
        {"fields of the wrong type",
         level(R"({"word": "PAZ", "startPos": "10", "vertical": 1, "dica": 5})"),
         {W + "startPos: must be a whole number", W + "vertical: must be true or false", W + "dica: must be a string"}},
        {"missing fields", level(R"({"word": "PAZ"})"),
         {W + "startPos: missing", W + "vertical: missing", W + "dica: missing"}},
        {"not JSON", "{\"niveis\": [", {"crossword.json: the file is not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1, column 13"}},
    };
    for (const Case& c : cases) {
        TempContent t(c.json);
        CrosswordContent got = loadCrosswordContent(t.dir());
        EXPECT_FALSE(got.ok) << c.what;
        EXPECT_EQ(messages(got), c.expected) << c.what;
    }
}

TEST(CrosswordContent, ACluePartOfAnotherWordOrABlankGivesNoAnswerAway) {
    // "pazes" contains PAZ and "Amoroso" contains AMOR, yet both clues pass, so an answer counts
    // as given away only when it stands as a whole word. AMOR starts on cell 11, the A of PAZ, so
    // the crossing agrees and adds no error.
    const std::vector<std::string> levels = {
        level(word("PÓ", 10, false, "Do campo, ao ___ voltarás (Gênesis 3:19).")),
        level(word("PAZ", 10, false, "Fizeram as pazes.") + "," +
              word("AMOR", 11, true, "Amoroso e fiel.")),
    };
    for (const std::string& json : levels) {
        TempContent t(json);
        CrosswordContent c = loadCrosswordContent(t.dir());
        EXPECT_TRUE(c.ok) << json << ::testing::PrintToString(messages(c));
    }
}

TEST(CrosswordContent, AMissingFileIsReportedAndTheGameIsLeftOut) {
    CrosswordContent c = loadCrosswordContent(test::fixture("none"));
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(messages(c), std::vector<std::string>{"crossword.json: the file is missing or cannot be read"});
    // The harness loads the same absent folder: it can still be built, but the Crossword scene is
    // not registered.
    test::Harness h(test::fixture("none"));
    EXPECT_FALSE(h.engine.hasScene("Crossword"));
}

// The shared cell is 11: second letter of the word across, first of the word down. Taken code
// point by code point, the first word would be F, E and an accent, with a bare E on that cell, so
// the two forms have to be made equal before they are compared.
TEST(CrosswordContent, ACrossingAgreesWhateverTheUnicodeFormOfItsLetter) {
    // "FÉ" written with a combining accent crosses "ÉDEN" written with the composed letter.
    TempContent t(level(word("FE\xCC\x81", 10, false) + "," + word("ÉDEN", 11, true)));
    CrosswordContent c = loadCrosswordContent(t.dir());
    EXPECT_TRUE(c.ok) << ::testing::PrintToString(messages(c));
    ASSERT_EQ(c.niveis.size(), 1u);
    // The composed form is also what gets stored, so the word has two letters here and not three.
    EXPECT_EQ(c.niveis[0].words[0].word, "FÉ");
}

}  // namespace
