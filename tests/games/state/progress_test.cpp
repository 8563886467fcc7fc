// The player's record as a plain model over a store in memory: dates, the day's challenge, the
// streak, the statistics, the merges of two copies, damaged values and the erase.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/prefs.hpp"
#include "games/state/progress.hpp"

namespace {

using namespace games;
using namespace games::progress;

const Day kDay = civilDay(2027, 3, 10);

TEST(ProgressDates, DaysReadAndWriteAsIsoDates) {
    EXPECT_EQ(civilDay(1970, 1, 1), 0);
    EXPECT_EQ(dayText(civilDay(2024, 2, 29)), "2024-02-29");
    EXPECT_EQ(civilDay(2027, 3, 1) - civilDay(2027, 2, 28), 1);
    EXPECT_EQ(parseDay("2027-01-02"), civilDay(2027, 1, 2));
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-02", "27-01-02", "2027-01-02x", "", "abcd-ef-gh",
                            "1969-12-31", "2027-00-10", "2027-04-31"})
        EXPECT_FALSE(parseDay(bad).has_value()) << bad;
}

// Levels 0..open of every game open, the rest locked.
struct Open {
    PerGame<int> upTo{{0, 0, 0, 0, 0}};
    bool operator()(GameId g, int level) const { return level <= upTo[g]; }
};

const PerGame<int> kCounts{{82, 35, 1, 90, 57}};
const PerGame<bool> kAll{{true, true, true, true, true}};

TEST(DailyChallenge, StableWithinADayVariedAcrossDaysAndOnlyOpenLevels) {
    Open open;
    open.upTo[GameId::Crossword] = 34;   // every crossword level open
    open.upTo[GameId::Verse] = 9;
    open.upTo[GameId::Columns] = 0;      // only the first
    std::set<std::pair<int, int>> seen;
    std::optional<Challenge> yesterday;
    for (Day d = kDay; d < kDay + 90; ++d) {
        std::optional<Challenge> c = challengeOf(d, kCounts, kAll, open);
        ASSERT_TRUE(c) << dayText(d);
        EXPECT_EQ(c, challengeOf(d, kCounts, kAll, open)) << "stable on " << dayText(d);
        EXPECT_EQ(c->day, d);
        EXPECT_NE(c->game, GameId::Quiz);
        EXPECT_NE(c->game, GameId::WordSearch);
        EXPECT_TRUE(open(c->game, c->level)) << dayText(d) << ": a level not open yet";
        EXPECT_LT(c->level, kCounts[c->game]);
        if (yesterday) {
            EXPECT_FALSE(c->game == yesterday->game && c->level == yesterday->level) << dayText(d);
        }
        yesterday = c;
        seen.insert({int(c->game), c->level});
    }
    // Thirty crossword days over 35 levels: most of them are different.
    int crosswordLevels = 0;
    for (auto& [g, l] : seen) crosswordLevels += g == int(GameId::Crossword);
    EXPECT_GE(crosswordLevels, 15);
    // Columns shows only its first level while nothing else is open.
    for (auto& [g, l] : seen) {
        if (g == int(GameId::Columns)) {
            EXPECT_EQ(l, 0);
        }
    }
}

TEST(DailyChallenge, ALockedLevelGivesWayToTheNearestOpenOneBelow) {
    Open none;   // only first levels
    Open more;
    for (GameId g : kChallengeGames) more.upTo[g] = 1000;
    for (Day d = kDay; d < kDay + 30; ++d) {
        Challenge all = *challengeOf(d, kCounts, kAll, more);
        Challenge first = *challengeOf(d, kCounts, kAll, none);
        EXPECT_EQ(first.game, all.game) << "every player has the same game on " << dayText(d);
        EXPECT_EQ(first.level, 0);
        Open some = none;
        some.upTo[all.game] = all.level / 2;
        EXPECT_EQ(challengeOf(d, kCounts, kAll, some)->level, all.level / 2);
    }
}

