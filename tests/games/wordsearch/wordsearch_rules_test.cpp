// The word search's rules without a scene: the level a visit opens at, the board's fillers, the
// selection along a row or a column, what a release decides and when the level reached is saved.
// Fixture bank: TREVAS along row 3 of a fully lettered 7 x 7 board, PÃO down column 4 of a 7 x 7
// board, SOL along the bottom row of an 8 x 8 board.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/text.hpp"
#include "games/wordsearch/wordsearch_rules.hpp"
#include "support/harness.hpp"

namespace {

using namespace games::wordsearch;

// The fixture's first board, row by row.
const char* kBoard0 = "BCDFGHI" "JKLMNPQ" "UXYZBCD" "FTREVAS" "MNPQUXY" "ZBCDFGH" "IJKLMNP";

// A rules object with all it needs. Members are initialised in the order declared, not in the
// order of the initialiser list, so content, prefs and random must stay above rules, whose
// constructor takes them.
struct Model {
    // The fixed default seed makes the fillers repeatable from run to run; tests that need other
    // fills pass their own.
    explicit Model(const std::string& dir = test::fixture("wordsearch"), uint64_t seed = 1)
        : content(loadWordSearchContent(dir)), random(seed), rules(content.niveis, content.array2DBool, prefs, random) {}
    WordSearchContent content;
    eng::MemoryPrefs prefs;
    eng::Random random;
    WordSearchRules rules;
    // Drops the result of each touch; tests that care whether a touch was taken call rules.touch()
    // themselves.
    void touch(const std::vector<int>& cells) {
        for (int i : cells) rules.touch(i);
    }
};

// How many runs of the board spell its word, either way, in any of the eight directions.
int wordsOnBoard(const WordSearchRules& r) {
    // 49 cells in 7 columns give 7 rows. With no columns the row count is 0 too, which avoids a
    // division by zero.
    const int cols = r.columns(), rows = cols > 0 ? r.cellCount() / cols : 0;
    auto at = [&](int row, int col) -> char32_t {
        // Outside the board the answer is 0, which matches no letter of a word, so a run cannot
        // continue past an edge or wrap into the next row.
        if (row < 0 || col < 0 || row >= rows || col >= cols) return 0;
        // Cells are numbered row by row: row 3, column 1 of a 7-wide board is 3 * 7 + 1 = 22. The
        // text is UTF-8, so it is decoded before its first code point is taken.
        std::u32string u = eng::text::toU32(r.letter(row * cols + col));
        return u.empty() ? 0 : u[0];
    };
    // Reads the word of the current level, so a level must be open before this is called.
    return occurrences(rows, cols, at, eng::text::toU32(r.current()->word));
}

TEST(WordSearchRules, AVisitOpensAtTheSavedLevelAndNeverAtAnotherGames) {
    struct Case {
        const char* what;
        std::optional<int32_t> saved;
        int level;
        bool noted;
    } cases[] = {
        {"no key yet", std::nullopt, 0, false},
        {"the key of the level reached", 2, 2, false},
        {"level 0 saved", 0, 0, false},
        {"a key past the bank", 3, 0, true},
        {"a negative key", -1, 0, true},
    };
    for (const Case& c : cases) {
        eng::MemoryPrefs prefs;
        // Without a value the key is left unset, which is not the same case as a saved 0.
        if (c.saved) prefs.set(kLevelKey, *c.saved);
        std::string note;
        // With 3 levels the valid keys are 0 to 2. Both 3 and -1 fall back to level 0 and leave a
        // note, while a missing key opens level 0 silently.
        EXPECT_EQ(WordSearchRules::openingLevel(prefs, 3, &note), c.level) << c.what;
        EXPECT_EQ(!note.empty(), c.noted) << c.what << ": " << note;
    }
}

TEST(WordSearchRules, FillersAreTheWordsOwnLettersAndAuthoredLettersStandAsWritten) {
    Model m;
    m.rules.open(0);
    ASSERT_EQ(m.rules.cellCount(), 49);
    // The board string is plain ASCII, so byte i is the letter of cell i.
    for (int i = 0; i < 49; ++i) EXPECT_EQ(m.rules.letter(i), std::string(1, kBoard0[i])) << i;
    m.rules.open(1);
    // Strings rather than chars, because Ã takes more than one byte in UTF-8.
    const std::set<std::string> own{"P", "Ã", "O"};
    for (int i = 0; i < 49; ++i) EXPECT_TRUE(own.count(m.rules.letter(i))) << i << ": " << m.rules.letter(i);
    // Cells 11, 18 and 25 are rows 1, 2 and 3 of column 4, each 7 after the one before.
    EXPECT_EQ(m.rules.letter(11) + m.rules.letter(18) + m.rules.letter(25), "PÃO");
    EXPECT_EQ(m.rules.columns(), 7);
    EXPECT_EQ(m.rules.limit(), 7.f);
}

// The word is where the level put it and nowhere else, on every shipped board and many fills.
TEST(WordSearchRules, TheWordNeverOccursTwiceOnABoard) {
    for (const std::string& dir : {test::shippedContent(), test::fixture("wordsearch")})
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            Model m(dir, seed);
            // Stops here if the bank did not load, since the counts below would mean nothing.
            ASSERT_TRUE(m.content.ok) << dir;
            for (int level = 0; level < m.rules.levelCount(); ++level) {
                m.rules.open(level);
                // Exactly 1 covers both faults: 0 would mean that the authored word was damaged, 2
                // or more that the fillers spelled it again.
                EXPECT_EQ(wordsOnBoard(m.rules), 1)
                    << dir << " level " << level << " (" << m.rules.current()->word << ") seed " << seed;
            }
        }
}

