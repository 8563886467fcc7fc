// The word-search level bank and letter grids: what loads, and every broken record reported with
// its file, record, field and rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "games/wordsearch/wordsearch_content.hpp"
#include "support/harness.hpp"

namespace {

using nlohmann::json;
using games::wordsearch::loadWordSearchContent;

// The verse holds the word twice, both times as a whole word. Counted from 0, the first "trevas"
// starts at character 19, which is the position the TREVA case expects in its message.
const char* kVerse = "E a luz brilha nas trevas; e as trevas não a compreenderam.";

// One level, TREVAS in row 3 from column 1 of an otherwise empty 7 x 7 grid.
json baseLevel() { return {{"word", "TREVAS"}, {"versiculo", kVerse}, {"referencias", "João 1:5"}, {"grid", 49}}; }
// An empty string is a cell without an authored letter. The nested vectors convert to an array of
// n rows with n strings each, the shape the loader accepts.
json emptyGrid(int n) { return json(std::vector<std::vector<std::string>>(std::size_t(n), std::vector<std::string>(std::size_t(n), ""))); }
json baseGrid() {
    json g = emptyGrid(7);
    std::string letters[] = {"T", "R", "E", "V", "A", "S"};
    // k runs from 0 to 5, so T lands in column 1 and S in column 6, the last one. Column 0 of the
    // row stays empty.
    for (int k = 0; k < 6; ++k) g[3][std::size_t(1 + k)] = letters[k];
    return g;
}

// The content files as one case wants them on disk. The defaults form a valid pair, so whatever
// load() reports comes from the case's own change.
struct Files {
    json bank = {{"level", json::array({baseLevel()})}};
    json grids = {{"grids", json::array({baseGrid()})}};
    // Raw text is needed for broken syntax, since dump() writes well-formed JSON. Empty means not
    // set, so a file of zero bytes cannot be asked for this way.
    std::string rawBank, rawGrids;  // written instead of the JSON when set
    // Leaves the grid file unwritten, which is a different error from a file that exists with bad
    // content.
    bool noGrids = false;
};

// Owns a directory for as long as the object lives. The destructor also runs when a failed ASSERT
// leaves the test early, so the files do not pile up.
class TempDir {
public:
    TempDir() {
        static int n = 0;
        // The process id keeps test processes that run side by side apart, and the counter
        // separates the directories within one process, where load() makes a new one on each call.
        path_ = std::filesystem::temp_directory_path() /
                ("bg_wordsearch_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader finds the whole text. Binary mode keeps the bytes as given.
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// Writes the files, runs the loader on their directory and returns the messages in the order
// reported. The directory is gone on return, so the result holds finished strings only.
std::vector<std::string> load(const Files& f) {
    TempDir dir;
    dir.write("wordsearch.json", f.rawBank.empty() ? f.bank.dump() : f.rawBank);
    if (!f.noGrids) dir.write("wordsearch_grids.json", f.rawGrids.empty() ? f.grids.dump() : f.rawGrids);
    auto c = loadWordSearchContent(dir.path());
    std::vector<std::string> messages;
    for (auto& e : c.errors) messages.push_back(e.message());
    // Checks both directions: no errors without a failed load, and no failed load without an error
    // to explain it. EXPECT lets the messages still reach the caller's comparison.
    EXPECT_EQ(c.ok, messages.empty());
    return messages;
}

struct Case {
    const char* what;
    // Edits a default Files in place, before anything is written.
    std::function<void(Files&)> change;
    // The complete list in reporting order; an empty list means the content must load.
    std::vector<std::string> errors;
};

// Returns a reference into f, so an assignment through it changes what load() later writes.
json& level0(Files& f) { return f.bank["level"][0]; }
json& grid0(Files& f) { return f.grids["grids"][0]; }

// Names TREVAS and level[0], so it suits only cases that keep the word and spoil its placement.
const std::string kNotInGrid =
    "wordsearch_grids.json: grids[0]: the word \"TREVAS\" of level[0] is not in consecutive cells of one row or one column";

TEST(WordSearchContent, EachBrokenRecordIsReportedWithItsRecordFieldAndRule) {
    const Case cases[] = {
        {"a board size that is no square of 7 to 12", [](Files& f) { level0(f)["grid"] = 50; },
         {"wordsearch.json: level[0]: grid: must be 49, 64, 81, 100 or 144 (7, 8, 9, 10 or 12 cells a side), not 50"}},
        {"a grid of another size than the level asks", [](Files& f) { level0(f)["grid"] = 64; },
         {"wordsearch_grids.json: grids[0]: has 49 cells but level[0].grid is 64"}},
        {"a word in lower case", [](Files& f) { level0(f)["word"] = "trevas"; },
         {"wordsearch.json: level[0]: word: must be upper case"}},
        {"an empty word", [](Files& f) { level0(f)["word"] = ""; }, {"wordsearch.json: level[0]: word: is empty"}},
        {"a word that is not in the verse (nor in the grid)", [](Files& f) { level0(f)["word"] = "SOL"; },
         {"wordsearch.json: level[0]: word: \"SOL\" does not occur in the upper-cased verse",
          "wordsearch_grids.json: grids[0]: the word \"SOL\" of level[0] is not in consecutive cells of one row or one column"}},
        {"a missing word", [](Files& f) { level0(f).erase("word"); }, {"wordsearch.json: level[0]: word: missing"}},
        {"a word found only inside a longer word of the verse (TREVA in TREVAS)",
         [](Files& f) { level0(f)["word"] = "TREVA"; },
         {"wordsearch.json: level[0]: word: \"TREVA\" occurs inside a longer word of the upper-cased verse (at "
          "character 19); the highlight would mark part of that word"}},
        {"a word found whole, and again inside a longer word",
         [](Files& f) {
             level0(f)["word"] = "LUZ";
             // "luz" stands whole at character 19 and again inside "luzes" at character 51. The
             // message names 51, so a good first occurrence does not excuse a later partial one.
             level0(f)["versiculo"] = "E disse Deus: Haja luz; e fez Deus as duas grandes luzes.";
             // Puts the new word in the grid as well; otherwise the grid's own rule would add a
             // second error.
             grid0(f)[3] = json::array({"", "L", "U", "Z", "", "", ""});
         },
         {"wordsearch.json: level[0]: word: \"LUZ\" occurs inside a longer word of the upper-cased verse (at "
          "character 51); the highlight would mark part of that word"}},
        {"a board size that is not a number", [](Files& f) { level0(f)["grid"] = "49"; },
         {"wordsearch.json: level[0]: grid: must be a whole number"}},
        {"an empty verse", [](Files& f) { level0(f)["versiculo"] = ""; },
         {"wordsearch.json: level[0]: word: \"TREVAS\" does not occur in the upper-cased verse",
          "wordsearch.json: level[0]: versiculo: is empty"}},
        {"a blank reference", [](Files& f) { level0(f)["referencias"] = "  "; },
         {"wordsearch.json: level[0]: referencias: is empty"}},
        {"a level that is not an object", [](Files& f) { level0(f) = "TREVAS"; },
         {"wordsearch.json: level[0]: must be an object with word, versiculo, referencias and grid"}},
        {"no levels at all", [](Files& f) { f.bank["level"] = json::array(); },
         {"wordsearch.json: level: has no levels"}},
        {"no level array", [](Files& f) { f.bank = {{"levels", json::array()}}; },
         {"wordsearch.json: level: missing"}},
        {"a grid that is not square", [](Files& f) { grid0(f)[2].erase(0); },
         {"wordsearch_grids.json: grids[0]: row 2 has 6 cells for 7 rows: the grid must be square"}},
        {"a letter of the word missing", [](Files& f) { grid0(f)[3][3] = ""; }, {kNotInGrid}},
        {"the word running over a row end into the next row",
         [](Files& f) {
             grid0(f) = emptyGrid(7);
             const char* l[] = {"T", "R", "E", "V", "A", "S"};
             // Counts on from row 2, column 4: T, R and E fill columns 4 to 6, then 7 / 7 moves V
             // to row 3, column 0, and S ends in column 2. The cell numbers are consecutive, the
             // row is not.
             for (int k = 0; k < 6; ++k) grid0(f)[std::size_t(2 + (4 + k) / 7)][std::size_t((4 + k) % 7)] = l[k];
         },
         {kNotInGrid}},
        {"the word on a diagonal",
         [](Files& f) {
             grid0(f) = emptyGrid(7);
             const char* l[] = {"T", "R", "E", "V", "A", "S"};
             // The letters run from row 0, column 0 to row 5, column 5.
             for (int k = 0; k < 6; ++k) grid0(f)[std::size_t(k)][std::size_t(k)] = l[k];
         },
         {kNotInGrid}},
        {"the word in the grid in another case", [](Files& f) { grid0(f)[3][1] = "t"; }, {kNotInGrid}},
        {"the letters spelling the word a second time, backwards",
         [](Files& f) { grid0(f)[0] = json::array({"S", "A", "V", "E", "R", "T", ""}); },
         {"wordsearch_grids.json: grids[0]: the letters spell the word \"TREVAS\" of level[0] more than once (rows, "
          "columns and diagonals, either way): the player would find a second word that is not the answer"}},
        {"a cell of two letters", [](Files& f) { grid0(f)[0][0] = "AB"; },
         {"wordsearch_grids.json: grids[0][0][0]: must hold one letter or be empty (it holds \"AB\")"}},
        {"a cell that is not a string", [](Files& f) { grid0(f)[0][0] = 5; },
         {"wordsearch_grids.json: grids[0][0][0]: must be a string"}},
        {"a row that is not an array", [](Files& f) { grid0(f)[3] = "TREVAS"; },
         {"wordsearch_grids.json: grids[0][3]: must be an array of strings"}},
        {"a grid that is not an array", [](Files& f) { grid0(f) = 7; },
         {"wordsearch_grids.json: grids[0]: must be an array of rows"}},
        {"a level without a grid", [](Files& f) { f.bank["level"].push_back(baseLevel()); },
         {"wordsearch_grids.json: grids: has no letter grid for level[1]"}},
        {"a bank that is not JSON", [](Files& f) { f.rawBank = "{\"level\": ["; },
         {"wordsearch.json: the file is not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1, column 12"}},
        {"no grid file", [](Files& f) { f.noGrids = true; },
         {"wordsearch_grids.json: the file is missing or cannot be read"}},
    };
    for (const Case& c : cases) {
        // A new Files for each case, so no change leaks into the next one.
        Files f;
        c.change(f);
        // Compares whole vectors, so an extra message or another order fails as well as a missing
        // one.
        EXPECT_EQ(load(f), c.errors) << c.what;
    }
}

TEST(WordSearchContent, PlayablePlacementsAndUnicodeFormsLoad) {
    const Case cases[] = {
        {"the word read backwards along a row (dragged from its right end)",
         [](Files& f) {
             grid0(f) = emptyGrid(7);
             const char* l[] = {"S", "A", "V", "E", "R", "T"};
             // S goes to column 1 and T to column 6, so TREVAS reads from right to left.
             for (int k = 0; k < 6; ++k) grid0(f)[0][std::size_t(1 + k)] = l[k];
         },
         {}},
        {"the word down a column",
         [](Files& f) {
             grid0(f) = emptyGrid(7);
             const char* l[] = {"T", "R", "E", "V", "A", "S"};
             for (int k = 0; k < 6; ++k) grid0(f)[std::size_t(1 + k)][6] = l[k];
         },
         {}},
        {"a decomposed Ã in the grid and the word",
         [](Files& f) {
             // The tilde is a combining mark: the word has four code points but takes three cells.
             level0(f) = {{"word", "PA\u0303O"},
                          {"versiculo", "E quem há dentre vós que, se seu filho pedir pão, lhe dará uma pedra?"},
                          {"referencias", "Mateus 7:9"},
                          {"grid", 64}};
             grid0(f) = emptyGrid(8);
             grid0(f)[7][5] = "P";
             // Two code points in one cell still count as one letter, unlike "AB" in the test
             // above.
             grid0(f)[7][6] = "A\u0303";
             grid0(f)[7][7] = "O";
         },
         {}},
        {"more grids than levels", [](Files& f) { f.grids["grids"].push_back(baseGrid()); }, {}},
    };
    for (const Case& c : cases) {
        Files f;
        c.change(f);
        EXPECT_EQ(load(f), c.errors) << c.what;
    }
    Files f;
    f.grids["grids"][0][0][0] = "X";  // a decoy letter in a cell that would get a filler
    // load() hands back only messages, so the files are written here to look at the loaded content
    // itself.
    TempDir dir;
    dir.write("wordsearch.json", f.bank.dump());
    dir.write("wordsearch_grids.json", f.grids.dump());
    auto c = loadWordSearchContent(dir.path());
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.niveis.size(), 1u);
    EXPECT_EQ(c.niveis[0].word, "TREVAS");
    EXPECT_EQ(c.niveis[0].referencias, "João 1:5");
    // The number of cells, not the length of a side.
    EXPECT_EQ(c.niveis[0].grid, 49);
    ASSERT_EQ(c.array2DBool.size(), 1u);
    // Despite its name the array holds the letters as strings, and the authored X comes through
    // unchanged.
    EXPECT_EQ(c.array2DBool[0][0][0], "X");
    EXPECT_EQ(c.array2DBool[0][3][1], "T");
}

TEST(WordSearchContent, TheShippedBankAndTheTestFixtureLoad) {
    for (const std::string& dir : {test::shippedContent(), test::fixture("wordsearch")}) {
        auto c = loadWordSearchContent(dir);
        // Prints every message, so a broken bank shows all its faults in one run.
        for (auto& e : c.errors) ADD_FAILURE() << e.message();
        EXPECT_TRUE(c.ok) << dir;
        // Stricter than the loader, which accepts spare grids: in these two banks each level has
        // exactly one.
        EXPECT_EQ(c.array2DBool.size(), c.niveis.size()) << dir;
    }
    EXPECT_GE(loadWordSearchContent(test::shippedContent()).levelCount(), 40);
}

}  // namespace