TEST(DailyChallenge, GamesThatCannotBePlayedAreLeftOut) {
    PerGame<bool> onlyVerse{{false, false, true, true, true}};
    for (Day d = kDay; d < kDay + 10; ++d) EXPECT_EQ(challengeOf(d, kCounts, onlyVerse, Open{})->game, GameId::Verse);
    PerGame<bool> none{{false, false, true, false, true}};
    EXPECT_FALSE(challengeOf(kDay, kCounts, none, Open{}));
    // A negative day (a clock before 1970) still picks a game.
    EXPECT_TRUE(challengeOf(-5, kCounts, kAll, Open{}));
}

// The streak over a run of days the challenge was finished on, and the days it is looked at.
TEST(Streak, DaysPlayedSkippedAndAClockSetBack) {
    struct Case {
        const char* what;
        std::vector<int> played;   // days after kDay the challenge was finished, in order
        int lookedAt;              // the day the streak is looked at
        int shown, best;
    };
    const Case cases[] = {
        {"nothing played", {}, 0, 0, 0},
        {"one day", {0}, 0, 1, 1},
        {"three days in a row", {0, 1, 2}, 2, 3, 3},
        {"seen the next morning, not played yet", {0, 1, 2}, 3, 3, 3},
        {"a day skipped breaks it", {0, 1, 2}, 4, 0, 3},
        {"playing after a skipped day starts again", {0, 1, 2, 4}, 4, 1, 3},
        {"the same day twice counts once", {0, 0, 1}, 1, 2, 2},
        {"a clock set back shows no streak", {0, 1}, -3, 0, 2},
        {"a clock set back starts again when played", {0, 1, -3}, -3, 1, 2},
        {"and the clock set right again", {0, 1, -3, 2}, 2, 1, 2},
    };
    for (const Case& c : cases) {
        eng::MemoryPrefs prefs;
        Progress p(prefs);
        for (int d : c.played) p.completeChallenge(kDay + d);
        EXPECT_EQ(p.shownStreak(kDay + c.lookedAt), c.shown) << c.what;
        EXPECT_EQ(p.stats().bestStreak, c.best) << c.what;
    }
}

TEST(Streak, EachDayIsCountedOnceAndTheBonusIsOwedOnce) {
    eng::MemoryPrefs prefs;
    Progress p(prefs);
    EXPECT_FALSE(p.challengeDone(kDay));
    EXPECT_TRUE(p.completeChallenge(kDay));
    EXPECT_FALSE(p.completeChallenge(kDay));
    EXPECT_TRUE(p.challengeDone(kDay));
    EXPECT_FALSE(p.challengeDone(kDay + 1));
    EXPECT_EQ(prefs.getInt(key::streakDay), kDay);
    EXPECT_EQ(prefs.getInt(key::streak), 1);
}

TEST(Stats, ScriptedRoundsLevelsHelpsAndCoins) {
    eng::MemoryPrefs prefs;
    Progress p(prefs);
    EXPECT_FALSE(p.stats().rightPercent());
    p.quizRound(0, 0, 1);             // wrong at the first question
    p.quizRound(5000, 4, 0);          // stopped after four right
    p.quizRound(1000000, 15, 0);      // all fifteen
    p.quizRound(1000, 2, 1);          // wrong at the third
    Stats s = p.stats();
    EXPECT_EQ(s.quizRounds, 4);
    EXPECT_EQ(s.quizBest, 1000000);
    EXPECT_EQ(s.quizRight, 21);
    EXPECT_EQ(s.quizAnswered, 23);
    EXPECT_EQ(s.rightPercent(), 91);  // 21 of 23
    EXPECT_EQ(s.quizMillion, 1);
    p.levelFinished(GameId::Crossword, 0, 3);
    p.levelFinished(GameId::Crossword, 1, 3);
    EXPECT_FALSE(p.gameFinished(GameId::Crossword));
    p.levelFinished(GameId::Crossword, 2, 3);
    EXPECT_TRUE(p.gameFinished(GameId::Crossword));
    p.levelFinished(GameId::WordSearch, 0, 57);
    p.helpUsed();
    p.helpUsed();
    p.coinsEarned(30);
    p.coinsEarned(-10);               // a payment is not earned
    p.coinsEarned(15);
    s = p.stats();
    EXPECT_EQ(s.levels[GameId::Crossword], 3);
    EXPECT_EQ(s.levels[GameId::WordSearch], 1);
    EXPECT_EQ(s.levels[GameId::Verse], 0);
    EXPECT_EQ(s.helps, 2);
    EXPECT_EQ(s.coinsEarned, 45);
}