TEST(WordSearchRules, OccurrencesCountRunsInEightDirectionsEitherWay) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::u32string word;
        int count;
    } cases[] = {
        {"along a row", {"LUZ", "...", "..."}, U"LUZ", 1},
        {"backwards up a column", {"Z..", "U..", "L.."}, U"LUZ", 1},
        {"down a diagonal", {"L..", ".U.", "..Z"}, U"LUZ", 1},
        {"up the other diagonal, backwards", {"..L", ".U.", "Z.."}, U"LUZ", 1},
        {"two at once", {"LUZ", "U..", "Z.."}, U"LUZ", 2},
        {"a palindrome once a run", {"ANA", "...", "..."}, U"ANA", 1},
        {"not cut across a row end", {"..L", "UZ.", "..."}, U"LUZ", 0},
        {"one letter, once a cell", {"A.A", "...", "..."}, U"A", 2},
    };
    for (const Case& c : cases) {
        // A 3 x 3 board with a dot for an empty cell. It keeps the same contract as the reader in
        // wordsOnBoard: 0 for an empty cell and for one outside.
        auto at = [&](int r, int col) -> char32_t {
            if (r < 0 || col < 0 || r >= 3 || col >= 3) return 0;
            char ch = c.rows[std::size_t(r)][std::size_t(col)];
            return ch == '.' ? 0 : char32_t(ch);
        };
        EXPECT_EQ(occurrences(3, 3, at, c.word), c.count) << c.what;
    }
}

