// Reading and checking columns.json: every broken rule comes back as one plain message naming the
// record and the field; sound files load with their words in NFC.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "games/columns/columns_content.hpp"

namespace {

namespace fs = std::filesystem;
using games::columns::loadColumnsContent;

// A folder of its own per case, holding columns.json with `text` (or nothing at all).
class TempContent {
public:
    explicit TempContent(const std::string& name) : dir_(fs::temp_directory_path() / ("bg_columns_" + name)) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~TempContent() { fs::remove_all(dir_); }
    std::string write(const std::string& text) const {
        std::ofstream(dir_ / "columns.json", std::ios::binary) << text;
        return dir_.string();
    }
    std::string dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

std::string level(const std::string& palavra, const std::string& grid, const std::string& extra = "") {
    return "{\"palavra\": " + palavra + ", \"historia\": \"H.\", \"grid\": " + grid + extra + "}";
}

std::string bank(const std::string& levels) { return "{\"niveis\": [" + levels + "]}"; }

const std::string kTooFewBoxes =
    "columns.json: niveis[0]: grid: must be at least 3 (boxes per column; with fewer, the word stands spelled in the "
    "other row)";

struct BadCase {
    const char* name;
    std::string json;
    std::vector<std::string> messages;
};

TEST(ColumnsContent, EachBrokenRuleIsReportedWithRecordFieldAndRule) {
    const std::vector<BadCase> cases = {
        {"not_json", "{\"niveis\": [", {"columns.json: the file is not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1, column 13"}},
        {"no_bank", "{\"levels\": []}", {"columns.json: niveis: missing"}},
        {"bank_not_array", "{\"niveis\": {}}", {"columns.json: niveis: must be an array"}},
        {"empty_bank", bank(""), {"columns.json: niveis: must hold at least one level"}},
        {"not_object", bank("3"), {"columns.json: niveis[0]: must be an object"}},
        {"no_word", bank("{\"historia\": \"H.\", \"grid\": 3}"), {"columns.json: niveis[0]: palavra: missing"}},
        {"empty_word", bank(level("\"\"", "3")), {"columns.json: niveis[0]: palavra: must not be empty"}},
        {"lower_case", bank(level("\"pão\"", "3")),
         {"columns.json: niveis[0]: palavra: may hold only the upper-case letters A-Z and ÁÃÂÉÊÍÓÕÔÚ; found "
          "\"p\", \"ã\", \"o\""}},
        {"cedilla_and_space", bank(level("\"PAÇO SAL\"", "3")),
         {"columns.json: niveis[0]: palavra: may hold only the upper-case letters A-Z and ÁÃÂÉÊÍÓÕÔÚ; found "
          "\"Ç\", \" \""}},
        {"too_wide", bank(level("\"ABCDEFGHI\"", "3")),
         {"columns.json: niveis[0]: palavra: has 9 letters; the board holds at most 8 columns"}},
        {"grid_one", bank(level("\"LUZ\"", "1")), {kTooFewBoxes}},
        // Two boxes: the word would stand spelled in the other row.
        {"grid_two", bank(level("\"LUZ\"", "2")), {kTooFewBoxes}},
        {"long_category", bank(level("\"LUZ\"", "3", ", \"categoria\": \"uma coisa criada no primeiro dia\"")),
         {"columns.json: niveis[0]: categoria: has 32 characters; the clue shows at most 30"}},
        {"grid_text", bank(level("\"LUZ\"", "\"3\"")), {"columns.json: niveis[0]: grid: must be a whole number"}},
        // 7 different letters leave 29 free; 5 more boxes in each of 7 columns need 35.
        {"fillers_short", bank(level("\"ABCDEFG\"", "6")),
         {"columns.json: niveis[0]: grid: 6 boxes per column need 35 different filler letters, but only 29 "
          "letters of the alphabet are not in the word"}},
        // Repeated letters count once: ARARA leaves 34 free, and 7 more boxes in 5 columns need 35.
        {"fillers_short_repeats", bank(level("\"ARARA\"", "8")),
         {"columns.json: niveis[0]: grid: 8 boxes per column need 35 different filler letters, but only 34 "
          "letters of the alphabet are not in the word"}},
        {"no_story", bank("{\"palavra\": \"LUZ\", \"grid\": 3}"), {"columns.json: niveis[0]: historia: missing"}},
        {"later_record", bank(level("\"LUZ\"", "3") + "," + level("\"SAL\"", "0")),
         {"columns.json: niveis[1]: grid: must be at least 3 (boxes per column; with fewer, the word stands spelled "
          "in the other row)"}},
    };
    for (const BadCase& c : cases) {
        TempContent t(c.name);
        auto content = loadColumnsContent(t.write(c.json));
        EXPECT_FALSE(content.ok) << c.name;
        std::vector<std::string> got;
        for (auto& e : content.errors) got.push_back(e.message());
        EXPECT_EQ(got, c.messages) << c.name;
    }
}

TEST(ColumnsContent, AMissingFileIsReportedAndNotPlayed) {
    TempContent t("missing");
    auto content = loadColumnsContent(t.dir());
    EXPECT_FALSE(content.ok);
    ASSERT_EQ(content.errors.size(), 1u);
    EXPECT_EQ(content.errors[0].message(), "columns.json: the file is missing or cannot be read");
}

TEST(ColumnsContent, SoundLevelsLoadAtTheLimitsWithTheirWordsInNfc) {
    TempContent t("sound");
    // ABCDEF leaves exactly the 30 filler letters that 5 more boxes in 6 columns need; the
    // decomposed "A" + U+0303 comes in as "Ã"; a level may leave out its category; every accented
    // letter of the alphabet is a letter of a word; eight letters fill the board's width.
    auto content = loadColumnsContent(t.write(bank(level("\"ABCDEF\"", "6", ", \"categoria\": \"Teste\"") + "," +
                                                   level("\"PA\\u0303O\"", "3") + "," +
                                                   level("\"ÁÃÂÉÊ\"", "3") + "," + level("\"ÍÓÕÔÚ\"", "3") +
                                                   "," + level("\"ABCDEFGH\"", "3",
                                                               ", \"categoria\": \"uma palavra de oito letras\""))));
    EXPECT_TRUE(content.ok);
    EXPECT_TRUE(content.errors.empty());
    ASSERT_EQ(content.levelCount(), 5);
    EXPECT_EQ(content.niveis[0].categoria, "Teste");
    EXPECT_EQ(content.niveis[0].grid, 6);
    EXPECT_EQ(content.niveis[1].palavra, "PÃO");
    EXPECT_EQ(content.niveis[1].categoria, "");
    EXPECT_EQ(content.niveis[4].categoria, "uma palavra de oito letras");
}

// Every shipped level gives each column at least three boxes and a clue that fits.
TEST(ColumnsContent, EveryShippedColumnHasAtLeastThreeLettersAndEveryLevelAClue) {
    auto content = loadColumnsContent(std::string(BG_SOURCE_DIR) + "/assets/content");
    ASSERT_TRUE(content.ok);
    for (std::size_t k = 0; k < content.niveis.size(); ++k) {
        EXPECT_GE(content.niveis[k].grid, 3) << "level " << k << " " << content.niveis[k].palavra;
        EXPECT_FALSE(content.niveis[k].categoria.empty()) << "level " << k << " has no clue";
    }
}

TEST(ColumnsContent, TheTestFixtureIsSound) {
    auto content = loadColumnsContent(std::string(BG_FIXTURES) + "/columns/basic");
    EXPECT_TRUE(content.ok);
    EXPECT_EQ(content.levelCount(), 3);
}

}  // namespace
