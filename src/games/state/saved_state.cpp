/*
 * Merges the saved keys that two copies of the game may both have changed, so that one copy's
 * write does not undo the other's. registerSavedMerges gives the store a key test and a merge
 * function for each group; a merge compares the stored values, this copy's values and the base
 * this copy last read, and returns the keys to write. Reading a level back is separate: savedLevel
 * checks the number against the game's level count before it is used as an index.
 */
#include "saved_state.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

#include "games/quiz/quiz_rules.hpp"
#include "games/state/progress.hpp"
#include "games/quiz/ranking_quiz.hpp"

namespace games {

namespace {
// A missing key, or one that holds another type, counts as 0. The result is 64-bit so that the sum
// in mergeCoins cannot overflow before it is clamped.
int64_t coins(const eng::PrefValues& keys) {
    auto it = keys.find("Moedas");
    const int32_t* v = it == keys.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}
}  // namespace

// Taking the base away keeps the shared part from counting twice: with 30 last read, 45 here and
// 50 stored, the result is 50 + 45 - 30 = 65. The clamp comes before the narrowing to 32 bits.
eng::PrefValues mergeCoins(const eng::MergeCase& c) {
    const int64_t sum = coins(c.stored) + coins(c.mine) - coins(c.base);
    return {{"Moedas", int32_t(std::clamp<int64_t>(sum, 0, INT32_MAX))}};
}

// Valid indexes run from 0 to levels - 1, so 5 is refused in a game of 5 levels. A missing key is
// a normal first start and is not logged.
int32_t savedLevel(const eng::Prefs& prefs, eng::Log& log, const std::string& key, int levels) {
    if (!prefs.has(key)) return 0;
    const int32_t v = prefs.getInt(key);
    if (v >= 0 && v < levels) return v;
    log.once("saved-level:" + key, "saves: \"" + key + "\" holds level " + std::to_string(v) + ", outside the " +
                                       std::to_string(levels) + " levels; the game starts at level 1");
    return 0;
}

eng::PrefValues mergeSeenQuestions(const eng::MergeCase& c) {
    auto text = [](const eng::PrefValues& keys) {
        auto it = keys.find(quiz::kSeenKey);
        const std::string* v = it == keys.end() ? nullptr : std::get_if<std::string>(&it->second);
        return v ? *v : std::string();
    };
    std::string united = quiz::uniteSeen(text(c.stored), text(c.mine));
    // With nothing seen in either copy no key is returned, rather than one holding an empty text.
    if (united.empty()) return {};
    return {{quiz::kSeenKey, united}};
}

eng::PrefValues mergeProgress(const eng::MergeCase& c) {
    using namespace progress;
    // The optional keeps an absent key apart from a stored 0, which mergeValue is given as
    // different inputs.
    auto int32 = [](const eng::PrefValues& keys, const std::string& k) -> std::optional<int32_t> {
        auto it = keys.find(k);
        const int32_t* v = it == keys.end() ? nullptr : std::get_if<int32_t>(&it->second);
        return v ? std::optional<int32_t>(*v) : std::nullopt;
    };
    std::set<std::string> keys;
    for (const eng::PrefValues* m : {&c.stored, &c.mine})
        for (const auto& [k, v] : *m) keys.insert(k);
    eng::PrefValues out;
    // The streak's two keys come together: the copy whose last played day is later wins.
    if (keys.count(key::streak) || keys.count(key::streakDay)) {
        Streak mine{int32(c.mine, key::streakDay), int32(c.mine, key::streak).value_or(0)};
        Streak theirs{int32(c.stored, key::streakDay), int32(c.stored, key::streak).value_or(0)};
        Streak s = mergeStreak(mine, theirs);
        // Without a played day neither streak key is put in the result, so a count never stands
        // there without its day.
        if (s.day) {
            out[key::streakDay] = *s.day;
            out[key::streak] = s.count;
        }
    }
    for (const std::string& k : keys) {
        std::optional<Merge> rule = mergeRule(k);
        if (!rule || *rule == Merge::Latest) continue;
        // A key this copy removed ("Apagar progresso") stays removed.
        if (c.baseKnown && !c.mine.count(k) && c.base.count(k)) continue;
        out[k] = mergeValue(*rule, c.baseKnown ? int32(c.base, k) : std::nullopt, int32(c.mine, k), int32(c.stored, k));
    }
    // A streak carried on by the merge may be the best yet.
    if (auto s = out.find(key::streak); s != out.end()) {
        // This runs after the loop because the loop may fill in the best streak: a merged streak
        // of 7 beside a best of 5 raises the best to 7.
        const int32_t count = std::get<int32_t>(s->second);
        auto best = out.find(key::bestStreak);
        if (best == out.end() || std::get<int32_t>(best->second) < count) out[key::bestStreak] = count;
    }
    return out;
}

void registerSavedMerges(eng::Prefs& prefs) {
    prefs.mergeKeys("coins", [](const std::string& k) { return k == "Moedas"; }, mergeCoins);
    prefs.mergeKeys("ranking", quiz::isRankingKey, quiz::mergeRanking);
    // The questions seen: two copies unite what each has shown.
    prefs.mergeKeys("quiz-seen", [](const std::string& k) { return k == quiz::kSeenKey; }, mergeSeenQuestions);
    prefs.settingKey("Mudo");
    // The word search's level only goes forward: of two copies, the one further on holds.
    prefs.mergeKeys("wordsearch-level", [](const std::string& k) { return k == "WordSearch"; },
                    [](const eng::MergeCase& c) -> eng::PrefValues {
                        // Starts empty, not at 0, so that no key is written when neither copy
                        // holds a level; levels 3 and 7 give 7.
                        std::optional<int32_t> best;
                        for (const eng::PrefValues* m : {&c.stored, &c.mine})
                            if (auto it = m->find("WordSearch"); it != m->end())
                                if (const int32_t* v = std::get_if<int32_t>(&it->second)) best = std::max(best.value_or(*v), *v);
                        if (!best) return {};
                        return {{"WordSearch", *best}};
                    });
    // The player's record: counters added, flags united, records the higher, the streak as a pair.
    prefs.mergeKeys("progress", [](const std::string& k) { return progress::mergeRule(k).has_value(); },
                    mergeProgress);
    prefs.settingKey(progress::key::musicOff);
    prefs.settingKey(progress::key::effectsOff);
}

}  // namespace games
