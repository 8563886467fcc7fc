/*
 * Keeps a five-row prize table in memory in step with the preference store. Starting and a late
 * reload both run load and then Organize, so rows are read, merged with unsettled writes, sorted
 * and written back. A new prize overwrites the last row and goes through the same sort, which
 * relies on that row being the lowest.
 */
#include "ranking_quiz.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.hpp"
#include "engine/text.hpp"

namespace games::quiz {

namespace {
std::string nameKey(int i) { return "NomeRank" + std::to_string(i); }
std::string scoreKey(int i) { return "ScoreRank" + std::to_string(i); }
}  // namespace

void RankingQuiz::start() {
    load();
    Organize();
    engine().prefs().onReload(reload_, [this](eng::Prefs&, const std::map<std::string, eng::PrefValue>&) {
        // The table is emptied first because load skips an index the store lacks, and a row from
        // before the reload would otherwise remain there.
        Ranking = {};
        load();
        Organize();
    });
}

void RankingQuiz::load() {
    eng::Prefs& p = engine().prefs();
    for (int i = 0; i < 5; ++i) {
        if (!p.has(scoreKey(i))) continue;
        float score = p.getFloat(scoreKey(i));
        if (!std::isfinite(score) || score < 0) {
            // A damaged save must not break the sort: the entry counts as empty.
            engine().log().write("ranking: " + scoreKey(i) + " holds no valid prize; the entry is treated as empty");
            score = 0;
        }
        std::u32string nome = eng::text::toU32(p.getString(nameKey(i)));
        if (nome.size() > kNameLength) {
            // Nothing longer can be typed: a longer name is damage, and would be drawn at length.
            engine().log().write("ranking: " + nameKey(i) + " holds a name of " + std::to_string(nome.size()) +
                                 " characters; it is cut to " + std::to_string(kNameLength));
            // The name is cut as UTF-32, so the limit counts code points and cannot split a UTF-8
            // sequence.
            nome.resize(kNameLength);
        }
        Ranking[std::size_t(i)].nome = eng::text::toUtf8(nome);
        Ranking[std::size_t(i)].score = score;
    }
    mergePlayed();
}

void RankingQuiz::mergePlayed() {
    auto& pending = engine().prefs().unsettled();
    std::vector<rank> entries(Ranking.begin(), Ranking.end());
    for (int i = 0; i < 5; ++i) {
        auto n = pending.find(nameKey(i)), s = pending.find(scoreKey(i));
        if (n == pending.end() && s == pending.end()) continue;
        // Either half may be absent, empty or of another type; r then keeps its default, and a
        // score left at 0 drops the entry below.
        rank r;
        if (n != pending.end() && n->second)
            if (auto* v = std::get_if<std::string>(&*n->second)) r.nome = eng::text::toUtf8(eng::text::toU32(*v).substr(0, kNameLength));
        if (s != pending.end() && s->second)
            if (auto* v = std::get_if<float>(&*s->second)) r.score = *v;
        // Both writes are taken out even when the entry is dropped, so a later merge cannot add it
        // again.
        if (n != pending.end()) pending.erase(n);
        if (s != pending.end()) pending.erase(s);
        if (std::isfinite(r.score) && r.score > 0) entries.push_back(std::move(r));
    }
    if (entries.size() == Ranking.size()) return;
    // The best five of both.
    std::stable_sort(entries.begin(), entries.end(), [](const rank& a, const rank& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < Ranking.size(); ++i) Ranking[i] = std::move(entries[i]);
}

void RankingQuiz::Organize() {
    // Reversing puts the later of two equal scores first: a new 50 in row 4 lands above an older
    // 50.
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
    // The negated comparison also refuses NaN, for which every ordering test is false.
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
