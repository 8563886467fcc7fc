#pragma once
// The player's own record, kept in the saves, as a plain model over the preference store: the
// statistics (quiz rounds, best prize, right answers, levels finished, helps, coins earned), the
// day's challenge and the streak of days in a row it was played, the how-to-play guides seen, the
// first-run welcome and the sound settings. No nodes here: the menu and the games call it, the
// calendar comes in from outside (a fake one in tests).
//
// Every value is read defensively: a missing key, a value of another type or one out of its
// range (a negative counter, a day before 1970) reads as missing. Nothing here writes a default
// over a value the store holds.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs.hpp"
#include "games/common/game_id.hpp"

namespace games::progress {

// --- calendar ---------------------------------------------------------------------------------

// A calendar day, counted from 1970-01-01 (day 0) in the proleptic Gregorian calendar.
using Day = int32_t;
Day civilDay(int year, int month, int day);
// "2027-01-02" for a day, and back; nothing for a text that is not a real date in that form.
std::string dayText(Day d);
std::optional<Day> parseDay(std::string_view text);

// Where the game learns the date. It is asked once at start and again at each midnight.
class Calendar {
public:
    virtual ~Calendar() = default;
    virtual Day today() const = 0;
    // Seconds from now to the next local midnight (at least a little above 0).
    virtual double secondsToMidnight() const = 0;
};
// The device's local date.
class LocalCalendar : public Calendar {
public:
    Day today() const override;
    double secondsToMidnight() const override;
};
// A date that changes only when told: headless runs and tests.
class FixedCalendar : public Calendar {
public:
    explicit FixedCalendar(Day d, double toMidnight = 12 * 3600) : day(d), toMidnight(toMidnight) {}
    Day today() const override { return day; }
    double secondsToMidnight() const override { return toMidnight; }
    Day day;
    double toMidnight;
};

// --- saved keys -------------------------------------------------------------------------------

namespace key {
inline constexpr const char* welcome = "BoasVindas";            // flag: the first-run coins were given
inline constexpr const char* quizRounds = "EstatQuizRodadas";    // counter
inline constexpr const char* quizBest = "EstatQuizMelhorPremio"; // highest
inline constexpr const char* quizRight = "EstatQuizAcertos";     // counter: questions answered right
inline constexpr const char* quizAnswered = "EstatQuizRespondidas";  // counter: questions answered
inline constexpr const char* quizMillion = "EstatQuizMilhao";    // counter: rounds that won 1 MILHÃO
inline constexpr const char* helps = "EstatAjudas";              // counter
inline constexpr const char* coinsEarned = "EstatMoedasGanhas";  // counter
inline constexpr const char* bestStreak = "EstatMelhorSequencia";  // highest
inline constexpr const char* streak = "Sequencia";               // with streakDay: the latest day wins
inline constexpr const char* streakDay = "SequenciaDia";         // the last day the challenge was played
inline constexpr const char* musicOff = "MudoMusica";            // setting
inline constexpr const char* effectsOff = "MudoEfeitos";         // setting
std::string levelsFinished(GameId g);   // counter "EstatNiveis" + scene name
std::string gameFinished(GameId g);     // flag "Zerado" + scene name: the last level was finished
std::string guideSeen(GameId g);        // flag "ComoJogar" + scene name
}  // namespace key

// How a key's value from two copies of the game on one store comes together.
enum class Merge {
    Added,     // a counter: the other copy's value plus what this copy added since it read
    United,    // a flag: set when either copy set it
    Highest,   // a record: the higher
    Latest,    // the streak pair: the copy whose last played day is later wins, on a tie the longer
};
// The rule of one of the keys above, or nothing for a key this model does not keep.
std::optional<Merge> mergeRule(const std::string& key);

// Pure merges of one value. `base` is what this copy read from the store, `mine` what it holds
// now, `theirs` what the store holds now (missing: nullopt, read as 0).
int32_t mergeCounter(std::optional<int32_t> base, std::optional<int32_t> mine, std::optional<int32_t> theirs);
int32_t mergeFlag(std::optional<int32_t> mine, std::optional<int32_t> theirs);
int32_t mergeHighest(std::optional<int32_t> mine, std::optional<int32_t> theirs);
struct Streak {
    std::optional<Day> day;   // the last day the challenge was played
    int32_t count = 0;        // days in a row up to it
    bool operator==(const Streak&) const = default;
};
// The later last day wins, on a tie the longer; a streak that began the day after the other's
// last day carries it on (a copy that played without seeing the other's days).
Streak mergeStreak(const Streak& mine, const Streak& theirs);
// One key by its rule (Latest keys are merged as a pair with mergeStreak; here the later value
// of the two stands).
int32_t mergeValue(Merge rule, std::optional<int32_t> base, std::optional<int32_t> mine,
                   std::optional<int32_t> theirs);

// Keys that "Apagar progresso" clears: opened levels, solved words, coins, statistics, the
// streak, the ranking. Settings, the guides seen and the welcome flag stay.
bool isProgressKey(const std::string& key);

// --- the day's challenge ----------------------------------------------------------------------

// The coins the day's challenge pays, once a day.
inline constexpr int32_t kChallengeBonus = 50;

struct Challenge {
    GameId game = GameId::Crossword;
    int level = 0;   // zero-based
    Day day = 0;
    bool operator==(const Challenge&) const = default;
};
// The games a challenge is drawn from: those played level by level that pay coins.
inline constexpr std::array<GameId, 3> kChallengeGames{GameId::Crossword, GameId::Verse, GameId::Columns};
// The challenge of day `d`: the game turns with the day, the level is drawn from the date, the
// same for every player; a level not open yet gives way to the nearest open one below it. Games
// that cannot be played (`playable`) or have no levels are left out; nothing when none is left.
std::optional<Challenge> challengeOf(Day d, const PerGame<int>& levelCounts, const PerGame<bool>& playable,
                                     const std::function<bool(GameId, int)>& isOpen);

// --- the record -------------------------------------------------------------------------------

struct Stats {
    int32_t quizRounds = 0, quizBest = 0, quizRight = 0, quizAnswered = 0, quizMillion = 0;
    PerGame<int32_t> levels;   // levels finished in each game
    int32_t helps = 0, coinsEarned = 0, bestStreak = 0;
    // Right answers in whole per cent (rounded), or nothing before the first answer.
    std::optional<int> rightPercent() const;
};

// The record over one store. Every call reads and writes the store at once.
class Progress {
public:
    explicit Progress(eng::Prefs& prefs) : prefs_(prefs) {}