TEST(WordSearchRules, TheSelectionGrowsOnlyAlongItsRowOrColumnByIndex) {
    struct Case {
        const char* what;
        // The first cell starts the selection; the rest arrive in this order, whether they are
        // kept or not.
        std::vector<int> touched;  // pressed first, then entered while held
        std::vector<int> kept;
        bool vertical;
    };
    // In this order: the direction carries over from one selection to the next.
    const Case cases[] = {
        {"along a row", {22, 23, 24}, {22, 23, 24}, false},
        {"down a column", {13, 20, 27}, {13, 20, 27}, true},
        {"a diagonal second cell is added and the column direction kept", {16, 24, 25, 31}, {16, 24, 31}, true},
        {"a row end and the next row's start are row neighbours", {6, 7, 8}, {6, 7, 8}, false},
        {"an off-line cell is ignored and the line goes on from the last cell", {16, 24, 32, 25}, {16, 24, 25}, false},
        {"a jump to a far cell is still the second cell", {0, 30, 31, 29}, {0, 30, 31}, false},
        {"going back up the column", {40, 33, 26, 19}, {40, 33, 26, 19}, true},
        {"re-entering a selected cell changes nothing", {22, 15, 22, 8}, {22, 15, 8}, true},
    };
    // One model serves all cases, so the order of the table matters. In the third case 16 to 24
    // sets no direction, so the column from the case before holds: 25 is refused and 31, which is
    // 24 + 7, is kept. In the fifth the row holds, and 25 is kept.
    Model m;
    m.rules.open(0);
    for (const Case& c : cases) {
        for (int i : c.touched) EXPECT_TRUE(m.rules.touch(i)) << c.what << ": every touch in play is taken";
        EXPECT_EQ(m.rules.selection(), c.kept) << c.what;
        std::string letters;
        for (int i : c.kept) letters += kBoard0[i];
        EXPECT_EQ(m.rules.digit(), letters) << c.what;
        EXPECT_EQ(m.rules.vertical(), c.vertical) << c.what;
        // Follows the last cell touched, not the last one kept: after 0, 30, 31, 29 it is 29,
        // although the selection ends at 31.
        EXPECT_EQ(m.rules.currentPoint(), c.touched.back()) << c.what;
        for (int i : c.kept) EXPECT_EQ(m.rules.state(i), CellState::Selected) << c.what << " " << i;
        // Each case keeps at least two cells and none spells TREVAS, so the release is a wrong
        // answer and not a missing one.
        EXPECT_EQ(m.rules.release(), Answer::Wrong) << c.what;
        // Clears the selection for the next case but leaves the direction as it was.
        m.rules.endWrong();
    }
}

TEST(WordSearchRules, AReleaseJudgesTheSelection) {
    struct Case {
        const char* what;
        std::vector<int> cells;
        Answer answer;
        Phase phase;
    } cases[] = {
        {"the word in reading order", {22, 23, 24, 25, 26, 27}, Answer::Right, Phase::Found},
        {"the word against its reading direction", {27, 26, 25, 24, 23, 22}, Answer::Wrong, Phase::Wrong},
        {"part of the word", {22, 23, 24}, Answer::Wrong, Phase::Wrong},
        {"a single cell: no answer", {22}, Answer::None, Phase::Playing},
        {"nothing selected: no answer", {}, Answer::None, Phase::Playing},
    };
    for (const Case& c : cases) {
        // A new model each time, because a found word would leave the board closed to the next
        // case.
        Model m;
        m.rules.open(0);
        m.touch(c.cells);
        EXPECT_EQ(m.rules.release(), c.answer) << c.what;
        EXPECT_EQ(m.rules.phase(), c.phase) << c.what;
        if (c.answer == Answer::None) {
            // A release without an answer still drops the selection, so the single pressed cell is
            // back at rest.
            for (int i = 0; i < 49; ++i) EXPECT_EQ(m.rules.state(i), CellState::Rest) << c.what << " " << i;
        }
        if (c.answer == Answer::Wrong) {
            for (int i : c.cells) EXPECT_EQ(m.rules.state(i), CellState::Wrong) << c.what;
            EXPECT_FALSE(m.rules.touch(0)) << c.what << ": the board takes nothing while a wrong word shows";
            // A second release while the wrong word shows is not judged again.
            EXPECT_EQ(m.rules.release(), Answer::None) << c.what;
            m.rules.endWrong();
            EXPECT_EQ(m.rules.phase(), Phase::Playing) << c.what;
            EXPECT_TRUE(m.rules.selection().empty()) << c.what;
        }
    }
}

