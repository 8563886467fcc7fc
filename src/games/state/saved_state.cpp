#include "saved_state.hpp"

#include <algorithm>
#include <cstdint>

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

void registerSavedMerges(eng::Prefs& prefs) {
    prefs.mergeKeys("coins", [](const std::string& k) { return k == "Moedas"; }, mergeCoins);
    prefs.mergeKeys("ranking", quiz::isRankingKey, quiz::mergeRanking);
    prefs.settingKey("Mudo");
}

}  // namespace games
