// The letter-columns rules without a scene: the board a level gives, the word check and what a
// found word wins (saved at once), the hint, and moving on.
#include <gtest/gtest.h>

#include <set>

#include "games/columns/columns_rules.hpp"

namespace {

using namespace games::columns;

// The words have 3, 4 and 3 letters and the levels 3, 3 and 4 boxes, so mixing up columns and
// boxes shows on levels 1 and 2. Level 2 is the last one, where a win saves no key and pays no
// bonus.
std::vector<Level> bank() {
    return {{"PÃO", "Um.", "um alimento", 3}, {"ARCA", "Dois.", "um barco", 3}, {"LUZ", "Três.", "uma obra", 4}};
}

// The rules are constructed from prefs and random, and members are initialised in declaration
// order, so both must stay declared above rules. The tests read what a win saves back through
// prefs.
struct Model {
    explicit Model(std::vector<Level> levels = bank(), uint64_t seed = 1) : random(seed), rules(std::move(levels), prefs, random) {}
    eng::MemoryPrefs prefs;
    eng::Random random;
    ColumnsRules rules;
    // Every column brought to its right box.
    void solve() {
        for (int q = 0; q < rules.columns(); ++q) rules.setCentre(q, rules.right(q));
    }
};

TEST(ColumnsRules, ColumnZeroNeverStartsOnItsRightBoxSoNoBoardStartsSolved) {
    for (int boxes : {2, 3, 5})
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            Model m({{"LUZ", "x", "", boxes}}, seed);
            m.rules.build(0);
            EXPECT_NE(m.rules.startBoxes()[0], m.rules.right(0)) << boxes << " boxes, seed " << seed;
            if (boxes == 2) {
                EXPECT_EQ(m.rules.startBoxes()[0], 1 - m.rules.right(0)) << "the other box";
            }
            EXPECT_EQ(m.rules.centreBoxes(), m.rules.startBoxes());
            // One column off its right box is enough to make the two lists differ, so column 0
            // alone keeps the board unsolved, wherever the other columns start.
            EXPECT_NE(m.rules.centreBoxes(), m.rules.rightBoxes());
        }
}

