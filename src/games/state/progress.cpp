/*
 * Turns what the player does into saved numbers and reads them back, along with the date
 * arithmetic and merge rules those numbers need. Progress holds nothing but a reference to the
 * store: counters are read through counter(), which takes a damaged value as missing, and grow
 * through add(), which stops at the 32-bit maximum. The merge functions are pure and work on
 * values handed to them. The streak is two keys that mean something only together, so streak()
 * reads them as a pair and mergeStreak joins them as one.
 */
#include "progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace games::progress {

// --- calendar ---------------------------------------------------------------------------------

namespace {
constexpr Day kLastDay = 2932896;   // 9999-12-31: a later day is a damaged value

// Days from 1970-01-01 to a civil date, and back (the usual era arithmetic).
Day daysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the shifted year, so the month formula needs no leap case.
    y -= m <= 2;
    // Division rounds towards zero, so negative years are shifted first: year -1 gives -400 / 400
    // = era -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969: era 4, year 369 of it, day 306 of that year, so doe
    // is 135080 and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(Day z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // The leap days are taken out before dividing by 365; otherwise the last day of a leap year
    // would spill into the next year.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, which the next line
    // moves on to the following calendar year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
#ifdef _WIN32
    // Both variants fill the caller's struct instead of a shared static one; their arguments come
    // in opposite order.
    localtime_s(&t, &now);
#else
    localtime_r(&now, &t);
#endif
    return t;
}
}  // namespace

Day civilDay(int year, int month, int day) { return daysFromCivil(year, month, day); }

std::string dayText(Day d) {
    int y, m, dd;
    civilFromDays(d, y, m, dd);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
    return buf;
}

std::optional<Day> parseDay(std::string_view t) {
    // The length test comes first, so the fixed positions read below exist. Four digits for the
    // year also keep the result within kLastDay.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto digits = [&](std::size_t from, std::size_t n, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, m, d;
    if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d) || y < 1970 || m < 1 || m > 12 || d < 1) return std::nullopt;
    // The arithmetic accepts an impossible day and rolls it over: 2027-02-30 becomes 2027-03-02,
    // whose text no longer equals the input.
    Day day = civilDay(y, m, d);
    if (dayText(day) != t) return std::nullopt;   // 2027-02-30 and the like
    return day;
}

