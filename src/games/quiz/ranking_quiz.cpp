#include "ranking_quiz.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/text.hpp"

namespace games::quiz {

namespace {
std::string nameKey(int i) { return "NomeRank" + std::to_string(i); }
std::string scoreKey(int i) { return "ScoreRank" + std::to_string(i); }
}  // namespace

bool isRankingKey(const std::string& key) {
    for (const char* prefix : {"NomeRank", "ScoreRank"}) {
        const std::size_t n = std::char_traits<char>::length(prefix);
        if (key.size() == n + 1 && key.compare(0, n, prefix) == 0 && key[n] >= '0' && key[n] <= '4') return true;
    }
    return false;
}

std::vector<rank> rankingEntries(const eng::PrefValues& keys) {
    std::vector<rank> out;
    for (int i = 0; i < 5; ++i) {
        auto s = keys.find(scoreKey(i));
        if (s == keys.end()) continue;
        rank r;
        if (auto* f = std::get_if<float>(&s->second)) r.score = *f;
        if (auto n = keys.find(nameKey(i)); n != keys.end())
            if (auto* t = std::get_if<std::string>(&n->second)) r.nome = *t;
        out.push_back(std::move(r));
    }
    return out;
}

namespace {

bool sameEntry(const rank& a, const rank& b) { return a.nome == b.nome && a.score == b.score; }
bool realEntry(const rank& r) { return std::isfinite(r.score) && r.score > 0; }

// The real entries of `a` that `b` lacks, each as often as `a` holds it more than `b` does.
std::vector<rank> without(const std::vector<rank>& a, std::vector<rank> b) {
    std::vector<rank> out;
    for (const rank& r : a) {
        if (!realEntry(r)) continue;
        auto it = std::find_if(b.begin(), b.end(), [&](const rank& x) { return sameEntry(r, x); });
        if (it != b.end()) b.erase(it);
        else out.push_back(r);
    }
    return out;
}

}  // namespace

eng::PrefValues mergeRanking(const eng::MergeCase& c) {
    const std::vector<rank> stored = rankingEntries(c.stored), base = rankingEntries(c.base);
    std::vector<rank> table = rankingEntries(c.mine);
    // What the other copy did since this one last read the file: entries it added, entries it
    // dropped (pushed out of the five, or reset).
    for (const rank& gone : without(base, stored)) {
        auto it = std::find_if(table.begin(), table.end(), [&](const rank& x) { return sameEntry(gone, x); });
        if (it != table.end()) table.erase(it);
    }
    for (const rank& added : without(stored, base)) table.push_back(added);
    std::erase_if(table, [](const rank& r) { return !realEntry(r); });
    std::stable_sort(table.begin(), table.end(), [](const rank& a, const rank& b) { return a.score > b.score; });
    eng::PrefValues out;
    // A reset that nothing refilled leaves the keys removed; any other table is written whole.
    if (table.empty() && c.mine.empty()) return out;
    table.resize(5);
    for (int i = 0; i < 5; ++i) {
        out[nameKey(i)] = table[std::size_t(i)].nome;
        out[scoreKey(i)] = table[std::size_t(i)].score;
    }
    return out;
}

void RankingQuiz::start() {
    load();
    Organize();
    // Another copy of the game entered a round (or the file was read late): the merged table.
    engine().prefs().onChange(changed_, [this](eng::Prefs&, const std::map<std::string, eng::PrefChange>& before) {
        for (const auto& [key, was] : before)
            if (isRankingKey(key)) {
                Ranking = {};
                load();
                return;
            }
    });
}

void RankingQuiz::load() {
    eng::Prefs& p = engine().prefs();
    for (int i = 0; i < 5; ++i) {
        if (!p.has(scoreKey(i))) continue;
        float score = p.getFloat(scoreKey(i));
        if (!std::isfinite(score) || score < 0) {
            // A damaged save must not break the sort: the entry counts as empty.
            engine().log().once("ranking-score:" + std::to_string(i),
                                "ranking: " + scoreKey(i) + " holds no valid prize; the entry is treated as empty");
            score = 0;
        }
        const std::string raw = p.getString(nameKey(i));
        if (!eng::text::validUtf8(raw))
            engine().log().once("ranking-utf8:" + std::to_string(i),
                                "ranking: " + nameKey(i) + " holds a name that is not UTF-8; its damaged bytes read as U+FFFD");
        std::u32string nome = eng::text::toU32(raw);
        if (std::erase_if(nome, [](char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; })) {
            // Nothing typed holds them; drawn, a line break would split the row.
            engine().log().once("ranking-control:" + std::to_string(i),
                                "ranking: " + nameKey(i) + " holds control characters; they are taken out");
        }
        if (nome.size() > kNameLength) {
            // Nothing longer can be typed: a longer name is damage, and would be drawn at length.
            engine().log().once("ranking-long:" + std::to_string(i),
                                "ranking: " + nameKey(i) + " holds a name of " + std::to_string(nome.size()) +
                                    " characters; it is cut to " + std::to_string(kNameLength));
            nome.resize(kNameLength);
        }
        Ranking[std::size_t(i)].nome = eng::text::toUtf8(nome);
        Ranking[std::size_t(i)].score = score;
    }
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