// The level reached is saved the moment the word is found, before anything is shown of it.
TEST(WordSearchRules, AFoundWordSavesTheNextLevelAtOnceAndTheLastSavesNothingMore) {
    Model m;
    m.rules.open(1);
    m.touch({11, 18, 25});
    ASSERT_EQ(m.rules.release(), Answer::Right);
    // The saved level is already 2 while the board still shows level 1, so a player who leaves now
    // does not lose the find.
    EXPECT_EQ(m.prefs.getInt(kLevelKey), 2);
    EXPECT_EQ(m.rules.level(), 1) << "the board stays until its picture is over";
    for (int i : {11, 18, 25}) EXPECT_EQ(m.rules.state(i), CellState::Found);
    EXPECT_FALSE(m.rules.touch(11)) << "a found cell takes no touch";
    EXPECT_FALSE(m.rules.touch(0)) << "nor does the board while the find moves on";
    EXPECT_EQ(m.rules.release(), Answer::None) << "a release then is no second find";
    EXPECT_FALSE(m.rules.rebuild()) << "a rebuild would throw the find away";
    ASSERT_TRUE(m.rules.moveOn());
    EXPECT_EQ(m.rules.level(), 2);
    EXPECT_EQ(m.rules.phase(), Phase::Playing);
    EXPECT_EQ(m.rules.cellCount(), 64);
    // The bottom row of the 8 x 8 board starts at 7 * 8 = 56.
    m.touch({56, 57, 58});
    ASSERT_EQ(m.rules.release(), Answer::Right);
    EXPECT_EQ(m.prefs.getInt(kLevelKey), 2) << "no level after the last";
    // False tells the caller that there is no further level; the phase becomes AllFound and the
    // level is not rebuilt.
    EXPECT_FALSE(m.rules.moveOn());
    EXPECT_EQ(m.rules.phase(), Phase::AllFound);
    EXPECT_FALSE(m.rules.rebuild());
    EXPECT_FALSE(m.rules.touch(0));
}

TEST(WordSearchRules, ARebuildEndsAWrongWordAndGivesNewFillers) {
    Model m;
    m.rules.open(1);
    std::string before;
    for (int i = 0; i < 49; ++i) before += m.rules.letter(i);
    // Two neighbouring cells cannot spell a word of three letters, so this is wrong whatever the
    // fillers are.
    m.touch({24, 23});
    ASSERT_EQ(m.rules.release(), Answer::Wrong);
    ASSERT_TRUE(m.rules.rebuild());
    EXPECT_EQ(m.rules.phase(), Phase::Playing);
    EXPECT_TRUE(m.rules.selection().empty());
    std::string after;
    for (int i = 0; i < 49; ++i) after += m.rules.letter(i);
    // Only the fillers can differ, as the three authored cells are checked below. The seed is
    // fixed, so the outcome is the same on each run.
    EXPECT_NE(after, before);
    EXPECT_EQ(m.rules.letter(11) + m.rules.letter(18) + m.rules.letter(25), "PÃO");
}

// Boards whose fillers cannot all come from the word: a one-letter word, and a word whose two
// letters leave a cell no safe choice. The word still occurs once.
TEST(WordSearchRules, ACellNoLetterOfTheWordCanFillTakesALetterFromOutsideIt) {
    // With "A" any further A is a second find. With "AB" in the top row, the cell below the A
    // touches both letters: an A there reads AB with the B diagonally above, and a B reads AB with
    // the A above.
    for (const char* word : {"A", "AB"}) {
        WordSearchContent c;
        c.niveis.push_back({word, std::string("x ") + word, "ref", 49});
        LetterGrid g(7, std::vector<std::string>(7, ""));
        std::u32string w = eng::text::toU32(word);
        for (std::size_t k = 0; k < w.size(); ++k) g[0][k] = eng::text::toUtf8(w[k]);
        c.array2DBool.push_back(g);
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            eng::MemoryPrefs prefs;
            eng::Random random(seed);
            // Built straight from the structures without the loader, so its checks on the bank do
            // not apply to these levels.
            WordSearchRules r(c.niveis, c.array2DBool, prefs, random);
            r.open(0);
            EXPECT_EQ(wordsOnBoard(r), 1) << word << " seed " << seed;
            // Counts letters, not bytes: each cell must end up with exactly one, so leaving a
            // difficult cell blank would fail.
            for (int i = 0; i < 49; ++i) EXPECT_EQ(eng::text::length(r.letter(i)), 1u) << word << " " << i;
        }
    }
}

}  // namespace