    Stats stats() const;
    // A level of `game` was finished; `levelCount` levels in all (finishing the last marks the
    // game finished).
    void levelFinished(GameId game, int level, int levelCount);
    void helpUsed();
    // A quiz round ended with `prize`, `right` questions answered right and `wrong` answered
    // wrong (a time-out counts as wrong; skipped questions are not answered).
    void quizRound(int32_t prize, int right, int wrong);
    void coinsEarned(int32_t amount);

    bool gameFinished(GameId game) const;
    // The highest level index open in a game played level by level (0 when only the first is).
    int highestOpen(GameId game, int levelCount) const;
    bool levelOpen(GameId game, int level) const;

    Streak streak() const;
    // The streak as the player sees it on `today`: it lives while the last played day is today
    // or yesterday; a day skipped or a clock set back before it shows 0.
    int shownStreak(Day today) const;
    bool challengeDone(Day d) const;
    // The challenge of day `d` was finished: false when that day was counted already. Otherwise
    // the streak grows when the day before was the last played, else starts again at 1, and the
    // best streak follows.
    bool completeChallenge(Day d);

    bool guideSeen(GameId game) const;
    void markGuideSeen(GameId game);
    // The first-run welcome is due: no flag, and no balance saved (an older save is never
    // topped up).
    bool welcomeDue() const;
    void markWelcomed();

    // Sound settings: "Mudo" is the old single switch, read when the two new ones are missing.
    bool musicOff() const;
    bool effectsOff() const;
    void setSound(bool musicOff, bool effectsOff);

    // Clears every progress key (isProgressKey); settings stay.
    void erase();

private:
    std::optional<int32_t> counter(const std::string& k) const;
    int32_t count(const std::string& k) const { return counter(k).value_or(0); }
    void add(const std::string& k, int64_t amount);
    eng::Prefs& prefs_;
};

}  // namespace games::progress