TEST(Stats, DamagedValuesReadAsMissingAndAreNeverOverwrittenByDefaults) {
    eng::MemoryPrefs prefs;
    prefs.set(key::quizRounds, std::string("lots"));   // wrong type
    prefs.set(key::helps, int32_t(-4));                // out of range
    prefs.set(key::coinsEarned, 2.5f);
    prefs.set(key::streakDay, int32_t(99999999));      // past the year 9999
    prefs.set(key::streak, int32_t(4));
    prefs.set(key::quizBest, int32_t(300000));
    Progress p(prefs);
    Stats s = p.stats();
    EXPECT_EQ(s.quizRounds, 0);
    EXPECT_EQ(s.helps, 0);
    EXPECT_EQ(s.coinsEarned, 0);
    EXPECT_EQ(s.quizBest, 300000);
    EXPECT_EQ(p.shownStreak(kDay), 0);
    EXPECT_FALSE(p.streak().day);
    // Reading wrote nothing; a smaller prize leaves the record alone.
    EXPECT_EQ(prefs.getString(key::quizRounds), "lots");
    p.quizRound(1000, 1, 0);
    EXPECT_EQ(prefs.getInt(key::quizBest), 300000);
    EXPECT_EQ(prefs.getInt(key::quizRounds), 1);
}

TEST(SoundSettings, TheOldSingleSwitchHoldsUntilTheNewOnesAreSet) {
    eng::MemoryPrefs prefs;
    Progress p(prefs);
    EXPECT_FALSE(p.musicOff());
    EXPECT_FALSE(p.effectsOff());
    prefs.set("Mudo", int32_t(1));   // an old save, all muted
    EXPECT_TRUE(p.musicOff());
    EXPECT_TRUE(p.effectsOff());
    p.setSound(false, true);         // music back on, effects still off
    EXPECT_FALSE(p.musicOff());
    EXPECT_TRUE(p.effectsOff());
    EXPECT_EQ(prefs.getInt("Mudo"), 0);
    p.setSound(true, true);
    EXPECT_EQ(prefs.getInt("Mudo"), 1);
}

TEST(Welcome, DueOnlyOnAFreshStore) {
    eng::MemoryPrefs fresh;
    EXPECT_TRUE(Progress(fresh).welcomeDue());
    Progress(fresh).markWelcomed();
    EXPECT_FALSE(Progress(fresh).welcomeDue());
    eng::MemoryPrefs old;   // a save from before the welcome, its coins spent
    old.set("Moedas", int32_t(0));
    EXPECT_FALSE(Progress(old).welcomeDue());
}

