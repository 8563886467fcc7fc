// How a copy's write comes together with what another copy wrote meanwhile, key by key.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs.hpp"
#include "games/state/saved_state.hpp"

namespace {

// A copy that read `base`, then changed `key` to `mine`, writing over a file that holds `stored`.
eng::PrefValues writeOver(const eng::PrefValues& base, const std::string& key, const eng::PrefValue& mine,
                          const eng::PrefValues& stored) {
    // Deriving from MemoryPrefs lets the constructor hand `base` to takeFirst, so the copy starts
    // from values it has read rather than from changes of its own.
    struct Copy : eng::MemoryPrefs {
        explicit Copy(const eng::PrefValues& read) { takeFirst(read); }
    } copy(base);
    // The merge rules go in before anything is changed or merged, so that merged() has each key's
    // rule at hand.
    games::registerSavedMerges(copy);
    copy.apply(key, mine);
    return copy.merged(stored).file;
}

TEST(SavedState, EachKeyMergesByItsRule) {
    // Coins and counters add this copy's change to the stored value: 130 - 100 = 30 and 115 + 30 =
    // 145, or 10 - 20 = -10 and 50 - 10 = 40. The word search keeps the larger level, and the quiz
    // puts the stored entry before this copy's.
    const struct {
        const char* what;
        eng::PrefValues base;
        std::string key;
        eng::PrefValue mine;
        eng::PrefValues stored;
        eng::PrefValue want;
    } cases[] = {
        {"coins: both copies' earnings", {{"Moedas", 100}}, "Moedas", 130, {{"Moedas", 115}}, 145},
        {"coins: a price paid here and a bonus there", {{"Moedas", 20}}, "Moedas", 10, {{"Moedas", 50}}, 40},
        {"word search: the copy further on", {{"WordSearch", 3}}, "WordSearch", 4, {{"WordSearch", 8}}, 8},
        {"word search: this copy further on", {{"WordSearch", 3}}, "WordSearch", 9, {{"WordSearch", 5}}, 9},
        {"quiz: the questions both copies showed", {}, "QuizVistas", std::string("0000000200"),
         {{"QuizVistas", std::string("0000000100")}}, std::string("00000001000000000200")},
        {"record: a counter added to", {{"EstatAjudas", 2}}, "EstatAjudas", 3, {{"EstatAjudas", 6}}, 7},
        {"mute: the last press", {{"Mudo", 0}}, "Mudo", 1, {{"Mudo", 0}}, 1},
    };
    for (const auto& c : cases) {
        eng::PrefValues file = writeOver(c.base, c.key, c.mine, c.stored);
        // A key lost in the merge must stop the test here, because at() on the next line would
        // throw.
        ASSERT_TRUE(file.count(c.key)) << c.what;
        EXPECT_EQ(file.at(c.key), c.want) << c.what;
    }
}

}  // namespace