// A found word wins its level at once: the next level's key, and the bonus to pay now.
TEST(ColumnsRules, TheWordCheckDecidesAndSavesTheWinAtOnce) {
    struct Case {
        const char* what;
        int level;
        bool ready, solved;
        bool found;
        const char* key;   // written by the check, or null
        int32_t bonus;
    } cases[] = {
        {"a solved board in its first second", 0, false, true, false, nullptr, 0},
        {"an unsolved board", 0, true, false, false, nullptr, 0},
        {"a solved board: the next level opens", 0, true, true, true, "TypeShift1", 15},
        {"the middle level", 1, true, true, true, "TypeShift2", 15},
        {"the last level: no key, no bonus", 2, true, true, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        Model m;
        m.rules.build(c.level);
        if (c.ready) m.rules.ready();
        if (c.solved) m.solve();
        const Win w = m.rules.check();
        EXPECT_EQ(w.found, c.found) << c.what;
        EXPECT_EQ(w.bonus, c.bonus) << c.what;
        EXPECT_EQ(m.prefs.values().size(), c.key ? 1u : 0u) << c.what;
        if (c.key) {
            // The key's number and its value both name the level that opens: winning level 0
            // writes 1 under TypeShift1, and w.opened is 1 too.
            EXPECT_EQ(m.prefs.getInt(c.key), c.level + 1) << c.what;
            EXPECT_EQ(w.opened, c.level + 1) << c.what;
        }
        EXPECT_EQ(m.rules.phase(), c.found ? Phase::Found : c.ready ? Phase::Playing : Phase::Building) << c.what;
        if (!c.found) continue;
        // Found once: a later check, a drag or a hint changes nothing.
        EXPECT_FALSE(m.rules.check().found) << c.what;
        // Picks a box that exists but is wrong: with 3 boxes and right box 2, (2 + 1) % 3 gives 0.
        // The column must stay where it was, because the phase is already Found.
        m.rules.setCentre(0, (m.rules.right(0) + 1) % m.rules.boxes());
        EXPECT_EQ(m.rules.centre(0), m.rules.right(0)) << c.what;
        EXPECT_EQ(m.rules.hint(100).answer, HintAnswer::Ignored) << c.what;
    }
}

TEST(ColumnsRules, MovingOnOnlyFromThePanelBuildsTheNextLevelOrEnds) {
    Model m;
    m.rules.build(1);
    m.rules.ready();
    m.solve();
    ASSERT_TRUE(m.rules.check().found);
    EXPECT_FALSE(m.rules.moveOn()) << "not before the panel opens";
    EXPECT_EQ(m.rules.level(), 1);
    m.rules.showPassed();
    ASSERT_TRUE(m.rules.moveOn());
    EXPECT_EQ(m.rules.level(), 2);
    EXPECT_EQ(m.rules.phase(), Phase::Building);
    EXPECT_EQ(m.rules.columns(), 3);
    EXPECT_EQ(m.rules.boxes(), 4);
    EXPECT_FALSE(m.rules.moveOn()) << "once";
    m.rules.ready();
    m.solve();
    m.rules.check();
    m.rules.showPassed();
    // False means something else here than in the two refusals above: level 2 is the last, so the
    // call does take effect and the phase becomes AllDone.
    EXPECT_FALSE(m.rules.moveOn());
    EXPECT_EQ(m.rules.phase(), Phase::AllDone);
    EXPECT_EQ(m.prefs.values().size(), 1u) << "only TypeShift2, from the level before the last";
}

TEST(ColumnsRules, HintsFollowTheHintOrderAndTheCoinTestComesFirst) {
    Model m;
    m.rules.build(1);   // ARCA: four columns
    EXPECT_EQ(m.rules.hint(100).answer, HintAnswer::Ignored) << "not in the first second";
    m.rules.ready();
    // 4 coins are too few and the 5 passed in the loop are enough, so 5 is the least a hint needs.
    EXPECT_EQ(m.rules.hint(4).answer, HintAnswer::NoCoins);
    const std::vector<int> order = m.rules.hintOrder();
    // Four different entries also prove that order[0] to order[3] exist. The loop indexes them,
    // hence ASSERT, which ends the test, rather than EXPECT.
    ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 4u);
    for (int j = 0; j < 4; ++j) {
        const games::columns::Hint h = m.rules.hint(5);
        EXPECT_EQ(h.answer, HintAnswer::Given);
        EXPECT_EQ(h.column, order[std::size_t(j)]);
        EXPECT_TRUE(m.rules.hinted(h.column));
        EXPECT_EQ(m.rules.hintsUsed(), j + 1);
    }
    EXPECT_EQ(m.rules.hint(100).answer, HintAnswer::NoneLeft);
    EXPECT_EQ(m.rules.hint(4).answer, HintAnswer::NoCoins) << "with too few coins that is what is said";
}

TEST(ColumnsRules, ALevelOutsideTheBankPlaysLevelZeroAndAnEmptyBankNothing) {
    // 3 is one past the last index and -1 lies below the first; build returns the level it really
    // used.
    for (int level : {3, -1}) {
        Model m;
        std::string note;
        EXPECT_EQ(m.rules.build(level, &note), 0);
        EXPECT_EQ(note, "level index " + std::to_string(level) + " is outside the bank of 3 levels; playing level 0");
        EXPECT_EQ(m.rules.current()->palavra, "PÃO");
    }
    // The braces matter: with std::vector<Level>() this line would declare a function, and with no
    // argument the model would get the three-level bank.
    Model empty(std::vector<Level>{});
    std::string note;
    empty.rules.build(0, &note);
    EXPECT_EQ(empty.rules.phase(), Phase::NoBoard);
    EXPECT_EQ(note, "the level bank is empty; no board to build");
    EXPECT_EQ(empty.rules.check().found, false);
}

}  // namespace