Day LocalCalendar::today() const {
    std::tm t = localNow();
    return civilDay(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

double LocalCalendar::secondsToMidnight() const {
    std::tm t = localNow();
    // At 23:59:59 this is 86399 and the result 2; at a leap second (tm_sec 60) it is 86400 and the
    // result 1.
    double since = t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec;
    // A second past midnight, so the date read then is the new one.
    return std::max(1.0, 86400.0 - since + 1.0);
}

// --- keys and merges --------------------------------------------------------------------------

namespace key {
std::string levelsFinished(GameId g) { return std::string("EstatNiveis") + sceneOf(g); }
std::string gameFinished(GameId g) { return std::string("Zerado") + sceneOf(g); }
std::string guideSeen(GameId g) { return std::string("ComoJogar") + sceneOf(g); }
}  // namespace key

namespace {
bool startsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

// A name followed by a game's scene name ("EstatNiveisCrossword").
bool perGameKey(const std::string& k, std::string_view prefix) {
    if (!startsWith(k, prefix)) return false;
    // The length must match as well, so a key that goes on after the scene name is refused.
    for (GameId g : kGames)
        if (k.size() == prefix.size() + std::string_view(sceneOf(g)).size() && k.compare(prefix.size(), std::string::npos, sceneOf(g)) == 0)
            return true;
    return false;
}

// Callers add in 64 bits and narrow here, so a sum past the 32-bit maximum stays at the maximum
// instead of wrapping negative.
int32_t saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}
int32_t valueOr0(std::optional<int32_t> v) { return v && *v > 0 ? *v : 0; }
}  // namespace

// The coin balance and the sound settings get no rule here. A key given one also becomes erasable,
// because isProgressKey falls back on this function.
std::optional<Merge> mergeRule(const std::string& k) {
    using namespace key;
    for (const char* c : {quizRounds, quizRight, quizAnswered, quizMillion, helps, coinsEarned})
        if (k == c) return Merge::Added;
    if (perGameKey(k, "EstatNiveis")) return Merge::Added;
    if (k == quizBest || k == bestStreak) return Merge::Highest;
    if (k == welcome || perGameKey(k, "Zerado") || perGameKey(k, "ComoJogar")) return Merge::United;
    if (k == streak || k == streakDay) return Merge::Latest;
    return std::nullopt;
}

// Read 10, now 13 here and 12 in the store: 3 were added here, so the result is 15. If this copy's
// value fell below its base, the store's value stands.
int32_t mergeCounter(std::optional<int32_t> base, std::optional<int32_t> mine, std::optional<int32_t> theirs) {
    // What this copy added since it read; it never takes away what the other copy added.
    const int64_t added = std::max<int64_t>(0, int64_t(valueOr0(mine)) - valueOr0(base));
    return saturate(int64_t(valueOr0(theirs)) + added);
}

int32_t mergeFlag(std::optional<int32_t> mine, std::optional<int32_t> theirs) {
    return valueOr0(mine) != 0 || valueOr0(theirs) != 0 ? 1 : 0;
}

int32_t mergeHighest(std::optional<int32_t> mine, std::optional<int32_t> theirs) {
    return std::max(valueOr0(mine), valueOr0(theirs));
}

// The result does not depend on which copy calls itself mine, so two copies merging the same pair
// agree.
Streak mergeStreak(const Streak& mine, const Streak& theirs) {
    if (!mine.day) return theirs;
    if (!theirs.day) return mine;
    if (*mine.day == *theirs.day) return mine.count >= theirs.count ? mine : theirs;
    Streak later = *mine.day > *theirs.day ? mine : theirs;
    const Streak& earlier = *mine.day > *theirs.day ? theirs : mine;
    // A streak begun the day after the other's last day (by a copy that had not seen it) goes on
    // from it.
    if (int64_t(*later.day) - later.count == *earlier.day)
        later.count = saturate(int64_t(later.count) + earlier.count);
    return later;
}

// Only Added looks at the base. Merging the two Latest keys one by one could pair the later day
// with the count of the other copy's older streak, so callers need mergeStreak for them.
int32_t mergeValue(Merge rule, std::optional<int32_t> base, std::optional<int32_t> mine,
                   std::optional<int32_t> theirs) {
    switch (rule) {
    case Merge::Added: return mergeCounter(base, mine, theirs);
    case Merge::United: return mergeFlag(mine, theirs);
    case Merge::Highest:
    case Merge::Latest: return mergeHighest(mine, theirs);
    }
    return valueOr0(theirs);
}

bool isProgressKey(const std::string& k) {
    for (std::string_view p : {"TypeShift", "Crossword", "NivelComplete", "WordSearch", "Level ", "NomeRank", "ScoreRank"})
        if (startsWith(k, p)) return true;
    if (k == "Moedas") return true;
    // Must come before the rule lookup: these keys have a merge rule and would otherwise be erased
    // with the statistics.
    if (k == key::welcome || perGameKey(k, "ComoJogar")) return false;
    return mergeRule(k).has_value();
}

// --- the day's challenge ----------------------------------------------------------------------

namespace {
// Scrambles the bits so that neighbouring days give unrelated levels. It uses unsigned integers
// only, so the result is the same on each device; changing a constant would change the level drawn
// for a date.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

std::optional<Challenge> challengeOf(Day d, const PerGame<int>& levelCounts, const PerGame<bool>& playable,
                                     const std::function<bool(GameId, int)>& isOpen) {
    std::vector<GameId> games;
    for (GameId g : kChallengeGames)
        if (playable[g] && levelCounts[g] > 0) games.push_back(g);
    // Also keeps the remainder below from dividing by zero.
    if (games.empty()) return std::nullopt;
    const int n = int(games.size());
    Challenge c;
    c.day = d;
    // The remainder of a negative day is negative, hence the second step: with three games day -1
    // gives -1 + 3 = 2, and day 4 gives 1. Leaving a game out changes the turn of the others.
    c.game = games[std::size_t(((d % n) + n) % n)];
    c.level = int(mix(uint64_t(uint32_t(d))) % uint64_t(levelCounts[c.game]));
    while (c.level > 0 && !isOpen(c.game, c.level)) --c.level;
    return c;
}

// --- the record -------------------------------------------------------------------------------

std::optional<int> Stats::rightPercent() const {
    if (quizAnswered <= 0) return std::nullopt;
    // The two counters are separate keys, so right is capped at answered to keep the result at 100
    // or below. 2 of 3 gives 67.
    return int(std::lround(100.0 * std::min(quizRight, quizAnswered) / quizAnswered));
}

std::optional<int32_t> Progress::counter(const std::string& k) const {
    if (!prefs_.has(k)) return std::nullopt;
    const auto& v = prefs_.values().at(k);
    // Null when the key holds a value of another type, which then reads as missing.
    const int32_t* i = std::get_if<int32_t>(&v);
    if (!i || *i < 0) return std::nullopt;   // damaged: read as missing
    return *i;
}

// An amount of 0 or less writes nothing and creates no key. A damaged counter reads as 0 here, so
// it starts again from the amount.
void Progress::add(const std::string& k, int64_t amount) {
    if (amount <= 0) return;
    prefs_.set(k, saturate(int64_t(count(k)) + amount));
}

Stats Progress::stats() const {
    Stats s;
    s.quizRounds = count(key::quizRounds);
    s.quizBest = count(key::quizBest);
    s.quizRight = count(key::quizRight);
    s.quizAnswered = count(key::quizAnswered);
    s.quizMillion = count(key::quizMillion);
    for (GameId g : kGames) s.levels[g] = count(key::levelsFinished(g));
    s.helps = count(key::helps);
    s.coinsEarned = count(key::coinsEarned);
    s.bestStreak = count(key::bestStreak);
    return s;
}

// Each call counts, a replayed level included. With 20 levels, level 19 sets the finished flag;
// the test on levelCount keeps level -1 from matching a count of 0.
void Progress::levelFinished(GameId game, int level, int levelCount) {
    add(key::levelsFinished(game), 1);
    if (levelCount > 0 && level == levelCount - 1) prefs_.set(key::gameFinished(game), int32_t(1));
}

void Progress::helpUsed() { add(key::helps, 1); }

void Progress::quizRound(int32_t prize, int right, int wrong) {
    add(key::quizRounds, 1);
    add(key::quizRight, std::max(0, right));
    // Seven right and one wrong add 7 to the right answers and 8 to the answered ones; negative
    // inputs count as 0.
    add(key::quizAnswered, int64_t(std::max(0, right)) + std::max(0, wrong));
    if (prize > count(key::quizBest)) prefs_.set(key::quizBest, prize);
    if (prize >= 1000000) add(key::quizMillion, 1);
}

void Progress::coinsEarned(int32_t amount) { add(key::coinsEarned, amount); }

bool Progress::gameFinished(GameId game) const { return count(key::gameFinished(game)) != 0; }

// The first level needs no key and a negative one is never open. Otherwise the key's presence
// decides, whatever its value; a game without a prefix has its later levels all open.
bool Progress::levelOpen(GameId game, int level) const {
    if (level <= 0) return level == 0;
    const char* prefix = openLevelPrefix(game);
    return !prefix || prefs_.has(prefix + std::to_string(level));
}

int Progress::highestOpen(GameId game, int levelCount) const {
    if (game == GameId::WordSearch) {
        // The word search plays on from the level it last moved on to.
        std::optional<int32_t> at = counter("WordSearch");
        return at && *at < levelCount ? *at : 0;
    }
    // Searches from the top, so a gap among the opened levels does not hide a higher one.
    for (int k = levelCount - 1; k > 0; --k)
        if (levelOpen(game, k)) return k;
    return 0;
}

Streak Progress::streak() const {
    Streak s;
    std::optional<int32_t> day = counter(key::streakDay);
    std::optional<int32_t> n = counter(key::streak);
    if (!day || *day > kLastDay || !n || *n < 1) return s;   // a damaged pair is no streak
    s.day = *day;
    s.count = *n;
    return s;
}

// A last day of 100 with count 5 shows 5 on days 100 and 101, and 0 on day 102 or day 99.
int Progress::shownStreak(Day today) const {
    Streak s = streak();
    if (!s.day) return 0;
    return *s.day == today || *s.day == today - 1 ? s.count : 0;
}

bool Progress::challengeDone(Day d) const {
    Streak s = streak();
    return s.day && *s.day == d;
}

bool Progress::completeChallenge(Day d) {
    Streak s = streak();
    if (s.day && *s.day == d) return false;
    // After day 100 with count 4, day 101 gives 5 and day 103 gives 1.
    const int32_t next = s.day && *s.day == d - 1 ? saturate(int64_t(s.count) + 1) : 1;
    prefs_.set(key::streakDay, int32_t(d));
    prefs_.set(key::streak, next);
    if (next > count(key::bestStreak)) prefs_.set(key::bestStreak, next);
    return true;
}

bool Progress::guideSeen(GameId game) const { return count(key::guideSeen(game)) != 0; }
void Progress::markGuideSeen(GameId game) { prefs_.set(key::guideSeen(game), int32_t(1)); }

// Looks at presence, not value: a saved balance of 0 also rules the welcome out.
bool Progress::welcomeDue() const { return !prefs_.has(key::welcome) && !prefs_.has("Moedas"); }
void Progress::markWelcomed() { prefs_.set(key::welcome, int32_t(1)); }

// The newer key wins even when it holds 0, so music can be on while the old switch says off.
bool Progress::musicOff() const {
    if (std::optional<int32_t> v = counter(key::musicOff)) return *v != 0;
    return prefs_.getInt("Mudo") != 0;
}

bool Progress::effectsOff() const {
    if (std::optional<int32_t> v = counter(key::effectsOff)) return *v != 0;
    return prefs_.getInt("Mudo") != 0;
}

// True means silent. With only the music off the three keys become 1, 0 and 0.
void Progress::setSound(bool music, bool effects) {
    prefs_.set(key::musicOff, int32_t(music ? 1 : 0));
    prefs_.set(key::effectsOff, int32_t(effects ? 1 : 0));
    // The old single switch says "all sound off", for a copy of the game that knows only it.
    prefs_.set("Mudo", int32_t(music && effects ? 1 : 0));
}

void Progress::erase() {
    // The names are copied first, because removing an entry during the loop could invalidate its
    // iterator.
    std::vector<std::string> gone;
    for (const auto& [k, v] : prefs_.values())
        if (isProgressKey(k)) gone.push_back(k);
    for (const std::string& k : gone) prefs_.remove(k);
}

}  // namespace games::progress
