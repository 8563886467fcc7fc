#include "saved_state.hpp"

#include <algorithm>
#include <cstdint>

#include "games/quiz/quiz_rules.hpp"
#include "games/quiz/ranking_quiz.hpp"

namespace games {

namespace {
int64_t coins(const eng::PrefValues& keys) {
    auto it = keys.find("Moedas");
    const int32_t* v = it == keys.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}
}  // namespace

eng::PrefValues mergeCoins(const eng::MergeCase& c) {
    const int64_t sum = coins(c.stored) + coins(c.mine) - coins(c.base);
    return {{"Moedas", int32_t(std::clamp<int64_t>(sum, 0, INT32_MAX))}};
}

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
    if (united.empty()) return {};
    return {{quiz::kSeenKey, united}};
}

void registerSavedMerges(eng::Prefs& prefs) {
    prefs.mergeKeys("coins", [](const std::string& k) { return k == "Moedas"; }, mergeCoins);
    prefs.mergeKeys("ranking", quiz::isRankingKey, quiz::mergeRanking);
    // The questions seen: two copies unite what each has shown.
    prefs.mergeKeys("quiz-seen", [](const std::string& k) { return k == quiz::kSeenKey; }, mergeSeenQuestions);
    prefs.settingKey("Mudo");
}

}  // namespace games
