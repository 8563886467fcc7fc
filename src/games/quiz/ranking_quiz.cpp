#include "ranking_quiz.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"

namespace games::quiz {

namespace {
std::string nameKey(int i) { return "NomeRank" + std::to_string(i); }
std::string scoreKey(int i) { return "ScoreRank" + std::to_string(i); }
}  // namespace

void RankingQuiz::start() {
    eng::Prefs& p = engine().prefs();
    for (int i = 0; i < 5; ++i) {
        if (!p.has(scoreKey(i))) continue;
        float score = p.getFloat(scoreKey(i));
        if (!std::isfinite(score) || score < 0) {
            // A damaged save must not break the sort: the entry counts as empty.
            engine().log().write("ranking: " + scoreKey(i) + " holds no valid prize; the entry is treated as empty");
            score = 0;
        }
        Ranking[std::size_t(i)].nome = p.getString(nameKey(i));
        Ranking[std::size_t(i)].score = score;
    }
    Organize();
}

void RankingQuiz::Organize() {
    std::stable_sort(Ranking.begin(), Ranking.end(), [](const rank& a, const rank& b) { return a.score < b.score; });
    std::reverse(Ranking.begin(), Ranking.end());
    eng::Prefs& p = engine().prefs();
    for (int i = 0; i < 5; ++i) {
        p.set(nameKey(i), Ranking[std::size_t(i)].nome);
        p.set(scoreKey(i), Ranking[std::size_t(i)].score);
    }
}

bool RankingQuiz::offer(const std::string& nome, float premio) {
    eng::Prefs& p = engine().prefs();
    if (!(premio > p.getFloat(scoreKey(4)))) return false;
    p.set(nameKey(4), nome);
    p.set(scoreKey(4), premio);
    Ranking[4] = {nome, premio};
    Organize();
    return true;
}

void RankingQuiz::reset() {
    eng::Prefs& p = engine().prefs();
    for (int i = 0; i < 5; ++i) {
        p.remove(nameKey(i));
        p.remove(scoreKey(i));
        Ranking[std::size_t(i)] = {};
    }
}

bool RankingQuiz::empty() const {
    return std::all_of(Ranking.begin(), Ranking.end(), [](const rank& r) { return r.score == 0; });
}

}  // namespace games::quiz