TEST(Erase, ClearsLevelsCoinsStatisticsAndRankingButNotTheSettings) {
    eng::MemoryPrefs prefs;
    const std::map<std::string, eng::PrefValue> progress = {
        {"Moedas", int32_t(120)}, {"TypeShift3", int32_t(3)}, {"Crossword12", int32_t(12)},
        {"NivelComplete4", int32_t(4)}, {"WordSearch", int32_t(7)}, {"Level 2 Palavra 1", int32_t(1)},
        {"NomeRank0", std::string("ANA")}, {"ScoreRank0", 5000.f}, {key::quizRounds, int32_t(3)},
        {key::quizBest, int32_t(5000)}, {key::helps, int32_t(2)}, {key::streak, int32_t(2)},
        {key::streakDay, int32_t(kDay)}, {key::bestStreak, int32_t(2)}, {key::levelsFinished(GameId::Verse), int32_t(4)},
        {key::gameFinished(GameId::Crossword), int32_t(1)}, {key::coinsEarned, int32_t(300)},
    };
    const std::map<std::string, eng::PrefValue> settings = {
        {"Mudo", int32_t(1)}, {key::musicOff, int32_t(1)}, {key::effectsOff, int32_t(0)},
        {key::welcome, int32_t(1)}, {key::guideSeen(GameId::Quiz), int32_t(1)}, {"TextoGrande", int32_t(1)},
    };
    for (auto& [k, v] : progress) prefs.apply(k, v);
    for (auto& [k, v] : settings) prefs.apply(k, v);
    Progress(prefs).erase();
    for (auto& [k, v] : progress) EXPECT_FALSE(prefs.has(k)) << k;
    EXPECT_EQ(prefs.values(), settings);
}

TEST(Merge, CountersAddFlagsUniteRecordsAndStreaksKeepTheBest) {
    // A counter: this copy read 5 and holds 8 (3 added); the store holds 10 from another copy.
    EXPECT_EQ(mergeCounter(5, 8, 10), 13);
    EXPECT_EQ(mergeCounter(std::nullopt, 2, std::nullopt), 2);
    EXPECT_EQ(mergeCounter(5, 5, 10), 10);
    EXPECT_EQ(mergeCounter(5, 0, 10), 10);   // never takes away what the other added
    EXPECT_EQ(mergeCounter(0, 2147483600, 1000), 2147483647);
    EXPECT_EQ(mergeFlag(std::nullopt, 1), 1);
    EXPECT_EQ(mergeFlag(0, std::nullopt), 0);
    EXPECT_EQ(mergeFlag(1, 0), 1);
    EXPECT_EQ(mergeHighest(300000, 5000), 300000);
    EXPECT_EQ(mergeHighest(std::nullopt, 7), 7);
    const Streak none{}, day1{kDay, 3}, day2{kDay + 1, 1}, day1long{kDay, 5};
    const Streak far{kDay + 3, 1};
    EXPECT_EQ(mergeStreak(day1, far), far);
    EXPECT_EQ(mergeStreak(far, day1), far);
    EXPECT_EQ(mergeStreak(day1, day2), (Streak{kDay + 1, 4}));
    EXPECT_EQ(mergeStreak(day2, day1), (Streak{kDay + 1, 4}));
    EXPECT_EQ(mergeStreak(day1, day1long), day1long);
    EXPECT_EQ(mergeStreak(none, day1), day1);
    EXPECT_EQ(mergeStreak(day1, none), day1);
    // A copy that began a streak the day after the other's: it goes on from there.
    EXPECT_EQ(mergeStreak(Streak{kDay + 2, 2}, day1), (Streak{kDay + 2, 5}));
    EXPECT_EQ(mergeStreak(Streak{kDay + 1, 4}, day1), (Streak{kDay + 1, 4}));   // already counted it
    // Every key this model keeps has a rule; others have none.
    EXPECT_EQ(mergeRule(key::quizRounds), Merge::Added);
    EXPECT_EQ(mergeRule(key::levelsFinished(GameId::Columns)), Merge::Added);
    EXPECT_EQ(mergeRule(key::guideSeen(GameId::WordSearch)), Merge::United);
    EXPECT_EQ(mergeRule(key::gameFinished(GameId::Verse)), Merge::United);
    EXPECT_EQ(mergeRule(key::welcome), Merge::United);
    EXPECT_EQ(mergeRule(key::quizBest), Merge::Highest);
    EXPECT_EQ(mergeRule(key::streakDay), Merge::Latest);
    EXPECT_FALSE(mergeRule("Moedas"));
    EXPECT_FALSE(mergeRule("EstatNiveisNowhere"));
    EXPECT_EQ(mergeValue(Merge::Added, 1, 2, 5), 6);
    EXPECT_EQ(mergeValue(Merge::United, std::nullopt, 0, 1), 1);
}

}  // namespace
